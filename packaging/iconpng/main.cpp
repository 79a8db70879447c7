// tonquil_iconpng <icon.svg> <hicolor-dir> <size>...: draws the icon at each size into the hicolor theme's layout.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

// Returns 2 for a bad command line and 1 when the icon can't be read or a picture can't be
// written. Sizes are checked as they are reached, so with "48 x" the 48 picture is already on disk
// when "x" is refused.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        QTextStream(stderr) << "usage: tonquil_iconpng <icon.svg> <hicolor-dir> <size>...\n";
        return 2;
    }
    QSvgRenderer renderer(args.at(1));
    if (!renderer.isValid()) {
        QTextStream(stderr) << "tonquil_iconpng: cannot read " << args.at(1) << '\n';
        return 1;
    }
    // Drops only the last suffix, so a.b.svg gives a.b.png.
    const QString name = QFileInfo(args.at(1)).completeBaseName() + QStringLiteral(".png");
    for (const QString &sizeText : args.mid(3)) {
        bool ok = false;
        const int size = sizeText.toInt(&ok);
        if (!ok || size <= 0) {
            QTextStream(stderr) << "tonquil_iconpng: not a size: " << sizeText << '\n';
            return 2;
        }
        // Drawn from the vector source at each size rather than scaled from one picture.
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, which would show wherever the drawing leaves
        // gaps.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        // Size 48 goes to 48x48/apps under the given folder.
        const QDir folder(QStringLiteral("%1/%2x%2/apps").arg(args.at(2)).arg(size));
        if (!QDir().mkpath(folder.path()) || !image.save(folder.filePath(name), "PNG")) {
            QTextStream(stderr) << "tonquil_iconpng: cannot write to " << folder.path() << '\n';
            return 1;
        }
    }
    return 0;
}
