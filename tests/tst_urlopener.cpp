// What a book link's text opens: addresses, files of the install folder, or nothing.
#include "links/urlopener.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace tonquil;

// Resolves link texts against a small install folder built once in m_dir. resolveLink yields a URL
// and a refused flag, and openExternal passes the URL on to the recording handler, so both the
// decision and its effect can be checked.
class TestUrlOpener : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The URLs that reached the external opener since the last init.
    QList<QUrl> m_opened;

    // The install folder as the reader holds it: with a trailing separator.
    QString installFolder() const { return m_dir.filePath(QStringLiteral("install")) + u'/'; }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(installFolder() + QStringLiteral("docs")));
        QVERIFY(testsupport::writeBytes(installFolder() + QStringLiteral("manual.pdf"), "pdf"));
        QVERIFY(testsupport::writeBytes(installFolder() + QStringLiteral("docs/guide.pdf"), "pdf"));
        // This file lies beside the install folder, so a link text can reach it by climbing out
        // with "..", or through the symbolic link made next.
        QVERIFY(testsupport::writeBytes(m_dir.filePath(QStringLiteral("secret.txt")), "outside"));
        // The path docs/escape.txt has no ".." in it and looks like a file of the folder. The
        // folder test must therefore be made on the place the link leads to, not on the text
        // alone.
        QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("secret.txt")), installFolder() + QStringLiteral("docs/escape.txt")));
        QVERIFY(testsupport::writeBytes(installFolder() + QStringLiteral("tool.sh"), "#!/bin/sh\n"));
        // Adds the owner's execute bit to the permissions the file already has, which makes the
        // script a program.
        QVERIFY(QFile::setPermissions(installFolder() + QStringLiteral("tool.sh"),
                                      QFile::permissions(installFolder() + QStringLiteral("tool.sh")) | QFile::ExeOwner));
        // This file gets no execute bit here, so refusing it cannot rest on permissions; a desktop
        // entry can start a command when it is opened.
        QVERIFY(testsupport::writeBytes(installFolder() + QStringLiteral("open.desktop"), "[Desktop Entry]\n"));
        setExternalOpener([this](const QUrl &url) { m_opened.append(url); });
    }

    // Files of the course given with their full path or as file URLs open too.
    void courseFilesByFullPath()
    {
        const QUrl manual = QUrl::fromLocalFile(installFolder() + QStringLiteral("manual.pdf"));
        QCOMPARE(resolveLink(installFolder() + QStringLiteral("manual.pdf"), installFolder()).url, manual);
        QCOMPARE(resolveLink(manual.toString(), installFolder()).url, manual);
        // A full path into the folder does not get round the ban on programs.
        QVERIFY(resolveLink(installFolder() + QStringLiteral("tool.sh"), installFolder()).refused);
    }
    // Runs before each row, so linkTarget can compare the whole list with the one URL it expects.
    void init() { m_opened.clear(); }

    // The URL a link's text becomes, and what opening it hands to the desktop.
    void linkTarget_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // "local:" names a file of the install folder; empty: nothing opens; "refused": nothing, and the user is told
        QTest::newRow("existing file") << "manual.pdf" << "local:manual.pdf";
        // Blanks and tabs around the text are dropped before the file is looked up.
        QTest::newRow("existing file, blanks around") << "  manual.pdf \t" << "local:manual.pdf";
        QTest::newRow("existing file, Windows separators") << "docs\\guide.pdf" << "local:docs/guide.pdf";
        // A dot alone does not make a host: this name is refused, while "video.example" further
        // down becomes an https address. A change to the host rule has to keep the two apart.
        QTest::newRow("missing file") << "missing.pdf" << "refused";
        QTest::newRow("missing file in a folder") << "docs/missing.pdf" << "refused";
        QTest::newRow("climbs out of the folder") << "../secret.txt" << "refused";
        QTest::newRow("climbs out through a subfolder") << "docs/../../secret.txt" << "refused";
        QTest::newRow("a link inside that leads out") << "docs/escape.txt" << "refused";
        QTest::newRow("a program of the folder") << "tool.sh" << "refused";
        QTest::newRow("a desktop entry of the folder") << "open.desktop" << "refused";
        QTest::newRow("a folder") << "docs" << "refused";
        QTest::newRow("www.") << "www.norvane.example/course" << "https://www.norvane.example/course";
        QTest::newRow("host with dot and path") << "norvane.example/x" << "https://norvane.example/x";
        QTest::newRow("bare host") << "video.example" << "https://video.example";
        // The part before the colon would also pass as a URL scheme by its characters. Here it
        // must be read as host and port, and the query must survive.
        QTest::newRow("host and port") << "norvane.example:8080/x?y=1" << "https://norvane.example:8080/x?y=1";
        QTest::newRow("https kept") << "https://video.example/lesson-1" << "https://video.example/lesson-1";
        // An address that already has its scheme stays as it is: http is not raised to https, and
        // query and fragment are kept.
        QTest::newRow("http kept") << "http://x.example/a?b=1#c" << "http://x.example/a?b=1#c";
        QTest::newRow("mailto kept") << "mailto:info@norvane.example" << "mailto:info@norvane.example";
        QTest::newRow("file URL outside the folder") << "file:///etc/passwd" << "refused";
        QTest::newRow("absolute path outside the folder") << "/bin/sh" << "refused";
        QTest::newRow("javascript") << "javascript:alert(1)" << "refused";
        QTest::newRow("data") << "data:text/html,<b>hi</b>" << "refused";
        QTest::newRow("smb") << "smb://server/share" << "refused";
        QTest::newRow("ftp") << "ftp://files.example/x" << "refused";
        // The scheme is one that may open, but with a single slash "/x" is a path and the host is
        // empty.
        QTest::newRow("http without a host") << "http:/x" << "refused";
        QTest::newRow("www. that leaves no host") << "www.norvane.example@/course" << "refused";
        // Unlike "norvane.example:8080" above, the name before the port has no dot and is not
        // taken for a host.
        QTest::newRow("port without a host name") << "localhost:8080/x" << "refused";
        QTest::newRow("a word") << "course" << "refused";
        QTest::newRow("words") << "see page 4" << "refused";
        // Empty and blank texts are not refused: there is no URL and no notice for the user.
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blanks") << "  \t " << "";
    }
    void linkTarget()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QUrl url;
        // The prefix "local:" has six characters, so "local:docs/guide.pdf" leaves
        // "docs/guide.pdf", which is added to the folder.
        if (expected.startsWith(QStringLiteral("local:")))
            url = QUrl::fromLocalFile(installFolder() + expected.mid(6));
        else if (!expected.isEmpty() && expected != u"refused")
            url = QUrl(expected);
        // For refused and empty texts url is still the default QUrl, so the comparison also proves
        // that a refused link carries no address.
        const LinkTarget target = resolveLink(text, installFolder());
        QCOMPARE(target.url, url);
        QCOMPARE(target.refused, expected == u"refused");

        // Called for refused and empty targets too, to show that an empty URL never reaches the
        // opener.
        openExternal(target.url);
        QCOMPARE(m_opened, url.isEmpty() ? QList<QUrl>{} : QList<QUrl>{url});
    }

    // The folder is found with or without its trailing separator.
    void folderWithoutSeparator()
    {
        QString folder = installFolder();
        // Takes off the trailing slash. Joined carelessly, the name would then give
        // "installmanual.pdf", which does not exist.
        folder.chop(1);
        QCOMPARE(resolveLink(QStringLiteral("manual.pdf"), folder).url,
                 QUrl::fromLocalFile(installFolder() + QStringLiteral("manual.pdf")));
    }
};

TONQUIL_TEST_MAIN(TestUrlOpener)
#include "tst_urlopener.moc"
