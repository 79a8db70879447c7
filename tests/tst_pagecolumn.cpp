// Document mode's page column: its layout, the reading spot, and that both match QPdfView.
#include "flipbook/pagecolumnview.h"
#include "testsupport.h"

#include <QApplication>
#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTest>

using namespace tonquil;

class TestPageColumn : public QObject
{
    Q_OBJECT

    // Pages of three sizes, so widths differ and a fit suits each page differently.
    static QByteArray mixedPdf()
    {
        const QList<QSizeF> sizes = {{317, 450}, {600, 300}, {200, 500}};
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageMargins({});
        writer.setPageSize(QPageSize(sizes[0], QPageSize::Point, {}, QPageSize::ExactMatch));
        QPainter painter(&writer);
        for (int page = 1; page < 12; ++page) {
            writer.setPageSize(QPageSize(sizes[page % 3], QPageSize::Point, {}, QPageSize::ExactMatch));
            writer.newPage();
        }
        painter.end();
        return bytes;
    }

private Q_SLOTS:
    void pageSizeRoundsAsTheViewDoes_data()
    {
        QTest::addColumn<ZoomMode>("mode");
        QTest::addColumn<qreal>("zoom");
        QTest::addColumn<QSizeF>("points");
        QTest::addColumn<QSize>("size");
        // 96 dpi, a 800 × 600 view, margins of 6 and spacing of 3.
        QTest::newRow("free zoom") << ZoomMode::None << 1.5 << QSizeF(317, 450) << QSize(634, 900);
        QTest::newRow("fit width from the rounded 100% size") << ZoomMode::PageWidth << 1.5 << QSizeF(317, 450)
                                                              << QSize(788, 1118);
        QTest::newRow("a tall page fits its height less the spacing") << ZoomMode::Pages << 1.0 << QSizeF(317, 450)
                                                                      << QSize(420, 597);
        QTest::newRow("a wide page fits its width") << ZoomMode::Pages << 1.0 << QSizeF(900, 300) << QSize(788, 262);
    }
    void pageSizeRoundsAsTheViewDoes()
    {
        QFETCH(ZoomMode, mode);
        QFETCH(qreal, zoom);
        QFETCH(QSizeF, points);
        QFETCH(QSize, size);
        ColumnSettings settings;
        settings.mode = mode;
        settings.zoom = zoom;
        settings.viewport = QSize(800, 600);
        QCOMPARE(pageSizeInColumn(points, settings), size);
    }

    void pagesStandInOneCentredColumn_data()
    {
        QTest::addColumn<int>("viewportWidth");
        QTest::addColumn<QRect>("first");
        QTest::addColumn<QRect>("second");
        QTest::addColumn<QSize>("size");
        QTest::newRow("wider than the view: centred on the widest page") << 400 << QRect(147, 6, 317, 450)
                                                                         << QRect(6, 459, 600, 300) << QSize(612, 768);
        QTest::newRow("narrower than the view: centred in it") << 1000 << QRect(341, 6, 317, 450)
                                                               << QRect(200, 459, 600, 300) << QSize(612, 768);
    }
    void pagesStandInOneCentredColumn()
    {
        QFETCH(int, viewportWidth);
        QFETCH(QRect, first);
        QFETCH(QRect, second);
        QFETCH(QSize, size);
        ColumnSettings settings;
        settings.pixelsPerPoint = 1;
        settings.viewport = QSize(viewportWidth, 300);
        const ColumnLayout layout = layOutColumn({{317, 450}, {600, 300}}, settings);
        QCOMPARE(layout.pages, (QList<QRect>{first, second}));
        QCOMPARE(layout.size, size);
    }

