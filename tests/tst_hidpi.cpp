// Pages on a dense screen: rendered for the device's pixels, laid out in logical pixels.
#include "app/startup.h"
#include "flipbook/pageturn.h"
#include "mainwindow/mainwindow.h"
#include "controls/imageswitch.h"
#include "controls/bitmapbutton.h"
#include "flipbook/flipbookview.h"
#include "controls/pagebox.h"
#include "flipbook/turnsound.h"
#include "mainwindow/bottombar.h"
#include "mainwindow/buttonbar.h"
#include "mainwindow/headerbar.h"
#include "testsupport.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace tonquil;

using namespace testsupport;

class TestHiDpi : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pagesAreRenderedAtTheDevicePixelRatio()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        MainWindow::splashPauseMs = 0;
        QTemporaryDir dir;
        const QString bookFolder = makeInstallFolder(dir.path());
        QVERIFY(makeBookDatabase(bookFolder + QStringLiteral("datadb.db"), {{3, makePdf(12)}}));
        tonquil::Reader reader;
        QVERIFY(reader.start());
        QCOMPARE(mainWindow()->devicePixelRatioF(), 2.0);
        // Geometry stays logical: the page area is what a 1× screen of half the pixels shows.
        const int logicalWidth = mainWindow()->flipBook()->rightSurface()->width();
        QCOMPARE(mainWindow()->flipBook()->rightPicture().width(), 2 * logicalWidth);
        QCOMPARE(mainWindow()->flipBook()->rightPicture().deviceIndependentSize().width(), qreal(logicalWidth));

        press("next");
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow()->flipBook()->picturesSettled(), 10000);
        QCOMPARE(mainWindow()->flipBook()->leftPicture().width(), 2 * mainWindow()->flipBook()->leftSurface()->width());
        QCOMPARE(mainWindow()->flipBook()->leftPicture().devicePixelRatio(), 2.0);
        // The artwork is drawn for the screen's pixels too.
        QCOMPARE(control<QLabel>("Image1")->pixmap().devicePixelRatio(), 2.0);
        QCOMPARE(control<QLabel>("Image1")->pixmap().width(), 2 * 192);
        // The painted surface holds the page's full detail, not an upscaled copy.
        const QImage shown = mainWindow()->flipBook()->leftSurface()->grab().toImage();
        QCOMPARE(shown.width(), 2 * mainWindow()->flipBook()->leftSurface()->width());

        // Counters show whole at this scale too, in both bars, up to 99,999 pages.
        for (int lastIndex : {242, 2414, 99998}) {
            for (PageBox *box : {mainWindow()->bottomBar()->flipBar()->pageBox(), mainWindow()->bottomBar()->documentBar()->pageBox()}) {
                for (const QString &text : widestCounters(lastIndex)) {
                    const QString overflow = counterOverflow(box, text);
                    QVERIFY2(overflow.isEmpty(), qPrintable(box->objectName() + QStringLiteral(": ") + overflow));
                }
            }
        }
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    testsupport::isolateUserFolders();
    QApplication app(argc, argv);
    TestHiDpi test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_hidpi.moc"
