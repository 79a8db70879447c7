// Document mode's page column: its layout, the reading spot, and that the view shows both.
#include "controls/pageareacolour.h"
#include "document/pagestripview.h"
#include "flipbook/spreadlayout.h"
#include "outsizedbooks.h"
#include "pdf/pagepipeline.h"
#include "pdf/pdfdocument.h"
#include "pdf/renderbound.h"
#include "testsupport.h"

#include <QApplication>
#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace tonquil;
// Lets a WheelStep travel through QVariant, as QTest's data columns and QFETCH require. The macro
// has to stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(tonquil::WheelStep)

class TestPageColumn : public QObject
{
    Q_OBJECT

    // Pages of three sizes, so widths differ and a fit suits each page differently.
    static QByteArray mixedPdf()
    {
        // The sizes repeat every three pages: page 4 is 600 × 300 (4 % 3 = 1) and page 8 is 200 ×
        // 500 (8 % 3 = 2).
        const QList<QSizeF> sizes = {{317, 450}, {600, 300}, {200, 500}};
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageMargins({});
        // The first page takes the size set before the painter begins. ExactMatch keeps a standard
        // paper size of nearly the same measure from taking the place of the one asked for.
        writer.setPageSize(QPageSize(sizes[0], QPageSize::Point, {}, QPageSize::ExactMatch));
        QPainter painter(&writer);
        // Starts at 1 because beginning to paint already opened page 0. The size is set before
        // newPage(), as it holds for the page opened next.
        for (int page = 1; page < 12; ++page) {
            writer.setPageSize(QPageSize(sizes[page % 3], QPageSize::Point, {}, QPageSize::ExactMatch));
            writer.newPage();
        }
        // Ending the painter finishes the PDF in the buffer; bytes returned before that would be
        // an incomplete document.
        painter.end();
        return bytes;
    }

private Q_SLOTS:
    void theReadingLinesPageAndThePagesShown_data()
    {
        // Pages 100 high with 3 between, from y = 6: 6..105, 109..208, 212..311.
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("underLine");
        QTest::addColumn<int>("bottom"); // the foot of a range from y
        // No page in the range is written as -1 to -2: the last lies below the first, so a loop
        // from first to last runs no rounds.
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // The two questions differ here: the line still belongs to page 0, though rows 0 to 5 end
        // just before the page's first row and so show none of it.
        QTest::newRow("above the first page") << 0 << 0 << 5 << -1 << -2;
        QTest::newRow("the first page's top row") << 6 << 0 << 6 << 0 << 0;
        // Rows 105 to 108 take in the page's last row and the whole gap of 106 to 108, but not
        // page 1, which starts at 109.
        QTest::newRow("its last row") << 105 << 0 << 108 << 0 << 0;
        // Both ends of a range count: the foot at 109 touches just the first row of page 1, and
        // that is enough to include it.
        QTest::newRow("the gap after it: the next page") << 106 << 1 << 109 << 1 << 1;
        QTest::newRow("across two pages") << 150 << 1 << 250 << 1 << 2;
        // Below the column the line keeps to the last page, while the range is empty.
        QTest::newRow("past the last page: the last") << 400 << 2 << 500 << -1 << -2;
        QTest::newRow("everything") << 0 << 0 << 400 << 0 << 2;
    }
    void theReadingLinesPageAndThePagesShown()
    {
        QFETCH(int, y);
        QFETCH(int, underLine);
        QFETCH(int, bottom);
        QFETCH(int, first);
        QFETCH(int, last);
        ColumnSettings settings;
        // One pixel per point makes the 200 × 100 point pages just as many pixels, so the rows can
        // be checked by hand.
        settings.pixelsPerPoint = 1;
        settings.viewport = QSize(300, 300);
        const ColumnLayout layout = layOutColumn(QList<QSizeF>(3, QSizeF(200, 100)), settings);
        // Across, (300 - 200) / 2 = 50; down, the margin of 6, a page of 100 and the spacing of 3
        // give 109.
        QCOMPARE(layout.pages[1], QRect(50, 109, 200, 100));
        QCOMPARE(pageUnderLine(layout, y), underLine);
        const PageRange range = pagesBetween(layout, y, bottom);
        QCOMPARE(range.first, first);
        QCOMPARE(range.last, last);
        // Without pages there is no index to give, whatever the line, so callers must be ready for
        // -1.
        QCOMPARE(pageUnderLine(ColumnLayout{}, y), -1);
    }

