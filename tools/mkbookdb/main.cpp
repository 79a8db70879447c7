// tonquil_mkbookdb --out <datadb.db> --book <id>:<language>:<tipo>:<file.pdf> [--book ...] [--links <links.csv>]
#include "bookdbbuilder.h"

#include "pdf/pdfdocument.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

// Leaves at once when an engine is still busy opening a damaged book: the engine
// library's teardown at exit would pull its state from under it.
static int leave(int status)
{
    if (tonquil::PdfDocument::engineStuck()) {
        std::fflush(nullptr);
        _exit(status);
    }
    return status;
}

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
        return leave(1);
    }
    return leave(0);
}
