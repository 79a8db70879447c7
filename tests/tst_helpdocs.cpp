// The demo user manuals send the reader to the controls that really do what they describe,
// named as the interface names them in the manual's language.
#include "book/booklanguage.h"
#include "pdf/pdfdocument.h"
#include "settings/interfacelanguage.h"
#include "settings/settingswindow.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace tonquil;

namespace {

QString documentText(const QString &path)
{
    tonquil::PdfDocument document;
    if (!document.loadFromData(testsupport::readBytes(path)))
        return {};
    QString text;
    for (int page = 0; page < document.pageCount(); ++page)
        text += document.pageText(page).text + u' ';
    return text.simplified(); // words wrapped onto the next line read as one phrase
}

} // namespace

class TestHelpDocs : public QObject
{
    Q_OBJECT
    QTemporaryDir m_folder;

private Q_SLOTS:
    void initTestCase()
    {
        QProcess process;
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/bin/tonquil_helpdocs"),
                      {m_folder.path()});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
    }

    void manualNamesTheControlsThatDoIt_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("language"); // into the language lists
        QTest::addColumn<QString>("sound");
        QTest::addColumn<QString>("bottomBar");
        QTest::addColumn<QString>("header");
        QTest::newRow("English") << "Tonquil_Manual(en).pdf" << 0 << "sound" << "bottom bar" << "header";
        QTest::newRow("Spanish") << "Tonquil_Manual(es).pdf" << 1 << "sonido" << "barra inferior" << "cabecera";
    }
    void manualNamesTheControlsThatDoIt()
    {
        QFETCH(QString, file);
        QFETCH(int, language);
        QFETCH(QString, sound);
        QFETCH(QString, bottomBar);
        QFETCH(QString, header);
        tonquil::InterfaceLanguage speaking;
        speaking.follow(tonquil::languageItems.at(language));
        const QString text = documentText(m_folder.filePath(file));
        QVERIFY2(!text.isEmpty(), qPrintable(file));

        // The page-turn sound is switched in the bottom bar; the settings window has no such switch.
        const QString settings = QCoreApplication::translate("tonquil::HeaderBar", "Settings");
        bool switchNamed = false;
        for (const QString &sentence : text.split(QRegularExpression(QStringLiteral("[.;:]")))) {
            if (!sentence.contains(sound, Qt::CaseInsensitive))
                continue;
            QVERIFY2(!sentence.contains(settings, Qt::CaseInsensitive), qPrintable(sentence));
            switchNamed = switchNamed || sentence.contains(bottomBar);
        }
        QVERIFY2(switchNamed, qPrintable(text));

        // Document mode comes and goes through the header's switch and the bottom bar's
        // buttons, named as their hints name them.
        QVERIFY2(text.contains(header), qPrintable(text));
        for (const char *button : {"One Page", "Flip Book"}) {
            const QString hint = QCoreApplication::translate("Reader", button);
            QVERIFY2(text.contains(hint), qPrintable(hint + QStringLiteral(" in ") + text));
        }
    }
};

TONQUIL_TEST_MAIN(TestHelpDocs)
#include "tst_helpdocs.moc"