    void pageSizeRoundsAsTheViewDoes_data()
    {
        QTest::addColumn<ZoomMode>("mode");
        QTest::addColumn<qreal>("zoom");
        QTest::addColumn<QSizeF>("points");
        QTest::addColumn<QSize>("size");
        // 96 dpi, a 800 × 600 view, margins of 6 and spacing of 3.
        QTest::newRow("free zoom") << ZoomMode::None << 1.5 << QSizeF(317, 450) << QSize(634, 900);
        // At 100% the page is 422.67 × 600, rounded to 423 × 600. The room is 800 - 12 = 788, and
        // 600 × 788 / 423 rounds to 1118; from the unrounded width it would be 1119. The zoom of
        // 1.5 plays no part in a fit.
        QTest::newRow("fit width from the rounded 100% size") << ZoomMode::PageWidth << 1.5 << QSizeF(317, 450)
                                                              << QSize(788, 1118);
        // The height to fill is 600 - 3 = 597, with no margin taken off. The width 423 × 597 / 600
        // = 420.9 is cut to 420, where the fit to width would round.
        QTest::newRow("a tall page fits its height less the spacing") << ZoomMode::Pages << 1.0 << QSizeF(317, 450)
                                                                      << QSize(420, 597);
        // At 100% the page is 1200 × 400, so the width of 788 is the tighter limit; 400 × 788 /
        // 1200 = 262.7 is cut to 262.
        QTest::newRow("a wide page fits its width") << ZoomMode::Pages << 1.0 << QSizeF(900, 300) << QSize(788, 262);
        // Scaling 1 × 19200 down to a height of 597 leaves far less than a pixel of width, which
        // would come out as zero and give an empty page.
        QTest::newRow("a sliver of a page keeps a pixel across") << ZoomMode::Pages << 1.0 << QSizeF(1, 14400)
                                                                << QSize(1, 597);
        QTest::newRow("a strip keeps a pixel down") << ZoomMode::PageWidth << 1.0 << QSizeF(14400, 1) << QSize(788, 1);
    }
    void pageSizeRoundsAsTheViewDoes()
    {
        QFETCH(ZoomMode, mode);
        QFETCH(qreal, zoom);
        QFETCH(QSizeF, points);
        QFETCH(QSize, size);
        // Margins, spacing and pixels per point keep their defaults, so the expected sizes also
        // hold those defaults in place.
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
        // The column is 600 + 12 = 612 wide, more than the view, so the first page starts at (612
        // - 317) / 2 = 147.5, cut to 147. The height is 459 + 300 + 3 + 6 = 768: the spacing
        // follows the last page too, before the bottom margin.
        QTest::newRow("wider than the view: centred on the widest page") << 400 << QRect(147, 6, 317, 450)
                                                                         << QRect(6, 459, 600, 300) << QSize(612, 768);
        // Centring now uses the view's width: (1000 - 317) / 2 gives 341 and (1000 - 600) / 2
        // gives 200. The column's own size stays 612, as it does not grow to fill the view.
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
        // The line at 1100 + 200 = 1300 is half-way down the page. Half-way down the new one is
        // 2600, less 200 makes 2400. Across, the view's middle at 200 is half the old width; half
        // the new one is 400, less 200 makes 200.
        QTest::newRow("twice the size: half-way down and across stays so") << QRect(0, 1000, 400, 600) << QPoint(0, 1100)
                                                                         << QRect(0, 2000, 800, 1200) << QPoint(200, 2400);
        // The line at 900 lies over the page, whose top stands 300 down the view. That distance is
        // not kept: the top moves up to the line, 2000 - 200 = 1800.
        QTest::newRow("line above the page: its top comes to the line") << QRect(0, 1000, 400, 600) << QPoint(0, 700)
                                                                       << QRect(0, 2000, 400, 600) << QPoint(0, 1800);
        // The page's last row is 3000 + 100 - 1 = 3099, and 3099 - 200 = 2899 puts that very row
        // on the line, not the one after it.
        QTest::newRow("line below the page: its last row comes to the line") << QRect(0, 1000, 400, 100)
                                                                            << QPoint(0, 1000) << QRect(0, 3000, 400, 100)
                                                                            << QPoint(0, 2899);
        // The page's top stands 10 below the view's top, so it is kept there, 2000 - 10 = 1990,
        // although the line itself crosses the page. Keeping the share of the height instead would
        // push the top out of view.
        QTest::newRow("top in view: it stays where it stood") << QRect(0, 1000, 400, 600) << QPoint(0, 990)
                                                             << QRect(0, 2000, 800, 1200) << QPoint(200, 1990);
        QTest::newRow("top at the line: it stays there") << QRect(0, 1000, 400, 600) << QPoint(0, 800)
                                                       << QRect(0, 2000, 800, 1200) << QPoint(200, 1800);
        // Keeping the top 10 down would scroll to 2990, with the line at 3190, past the last row
        // at 3119. The row is brought to the line instead: 3119 - 200 = 2919. Across, 50 - 200 =
        // -150 shows that the result is not clamped to the column.
        QTest::newRow("top in view, page shrinks above the line: its last row on the line")
                << QRect(0, 1000, 400, 600) << QPoint(0, 990) << QRect(0, 3000, 100, 120) << QPoint(-150, 2919);
    }
    void theSpotComesBackUnderTheReadingLine()
    {
        QFETCH(QRect, before);
        QFETCH(QPoint, scroll);
        QFETCH(QRect, after);
        QFETCH(QPoint, expected);
        const QSize viewport(400, 500);
        // The page number is only carried along; both functions work from the rectangles they are
        // given, so 7 needs no column behind it.
        const ReadingSpot spot = readingSpotAt(7, before, scroll, viewport);
        QCOMPARE(spot.page, 7);
        QCOMPARE(scrollForReadingSpot(spot, after, viewport), expected);
    }

