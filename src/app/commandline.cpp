/*
 * Turns the argument list into one request and builds the messages, but prints nothing and never
 * exits; the caller acts on the result. Parse errors are settled first, then help, version, stray
 * arguments and last the book folder, and the first that applies decides. A request that passes
 * them all keeps the default action, Read.
 */
#include "app/commandline.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace tonquil {

CommandLineRequest parseCommandLine(const QStringList &arguments)
{
    // The list may be empty, and the messages still need a name to start with.
    const QString program = arguments.isEmpty() ? QStringLiteral("Norvane_Tonquil")
                                                : QFileInfo(arguments.constFirst()).fileName();
    QCommandLineParser parser;
    parser.setApplicationDescription(
            QStringLiteral("Norvane Tonquil, the reader of the Norvane DJ course book."));
    // Our own help option: Qt's adds --help-all for Qt's options, which this program does not take.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print these options and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Print the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    const QCommandLineOption bookFolder(
            QStringLiteral("book-folder"),
            QStringLiteral("Read the book in <folder> (its datadb.db, the spine pictures and the "
                           "page-turn sound beside it) instead of the install folder; the help "
                           "documents stay those of the program's own folder, and the settings "
                           "store is neither read for it nor changed."),
            QStringLiteral("folder"));
    parser.addOption(bookFolder);

    CommandLineRequest request;
    const QString tryHelp = QStringLiteral("\nTry '%1 --help' for the options.\n").arg(program);
    // parse() reports a failure by returning false, where process() would print and end the
    // program itself.
    if (!parser.parse(arguments)) {
        request.action = CommandLineRequest::Action::Refuse;
        request.text = program + QStringLiteral(": ") + parser.errorText() + tryHelp;
        return request;
    }
    // Help is tested before version and stray arguments, so "--help --version extra" still prints
    // the help.
    if (parser.isSet(help)) {
        request.action = CommandLineRequest::Action::ShowHelp;
        // The usage line names the program as it was started.
        QString text = parser.helpText();
        // Only the first line is replaced; the description and the option list after it stay as Qt
        // wrote them.
        const qsizetype usageEnd = text.indexOf(u'\n');
        text.replace(0, usageEnd, QStringLiteral("Usage: %1 [options]").arg(program));
        request.text = text;
        return request;
    }
    if (parser.isSet(version)) {
        request.action = CommandLineRequest::Action::ShowVersion;
        // The pieces join at compile time, so TONQUIL_VERSION must be a string literal.
        request.text = QStringLiteral("Norvane Tonquil " TONQUIL_VERSION "\n");
        return request;
    }
    if (!parser.positionalArguments().isEmpty()) {
        request.action = CommandLineRequest::Action::Refuse;
        request.text = program + QStringLiteral(": unexpected argument '%1'.").arg(parser.positionalArguments().constFirst())
                + tryHelp;
        return request;
    }
    if (parser.isSet(bookFolder)) {
        // When the option is repeated, value() gives the last one.
        request.bookFolder = parser.value(bookFolder);
        // An empty value must be refused here, since an empty bookFolder in a Read request means
        // the install folder.
        if (request.bookFolder.isEmpty() || !QFileInfo(request.bookFolder).isDir()) {
            request.action = CommandLineRequest::Action::Refuse;
            request.text = program + QStringLiteral(": the book folder '%1' is not a folder.").arg(request.bookFolder)
                    + tryHelp;
            // Cleared only after the text has quoted it, so a refused request carries no folder.
            request.bookFolder.clear();
        }
    }
    return request;
}

QString anotherBookOpenMessage(const QString &program, const QString &openFolder, const QString &wantedFolder)
{
    const QString name = program.isEmpty() ? QStringLiteral("Norvane_Tonquil") : QFileInfo(program).fileName();
    // One arg() call with all three strings fills the places in a single pass, so a folder name
    // that itself contains "%3" is printed as it is.
    return QStringLiteral("%1: a reader is already open with the book folder %2.\n"
                          "This start asked for the book folder %3, which it cannot open while that reader is open.\n"
                          "Close the open reader first, then start again.\n")
            .arg(name, QDir::toNativeSeparators(openFolder),
                 QDir::toNativeSeparators(wantedFolder));
}

} // namespace tonquil
