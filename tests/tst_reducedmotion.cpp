// Whether the desktop asks for less motion, read from its own settings files.
#include "base/reducedmotion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tonquil;

// Each row names a settings file and its text; the test writes that file under a fresh temporary
// folder, hands the folder to prefersReducedMotion() and compares the answer. The rows cover the
// GTK and KDE forms of the setting, and cases that must come out as false, such as no file, the
// key in another section, and noise. Nothing is shared between rows, so their order does not
// matter.
class TestReducedMotion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theDesktopsSettingsSay_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("reduced");
        // An empty name means no file is written, so the folder stays empty.
        QTest::newRow("no settings at all") << QString() << QByteArray() << false;
        QTest::newRow("GTK 3, animations off") << "gtk-3.0/settings.ini"
                                               << QByteArray("[Settings]\ngtk-theme-name=Adwaita\ngtk-enable-animations=false\n") << true;
        QTest::newRow("GTK 3, animations on") << "gtk-3.0/settings.ini" << QByteArray("[Settings]\ngtk-enable-animations=true\n")
                                              << false;
        QTest::newRow("GTK 4, as a number") << "gtk-4.0/settings.ini" << QByteArray("[Settings]\ngtk-enable-animations=0\n")
                                            << true;
        QTest::newRow("GTK, another section") << "gtk-3.0/settings.ini" << QByteArray("[Other]\ngtk-enable-animations=false\n")
                                              << false;
        QTest::newRow("KDE, instant") << "kdeglobals" << QByteArray("[KDE]\nAnimationDurationFactor=0\n") << true;
        // The factor must not be cut to an integer, which would make 0.5 into 0 and report reduced
        // motion.
        QTest::newRow("KDE, slower") << "kdeglobals" << QByteArray("[KDE]\nAnimationDurationFactor=0.5\n") << false;
        QTest::newRow("KDE, no factor") << "kdeglobals" << QByteArray("[KDE]\nSingleClick=false\n") << false;
        QTest::newRow("a file of noise") << "gtk-3.0/settings.ini" << QByteArray("\x01\x02[\xff\n=\n", 7) << false;
    }
    void theDesktopsSettingsSay()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, text);
        QFETCH(bool, reduced);
        QTemporaryDir home;
        if (!file.isEmpty()) {
            QVERIFY(QDir(home.path()).mkpath(QFileInfo(home.filePath(file)).path()));
            // The file closes at the end of this block, which flushes the text before it is read
            // below.
            QFile out(home.filePath(file));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(text);
        }
        QCOMPARE(prefersReducedMotion(home.path()), reduced);
    }
};

QTEST_APPLESS_MAIN(TestReducedMotion)
#include "tst_reducedmotion.moc"
