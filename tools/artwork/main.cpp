// tonquil_artwork <outdir>: writes the spine shading strips derecha4.bmp and izquierda4.bmp.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTextStream>

#include <cmath>

namespace {

// The strip is stretched over the page's inner edge and drawn opaque, so it
// goes from a mid grey at the spine to almost the paper's white.
QImage spineShade(bool spineOnLeft)
{
    const int width = 64, height = 16;
    QImage image(width, height, QImage::Format_RGB888);
    for (int x = 0; x < width; ++x) {
        const double t = double(x) / (width - 1);           // 0 at the spine
        const double shade = std::pow(1.0 - t, 2.2);          // falls off quickly, then softly
        const int grey = int(std::lround(250 - (250 - 136) * shade));
        const int column = spineOnLeft ? x : width - 1 - x;
        for (int y = 0; y < height; ++y)
            image.setPixel(column, y, qRgb(grey, grey, grey - 2));
    }
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: tonquil_artwork <outdir>\n";
        return 2;
    }
    const QDir out(args.at(1));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        QTextStream(stderr) << "tonquil_artwork: cannot create " << out.path() << '\n';
        return 1;
    }
    // derecha: a right-hand page, whose spine is its left edge; izquierda mirrors it.
    if (!spineShade(true).save(out.filePath(QStringLiteral("derecha4.bmp")), "BMP")
        || !spineShade(false).save(out.filePath(QStringLiteral("izquierda4.bmp")), "BMP")) {
        QTextStream(stderr) << "tonquil_artwork: cannot write to " << out.path() << '\n';
        return 1;
    }
    return 0;
}