    void theSpotComesBackUnderTheReadingLine_data()
    {
        QTest::addColumn<QRect>("before");
        QTest::addColumn<QPoint>("scroll");
        QTest::addColumn<QRect>("after");
        QTest::addColumn<QPoint>("expected");
        // A 400 × 500 view: the reading line is 200 below the view's top.
        QTest::newRow("the same page: the same place") << QRect(10, 1000, 380, 600) << QPoint(0, 1100)
                                                      << QRect(10, 1000, 380, 600) << QPoint(0, 1100);
        QTest::newRow("twice the size: half-way down and across stays so") << QRect(0, 1000, 400, 600) << QPoint(0, 1100)
                                                                         << QRect(0, 2000, 800, 1200) << QPoint(200, 2400);
        QTest::newRow("line above the page: its top comes to the line") << QRect(0, 1000, 400, 600) << QPoint(0, 700)
                                                                       << QRect(0, 2000, 400, 600) << QPoint(0, 1800);
        QTest::newRow("line below the page: its last row comes to the line") << QRect(0, 1000, 400, 100)
                                                                            << QPoint(0, 1000) << QRect(0, 3000, 400, 100)
                                                                            << QPoint(0, 2899);
    }
    void theSpotComesBackUnderTheReadingLine()
    {
        QFETCH(QRect, before);
        QFETCH(QPoint, scroll);
        QFETCH(QRect, after);
        QFETCH(QPoint, expected);
        const QSize viewport(400, 500);
        const ReadingSpot spot = readingSpotAt(7, before, scroll, viewport);
        QCOMPARE(spot.page, 7);
        QCOMPARE(scrollForReadingSpot(spot, after, viewport), expected);
    }

    void theColumnIsTheOneQPdfViewLaysOut_data()
    {
        QTest::addColumn<ZoomMode>("mode");
        QTest::addColumn<qreal>("zoom");
        QTest::newRow("free zoom, small") << ZoomMode::None << 0.7;
        QTest::newRow("free zoom, large") << ZoomMode::None << 2.3;
        QTest::newRow("fit width") << ZoomMode::PageWidth << 1.0;
        QTest::newRow("whole pages") << ZoomMode::Pages << 1.0;
    }
    void theColumnIsTheOneQPdfViewLaysOut()
    {
        QFETCH(ZoomMode, mode);
        QFETCH(qreal, zoom);
        QByteArray bytes = mixedPdf();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&buffer);
        QCOMPARE(document.status(), QPdfDocument::Status::Ready);
        PageColumnView view;
        view.setPageMode(QPdfView::PageMode::MultiPage);
        view.resize(500, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setDocument(&document);
        view.setZoom(mode, zoom);
        QApplication::processEvents();

        const ColumnLayout layout = view.columnLayout();
        QCOMPARE(layout.pages.size(), 12);
        const QSize room = view.viewport()->size();
        QCOMPARE(view.verticalScrollBar()->maximum(), std::max(0, layout.size.height() - room.height()));
        QCOMPARE(view.horizontalScrollBar()->maximum(), std::max(0, layout.size.width() - room.width()));
        // The view calls current the page under the reading line, from its first row to its last.
        const int line = readingLineOffset(room.height());
        for (int page : {4, 8}) {
            const QRect rect = layout.pages[page];
            view.verticalScrollBar()->setValue(rect.top() - line);
            QCOMPARE(view.pageNavigator()->currentPage(), page);
            view.verticalScrollBar()->setValue(rect.bottom() - line);
            QCOMPARE(view.pageNavigator()->currentPage(), page);
            view.verticalScrollBar()->setValue(rect.bottom() + 2 - line);
            QVERIFY(view.pageNavigator()->currentPage() != page);
        }
        // Across: the page's white begins where the layout puts it.
        const QRect rect = layout.pages[4];
        view.verticalScrollBar()->setValue(rect.top() - line);
        const QImage shot = view.viewport()->grab().toImage();
        const int row = line + 1;
        const int left = rect.left() - view.horizontalScrollBar()->value();
        if (left > 0) {
            QCOMPARE(shot.pixel(left - 1, row), view.palette().color(QPalette::Dark).rgb());
            QCOMPARE(shot.pixel(left, row), QColor(Qt::white).rgb());
        }
    }
};

TONQUIL_TEST_MAIN(TestPageColumn)
#include "tst_pagecolumn.moc"
