// tonquil_mkbookdb --out <datadb.db> --book <id>:<language>:<tipo>:<file.pdf> [--book ...] [--links <links.csv>]
#include "bookdbbuilder.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList log;
    const QString error = tonquil::mkbookdb::run(app.arguments().mid(1), &log);
    QTextStream out(stdout);
    for (const QString &line : log)
        out << line << '\n';
    out.flush();
    if (!error.isEmpty()) {
        QTextStream(stderr) << "tonquil_mkbookdb: " << error << '\n'
                            << "usage: tonquil_mkbookdb --out <datadb.db> "
                               "--book <id>:<language>:<tipo>:<file.pdf> [--book ...] [--links <links.csv>]\n";
        return 1;
    }
    return 0;
}
