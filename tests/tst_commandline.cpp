/*
 * Runs parseCommandLine on lists of arguments and checks the action, the book folder and part of
 * the text in the request it returns. Qt Test calls parse once for each row that parse_data adds.
 * The rows are built before a test folder exists, so they carry a placeholder that parse swaps for
 * the path of a fresh temporary folder.
 */
#include "app/commandline.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tonquil;
using Action = CommandLineRequest::Action;

class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments"); // after the program's name; "<dir>" is an existing folder
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("bookFolder");
        // A fragment the text must contain, not the whole text; an empty fragment is contained in
        // any text.
        QTest::addColumn<QString>("textHas");
        // Cast to int to match the "action" column, since Qt Test checks each streamed value
        // against its column's type.
        const auto read = int(Action::Read), refuse = int(Action::Refuse);
        QTest::newRow("nothing: the install folder") << QStringList{} << read << "" << "";
        QTest::newRow("help") << QStringList{"--help"} << int(Action::ShowHelp) << "" << "--book-folder <folder>";
        QTest::newRow("help, short") << QStringList{"-h"} << int(Action::ShowHelp) << "" << "Usage: Norvane_Tonquil";
        QTest::newRow("version") << QStringList{"--version"} << int(Action::ShowVersion) << ""
                                 << "Norvane Tonquil " TONQUIL_VERSION "\n";
        QTest::newRow("version, short") << QStringList{"-v"} << int(Action::ShowVersion) << "" << TONQUIL_VERSION;
        QTest::newRow("book folder") << QStringList{"--book-folder", "<dir>"} << read << "<dir>" << "";
        QTest::newRow("book folder with =") << QStringList{"--book-folder=<dir>"} << read << "<dir>" << "";
        QTest::newRow("book folder without its value") << QStringList{"--book-folder"} << refuse << ""
                                                       << "Missing value after '--book-folder'";
        QTest::newRow("book folder that is not one") << QStringList{"--book-folder", "<dir>/missing"} << refuse << ""
                                                     << "is not a folder";
        // A value is given here but it is empty, so the refusal differs from the one for a missing
        // value.
        QTest::newRow("empty book folder") << QStringList{"--book-folder="} << refuse << "" << "is not a folder";
        QTest::newRow("unknown option") << QStringList{"--fullscreen"} << refuse << ""
                                        << "Unknown option 'fullscreen'";
        // A valid folder earlier on the line does not rescue the request: it is refused, and its
        // bookFolder stays empty.
        QTest::newRow("unknown option after a good one") << QStringList{"--book-folder", "<dir>", "-x"} << refuse
                                                         << "" << "Unknown option 'x'";
        QTest::newRow("a stray argument") << QStringList{"book.pdf"} << refuse << "" << "unexpected argument 'book.pdf'";
    }
    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QString, bookFolder);
        QFETCH(QString, textHas);
        QTemporaryDir dir;
        // The folder is new and empty, so "<dir>/missing" becomes a path that does not exist.
        for (QString &argument : arguments)
            argument.replace(QStringLiteral("<dir>"), dir.path());
        // The expected folder gets the same replacement, so the comparison below is on the exact
        // path.
        bookFolder.replace(QStringLiteral("<dir>"), dir.path());

        const CommandLineRequest request = parseCommandLine(QStringList{"/usr/bin/Norvane_Tonquil"} + arguments);
        QCOMPARE(int(request.action), action);
        QCOMPARE(request.bookFolder, bookFolder);
        QVERIFY2(request.text.contains(textHas), qPrintable(request.text));
        // A refusal points to the help, so the user can find the right spelling.
        if (request.action == Action::Refuse)
            QVERIFY2(request.text.contains(QStringLiteral("Norvane_Tonquil --help")), qPrintable(request.text));
    }
};

TONQUIL_TEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
