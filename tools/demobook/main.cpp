// tonquil_demobook <outdir>: writes book_en.pdf, book_es.pdf and links.csv.
#include "demobook.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHashFunctions>
#include <QTextStream>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        QTextStream(stderr) << "tonquil_demobook: " << path << ": " << file.errorString() << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // The PDF engine writes its fonts in hash order: fix the seed so every
    // run produces the same bytes.
    QHashSeed::setDeterministicGlobalSeed();
    // Runs at build time, where there is no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: tonquil_demobook <outdir>\n";
        return 2;
    }
    const QDir out(args.at(1));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        QTextStream(stderr) << "tonquil_demobook: cannot create " << out.path() << '\n';
        return 1;
    }
    // The database gives the English book id 3 and the Spanish one id 1.
    const demobook::Book en = demobook::drawBook(demobook::Language::English);
    const demobook::Book es = demobook::drawBook(demobook::Language::Spanish);
    if (!writeFile(out.filePath(QStringLiteral("book_en.pdf")), en.pdf)
        || !writeFile(out.filePath(QStringLiteral("book_es.pdf")), es.pdf)
        || !writeFile(out.filePath(QStringLiteral("links.csv")),
                      demobook::linksCsv({{3, en.links}, {1, es.links}})))
        return 1;
    QTextStream(stdout) << "book_en.pdf: " << en.pdf.size() << " bytes, " << en.links.size() << " links\n"
                        << "book_es.pdf: " << es.pdf.size() << " bytes, " << es.links.size() << " links\n";
    return 0;
}