    void wheelStepsReachEveryRow_data()
    {
        // A 500-high view over three pages: one that fits, one taller than the view, one that fits.
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("scrollY");
        // 1 steps down the column and -1 up. The first and last page bound the pages a step may
        // reach, both included.
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("firstPage");
        QTest::addColumn<int>("lastPage");
        // Holds the kind, the scroll position and the page, in that order. The field a kind does
        // not use still has to match: 0 for the position, -1 for the page.
        QTest::addColumn<WheelStep>("expected");
        using K = WheelStep::Kind;
        QTest::newRow("fitting page: the next page") << 0 << 0 << 1 << 0 << 2 << WheelStep{K::ShowPage, 0, 1};
        // The tall page's top stands at scroll position 309 - 6 = 303, with the margin still in
        // view above it. One screen of 500 further is 803.
        QTest::newRow("tall page from its top: a screen") << 1 << 303 << 1 << 0 << 2 << WheelStep{K::Scroll, 803, -1};
        // A full screen would give 1303. The page ends at 309 + 1200 = 1509, and with the margin
        // of 6 less the view's 500 that makes 1015, where the step stops.
        QTest::newRow("tall page near its end: to its end") << 1 << 803 << 1 << 0 << 2 << WheelStep{K::Scroll, 1015, -1};
        // The next page comes only once the tall one's end has been shown, so no row of it is
        // skipped.
        QTest::newRow("tall page at its end: the next page") << 1 << 1015 << 1 << 0 << 2 << WheelStep{K::ShowPage, 0, 2};
        QTest::newRow("tall page's middle: a screen up") << 1 << 1015 << -1 << 0 << 2 << WheelStep{K::Scroll, 515, -1};
        // A full screen up would be 0, back on the page before; the step stops at the tall page's
        // top instead.
        QTest::newRow("tall page near its top: to its top") << 1 << 500 << -1 << 0 << 2 << WheelStep{K::Scroll, 303, -1};
        QTest::newRow("tall page at its top: the previous page") << 1 << 303 << -1 << 0 << 2 << WheelStep{K::ShowPage, 0, 0};
        // Going up enters a tall page at its end, so its rows are read in reverse order of the way
        // down. It is a scroll and not a ShowPage, and names no page.
        QTest::newRow("back to a tall page: its end") << 2 << 1509 << -1 << 0 << 2 << WheelStep{K::Scroll, 1015, -1};
        QTest::newRow("last page: nothing further") << 2 << 1509 << 1 << 0 << 2 << WheelStep{};
        // Page 0 exists in the column but lies before the range, so the step is the empty one and
        // not a move to it.
        QTest::newRow("first page of the range: nothing before") << 1 << 303 << -1 << 1 << 2 << WheelStep{};
        QTest::newRow("the range ends before the column") << 0 << 0 << 1 << 0 << 0 << WheelStep{};
    }
    void wheelStepsReachEveryRow()
    {
        QFETCH(int, current);
        QFETCH(int, scrollY);
        QFETCH(int, direction);
        QFETCH(int, firstPage);
        QFETCH(int, lastPage);
        QFETCH(WheelStep, expected);
        ColumnLayout layout;
        // The pages cover rows 6 to 305, 309 to 1508 and 1512 to 1811; only the middle one is
        // higher than the view.
        layout.pages = {QRect(0, 6, 400, 300), QRect(0, 309, 400, 1200), QRect(0, 1512, 400, 300)};
        layout.size = QSize(412, 1818);
        const WheelStep step = wheelStep(layout, {6, 6, 6, 6}, current, scrollY, 500, direction, firstPage, lastPage);
        // The steps are compared field by field, so a failure names the part that differs; as ints
        // the kinds can be printed.
        QCOMPARE(int(step.kind), int(expected.kind));
        QCOMPARE(step.scrollY, expected.scrollY);
        QCOMPARE(step.page, expected.page);
    }

