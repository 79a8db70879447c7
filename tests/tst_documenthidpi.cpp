// Document mode on a dense screen: each page rendered for the device's pixels, marks on the words.
#include "pdf/pagepipeline.h"
#include "document/pagestripview.h"
#include "pdf/pdfdocument.h"
#include "outsizedbooks.h"
#include "testsupport.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

using namespace tonquil;

class TestDocumentHiDpi : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pagesAreRenderedAtTheDevicePixelRatio_data()
    {
        QTest::addColumn<ZoomMode>("mode");
        QTest::addColumn<qreal>("zoom");
        QTest::newRow("whole pages") << ZoomMode::Pages << 1.0;
        QTest::newRow("page width") << ZoomMode::PageWidth << 1.0;
        QTest::newRow("free zoom at 230%") << ZoomMode::None << 2.3;
    }
    void pagesAreRenderedAtTheDevicePixelRatio()
    {
        QFETCH(ZoomMode, mode);
        QFETCH(qreal, zoom);
        PdfDocument document;
        QVERIFY(document.loadFromData(testsupport::makePdf(6)));
        PageStripView view(&document);
        view.resize(600, 500);
        outsized::RenderProbe probe(&view);
        QVERIFY(probe.attached);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.devicePixelRatioF(), 2.0);
        view.setActive(true);
        view.setZoom(mode, zoom);
        QTRY_VERIFY_WITH_TIMEOUT(!probe.requested.isEmpty(), 10000);
        const QRect page = view.columnLayout().pages[0];
        // As wide as the page shows, in device pixels: drawn one to one, never scaled up.
        QCOMPARE(probe.requested.first().width(), 2 * page.width());
        QVERIFY(qAbs(probe.requested.first().height() - 2 * page.height()) <= 2);

        // The page's first device pixels, at its left edge, are paper; the ones before, the background.
        const QImage shot = view.viewport()->grab().toImage();
        QCOMPARE(shot.width(), 2 * view.viewport()->width());
        const int left = page.left() - view.horizontalScrollBar()->value();
        const int row = 2 * (page.top() - view.verticalScrollBar()->value() + 100);
        if (left > 0) {
            QCOMPARE(QColor(shot.pixel(2 * left - 1, row)), QColor(0x33, 0x33, 0x33));
            QTRY_COMPARE(QColor(view.viewport()->grab().toImage().pixel(2 * left, row)), QColor(Qt::white));
        }
    }
};

int main(int argc, char **argv)
{
    testsupport::isolateUserFolders();
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestDocumentHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_documenthidpi.moc"
