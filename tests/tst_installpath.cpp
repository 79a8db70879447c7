/*
 * Checks how the install folder is chosen from the stored setting, the executable's folder and a
 * command-line override, and how dialogs are scaled for the screen. Each slot ending in _data
 * supplies rows, and the slot of the same name runs once per row. The stored setting and the
 * override outlive a single test, so the tests that set them put them back at their end.
 */
#include "base/dpi.h"
#include "base/installpath.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace tonquil;

class TestInstallPath : public QObject
{
    Q_OBJECT

    static void store(const QVariant &value)
    {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Norvane"), QStringLiteral("NorvaneTonquil"));
        s.clear();
        // An invalid QVariant, which store({}) passes, leaves the key absent. An empty string is
        // valid and gets written, so "no key" and "empty value" are different cases.
        if (value.isValid())
            s.setValue(QStringLiteral("InstallPath"), value);
        s.sync();
    }

private Q_SLOTS:
    void lookup_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("expected"); // "<exe>" stands for the executable's folder
        QTest::newRow("no key") << QVariant() << "<exe>";
        QTest::newRow("folder") << QVariant("/opt/tonquil") << "/opt/tonquil/";
        QTest::newRow("trailing separator kept single") << QVariant("/opt/tonquil/") << "/opt/tonquil/";
        // The literal holds one backslash, and it is replaced by the slash rather than followed by
        // one.
        QTest::newRow("backslash end") << QVariant("/opt/tonquil\\") << "/opt/tonquil/";
        QTest::newRow("empty value is not the root folder") << QVariant("") << "<exe>";
        QTest::newRow("blank value") << QVariant("   ") << "<exe>";
        QTest::newRow("root stays root") << QVariant("/") << "/";
    }
    void lookup()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, expected);
        store(stored);
        // The real folder is known only at run time, and applicationDirPath() has no trailing
        // slash, so one is added.
        if (expected == u"<exe>")
            expected = QCoreApplication::applicationDirPath() + u'/';
        QCOMPARE(installFolder(), expected);
        QVERIFY(installFolder().endsWith(u'/'));
        store({});
    }

    // Which folder goes with an executable's folder: a folder install keeps the
    // book beside the program, a system-wide install keeps it under share/.
    void installFolderBeside_data()
    {
        QTest::addColumn<QStringList>("files"); // made under a temporary root
        QTest::addColumn<QString>("exeFolder");
        QTest::addColumn<QString>("expected");
        // The rows append file names straight to this path, which lands inside the folder only if
        // it ends in a slash.
        const QString shared = QStringLiteral("bin/") + sharedDataRelativePath();
        QTest::newRow("folder install") << QStringList{"bin/datadb.db"} << "bin" << "bin/";
        QTest::newRow("system-wide install") << QStringList{shared + "datadb.db"} << "bin" << shared;
        QTest::newRow("shared folder found before its book is") << QStringList{shared + "flipsound.mp3"} << "bin/"
                                                                << shared;
        QTest::newRow("book beside the program wins") << QStringList{"bin/datadb.db", shared + "datadb.db"} << "bin"
                                                      << "bin/";
        QTest::newRow("neither: the program's own folder") << QStringList{"bin/Norvane_Tonquil"} << "bin" << "bin/";
    }
    void installFolderBeside()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, exeFolder);
        QFETCH(QString, expected);
        QTemporaryDir root;
        for (const QString &file : files) {
            // Writing a file does not create its parent folders.
            QVERIFY(QDir().mkpath(QFileInfo(root.filePath(file)).path()));
            QVERIFY(testsupport::writeBytes(root.filePath(file), "x"));
        }
        const QString found = tonquil::installFolderBeside(root.filePath(exeFolder));
        // Cleaning makes differently spelled paths comparable but drops the trailing slash, so
        // both sides get it back and the next check looks at the raw result.
        QCOMPARE(QDir::cleanPath(found) + u'/', QDir::cleanPath(root.filePath(expected)) + u'/');
        QVERIFY(found.endsWith(u'/'));
    }

    // A book folder from the command line wins over the store, which keeps its value.
    void commandLineBookFolderOverridesTheStore()
    {
        QTemporaryDir book;
        store(QStringLiteral("/opt/tonquil"));
        setCommandLineBookFolder(book.path());
        QCOMPARE(installFolder(), book.path() + u'/');
        // An empty folder switches the override off, so the stored path shows through again.
        setCommandLineBookFolder({});
        QCOMPARE(installFolder(), QStringLiteral("/opt/tonquil/"));
        store({});
    }

    void dialogScale_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<double>("ppi");
        QTest::addColumn<double>("factor");
        QTest::newRow("96 dpi") << 96 << 96.0 << 1.0;
        // Only 120 shrinks the dialog, to about 0.764; the rows on either side, 119 and 144, keep
        // 1.0, so this is not a threshold.
        QTest::newRow("120 dpi scales by ppi over 157") << 120 << 120.0 << 120.0 / 157.0;
        QTest::newRow("144 dpi") << 144 << 144.0 << 1.0;
        QTest::newRow("119 dpi") << 119 << 119.0 << 1.0;
    }
    void dialogScale()
    {
        QFETCH(int, dpi);
        QFETCH(double, ppi);
        QFETCH(double, factor);
        QCOMPARE(dialogScaleFactor(dpi, ppi), factor);
    }

    void scaledDialogKeepsProportionsAndScalesFontsOnce()
    {
        QWidget dialog;
        dialog.resize(679, 321);
        QFont f = dialog.font();
        f.setPointSizeF(10);
        dialog.setFont(f);
        auto *child = new QWidget(&dialog);
        // Halving gives 4.5, 149.5, 61.5 and 8.5, ties that go to the even neighbours 4, 150, 62
        // and 8.
        child->setGeometry(9, 299, 123, 17);
        auto *grandChild = new QWidget(child); // inherits its parent's font
        grandChild->setGeometry(10, 2, 100, 10);
        scaleWidgetTree(&dialog, 0.5);
        QCOMPARE(dialog.size(), QSize(340, 160)); // 339.5 and 160.5 rounded to even
        QCOMPARE(child->geometry(), QRect(4, 150, 62, 8));
        QCOMPARE(grandChild->geometry(), QRect(5, 1, 50, 5));
        // Both descendants inherit the dialog's 10 points; scaling again at each level would give
        // 2.5 and 1.25 instead of 5.
        QCOMPARE(child->font().pointSizeF(), 5.0);
        QCOMPARE(grandChild->font().pointSizeF(), 5.0);
    }
};

TONQUIL_TEST_MAIN(TestInstallPath)
#include "tst_installpath.moc"