    void theViewShowsTheColumnItLaysOut_data()
    {
        QTest::addColumn<ZoomMode>("mode");
        QTest::addColumn<qreal>("zoom");
        QTest::newRow("free zoom, small") << ZoomMode::None << 0.7;
        QTest::newRow("free zoom, large") << ZoomMode::None << 2.3;
        QTest::newRow("fit width") << ZoomMode::PageWidth << 1.0;
        QTest::newRow("whole pages") << ZoomMode::Pages << 1.0;
    }
    void theViewShowsTheColumnItLaysOut()
    {
        QFETCH(ZoomMode, mode);
        QFETCH(qreal, zoom);
        // Declared before the view, which holds a pointer to it, so that it is destroyed after the
        // view.
        PdfDocument document;
        QVERIFY(document.loadFromData(mixedPdf()));
        PageStripView view(&document);
        view.resize(500, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setActive(true);
        view.setZoom(mode, zoom);
        // The sizes are taken straight from the document, so the expected column does not depend
        // on what the view has learnt so far.
        QList<QSizeF> points;
        for (int page = 0; page < document.pageCount(); ++page)
            points.append(document.pagePointSize(page));
        // The pages' sizes come in the background; the column settles on them.
        QTRY_VERIFY_WITH_TIMEOUT(view.columnLayout().pages == layOutColumn(points, view.columnSettings()).pages, 5000);

        const ColumnLayout layout = view.columnLayout();
        QCOMPARE(layout.pages.size(), 12);
        const ColumnLayout expected = layOutColumn(points, view.columnSettings());
        QCOMPARE(layout.pages, expected.pages);
        QCOMPARE(layout.size, expected.size);
        // The viewport leaves out the scroll bars, so the ranges below are measured against the
        // room the pages really have.
        const QSize room = view.viewport()->size();
        QCOMPARE(view.verticalScrollBar()->maximum(), std::max(0, layout.size.height() - room.height()));
        QCOMPARE(view.horizontalScrollBar()->maximum(), std::max(0, layout.size.width() - room.width()));
        // The reader's scrolling makes current the page under the reading line, from its first row to its last.
        QSignalSpy current(&view, &PageStripView::currentPageChanged);
        const int line = readingLineOffset(room.height());
        // Both pages stand well inside the column of 12, with enough above and below them for the
        // scroll bar to bring their edges to the line.
        for (int page : {4, 8}) {
            const QRect rect = layout.pages[page];
            // Scrolled to its top less the line's offset, the page has its first row exactly on
            // the reading line.
            view.verticalScrollBar()->setValue(rect.top() - line);
            QCOMPARE(view.currentPage(), page);
            QCOMPARE(current.last().at(0).toInt(), page);
            view.verticalScrollBar()->setValue(rect.bottom() - line);
            QCOMPARE(view.currentPage(), page);
            // Two rows past the last is in the gap of 3 between pages, which belongs to the page
            // after it, so the current page must have changed.
            view.verticalScrollBar()->setValue(rect.bottom() + 2 - line);
            QVERIFY(view.currentPage() != page);
        }
        // Across: the page's white begins where the layout puts it, once its picture came.
        const QRect rect = layout.pages[4];
        view.verticalScrollBar()->setValue(rect.top() - line);
        // One row below the line, and so inside the page, whose top was just put on the line.
        const int row = line + 1;
        // From the column's coordinates to the viewport's; it is negative when the page begins
        // left of what is shown.
        const int left = rect.left() - view.horizontalScrollBar()->value();
        // Grabs the viewport afresh at every call, so the retrying comparison below sees the
        // picture once it has been painted.
        const auto shot = [&view, row](int x) { return view.viewport()->grab().toImage().pixel(x, row); };
        // With the page's left edge at or beyond the view's there is no column of background
        // beside it to read, as with a large zoom, so the check is left out.
        if (left > 0) {
            QCOMPARE(shot(left - 1), pageAreaColour.rgb());
            QTRY_COMPARE_WITH_TIMEOUT(shot(left), QColor(Qt::white).rgb(), 10000);
        }
    }

    // A fit or a zoom that would make a page's picture pass the render bound falls back
    // to free zoom; one that would not is left as asked.
    void theZoomIsBoundedForOutsizedPages_data()
    {
        QTest::addColumn<QSizeF>("points");
        QTest::addColumn<ZoomMode>("mode");
        QTest::addColumn<qreal>("zoom");
        QTest::addColumn<qreal>("dpr");
        const QList<std::pair<const char *, ZoomMode>> modes = {
            {"whole page", ZoomMode::Pages}, {"page width", ZoomMode::PageWidth}, {"free zoom", ZoomMode::None}};
        for (const outsized::Shape &shape : outsized::shapes()) {
            for (const auto &[name, mode] : modes) {
                // The bound is on device pixels, so a zoom that fits at ratio 1 may pass it at 2.
                for (qreal dpr : {1.0, 2.0}) {
                    QTest::addRow("%s, %s, dpr %g", shape.name, name, dpr) << shape.points << mode << 1.0 << dpr;
                    // Only free zoom uses the zoom value, so 500% would merely repeat the same
                    // case for the two fits.
                    if (mode == ZoomMode::None)
                        QTest::addRow("%s, %s at 500%%, dpr %g", shape.name, name, dpr) << shape.points << mode << 5.0
                                                                                     << dpr;
                }
            }
        }
    }
    void theZoomIsBoundedForOutsizedPages()
    {
        QFETCH(QSizeF, points);
        QFETCH(ZoomMode, mode);
        QFETCH(qreal, zoom);
        QFETCH(qreal, dpr);
        // An ordinary page goes first, so bounding by the first page alone would not be enough to
        // pass.
        const QList<QSizeF> book = {{317, 450}, points, points};
        ColumnSettings wanted;
        wanted.mode = mode;
        wanted.zoom = zoom;
        wanted.viewport = QSize(800, 600);
        const ColumnSettings bounded = boundedColumnSettings(book, wanted, dpr);
        QVERIFY(columnFitsRenderBound(book, bounded, dpr));
        // Settings already within the bound must come back untouched, so the fall-back never
        // replaces a fit without need.
        if (columnFitsRenderBound(book, wanted, dpr)) {
            QCOMPARE(bounded.mode, wanted.mode);
            QCOMPARE(bounded.zoom, wanted.zoom);
            return;
        }
        QCOMPARE(bounded.mode, ZoomMode::None);
        QVERIFY(bounded.zoom > 0);
        // As large as the bound allows: a percent more and a page would pass it.
        ColumnSettings larger = bounded;
        larger.zoom *= 1.01;
        // A zoom made needlessly small would still fit after the extra percent and fail here. That
        // holds for these books; in the next test the fit itself keeps the zoom below the bound's.
        QVERIFY(!columnFitsRenderBound(book, larger, dpr));
    }

    // The fit's stand-in shows no page larger than the fit would: here the wide page still fits the width.
    void aFitsStandInKeepsToTheFitsSmallestZoom()
    {
        ColumnSettings wanted;
        wanted.mode = ZoomMode::PageWidth;
        wanted.viewport = QSize(800, 600);
        // At the width of 788 the one-point page would be millions of pixels high, so the fit is
        // refused. The wide page, 2667 pixels at 100%, needs a zoom of about 0.295 to fit, far
        // less than the narrow one.
        const QList<QSizeF> book = {{2000, 100}, {1, 14400}};
        const ColumnSettings bounded = boundedColumnSettings(book, wanted, 1.0);
        QCOMPARE(bounded.mode, ZoomMode::None);
        // The bound alone would let the zoom be larger, and the wide page would then stick out of
        // the view.
        QVERIFY(bounded.zoom < largestBoundedZoom(book, wanted.pixelsPerPoint, 1.0));
        const int room = 800 - 12;
        // A pixel either way is allowed because free zoom rounds the page's size once from its
        // points, while the fit scales a size already rounded.
        QVERIFY(qAbs(pageSizeInColumn(book[0], bounded).width() - room) <= 1);
    }

    // The fall-back follows the pages: a new book or a new width bounds the zoom again
    // before the view paints, and a book that fits gets the fit back.
    void theViewBoundsItsZoomForNewPagesAndWidths()
    {
        PdfDocument document;
        QVERIFY(document.loadFromData(testsupport::makePdf(4)));
        PageStripView view(&document);
        view.resize(500, 400);
        // Attached before the view is made active and shown, so that the first pictures asked for
        // are recorded as well.
        outsized::RenderProbe probe(&view);
        QVERIFY(probe.attached);
        view.setActive(true);
        view.setZoom(ZoomMode::PageWidth, 1.0);
        QCOMPARE(view.columnSettings().mode, ZoomMode::PageWidth);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        // The four pages of a book here share one size, so page 0 stands for them. The captures
        // are references, so every call judges the book and the settings of that moment.
        const auto fits = [&] {
            return columnFitsRenderBound(QList<QSizeF>(4, document.pagePointSize(0)), view.columnSettings(),
                                         view.devicePixelRatioF());
        };
        QVERIFY(document.loadFromData(testsupport::makePdf(4, 1, 14400)));
        // Checked straight after loading, with no event handled in between: the zoom must already
        // be bounded when the first paint of the new book comes.
        QVERIFY(fits());
        QCOMPARE(view.columnSettings().mode, ZoomMode::None);
        // Waits for at least one request, or the loop at the end could pass without having checked
        // anything.
        QTRY_VERIFY_WITH_TIMEOUT(!probe.requested.isEmpty(), 10000);
        QVERIFY(document.loadFromData(testsupport::makePdf(4)));
        // The fit asked for earlier is remembered while free zoom stands in for it, so nobody has
        // to call setZoom() again.
        QCOMPARE(view.columnSettings().mode, ZoomMode::PageWidth);
        // Book pages the width of a view this wide would pass the pixel bound.
        view.resize(5200, 400);
        // Retried, unlike the checks after loading, because the new width may reach the view only
        // with a later event.
        QTRY_COMPARE(view.columnSettings().mode, ZoomMode::None);
        QVERIFY(fits());
        view.resize(500, 400);
        QTRY_COMPARE(view.columnSettings().mode, ZoomMode::PageWidth);
        // Handles the events still waiting, so that requests made by the last paints are on the
        // list too.
        QApplication::processEvents();
        // Goes through the sizes from the whole test, changes of book and width included, so one
        // oversized request in passing is enough to fail.
        for (QSize size : probe.requested)
            QVERIFY2(fitsRenderBound(size), outsized::describe(size).constData());
    }
};

TONQUIL_TEST_MAIN(TestPageColumn)
#include "tst_pagecolumn.moc"
