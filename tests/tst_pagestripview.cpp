// Document mode's page view in the real main window: link rows, text selection, search marks and count.
#include "controls/transparentbutton.h"
#include "document/documentview.h"
#include "controls/pagebox.h"
#include "pdf/pagepipeline.h"
#include "document/pagestripview.h"
#include "pdf/pdfdocument.h"
#include "links/hotspotgeometry.h"
#include "links/urlopener.h"
#include "mainwindow/mainwindow.h"
#include "testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

using namespace tonquil;

using namespace testsupport;
using tonquil::PageStripView;

// Runs the whole reader on a generated book and works its page view as a user would, with mouse
// and key events sent to the viewport. Each test starts a run with m_run, calls showPage to enter
// document mode, and only then reads the layout and scroll to find where to click. What comes of
// it is read back from the current page, the clipboard, the find panel, the picture cache or the
// viewport's own pixels. Addresses the reader would open outside land in m_opened instead. cleanup
// ends the run after every row, so each one begins with a fresh window.
class TestPageStripView : public QObject
{
    Q_OBJECT
    ReaderRun m_run;
    // Filled by the opener set in initTestCase and emptied after every row, so an empty list
    // proves that this row opened nothing.
    QList<QUrl> m_opened;

    // The window is asked for at each call and not kept, because every row starts a run of its
    // own.
    static tonquil::DocumentView *documentView() { return mainWindow()->documentView(); }
    static PageStripView *pages() { return documentView()->view(); }
    // The column's coordinates less this give the viewport's, which is how the tests below turn
    // page rectangles into places to click.
    static QPoint scroll() { return {pages()->horizontalScrollBar()->value(), pages()->verticalScrollBar()->value()}; }

    // Document mode on a page of the 61-page book.
    static void showPage(int page)
    {
        // The last test presses the same button again and expects the pictures gone, so call this
        // once in a run.
        press("flip");
        // The box's signal is raised directly instead of typing into it. The number is the page's
        // index from 0: the 61-page book ends at 60.
        Q_EMIT control<PageBox>("Edit2")->pageEntered(QString::number(page));
        // A mismatch marks the test as failed but returns from this helper only, not from the test
        // that called it.
        QCOMPARE(mainWindow()->document()->currentPageIndex(), page);
        // Events still waiting after the page change are handled before a test reads the layout
        // and scroll.
        QCoreApplication::processEvents();
    }

    // A place on a page, in points from its top-left, in the viewport.
    static QPoint onPage(int page, QPointF points)
    {
        // value() gives an empty rectangle for an index past the last page, where [] would be out
        // of bounds.
        const tonquil::PagePlacement placement{pages()->columnLayout().pages.value(page),
                                               mainWindow()->document()->pagePointSize(page)};
        // A rectangle of no size carries the point through the conversion and only its corner is
        // used, rounded to the whole pixel a mouse event needs. The result holds for the present
        // scroll, so work it out again after the view has moved.
        return tonquil::viewRectFromPoints(placement, QRectF(points, QSizeF()), scroll()).topLeft().toPoint();
    }

    // Pixels of the viewport within a rectangle whose colour passes a test.
    static int pixelsIn(const QRect &area, const std::function<bool(QColor)> &match)
    {
        // The viewport is painted anew for each shot, so the count shows the marks as they are at
        // the call. The area's coordinates are used directly as pixels of the shot, which takes a
        // screen of ratio 1.
        const QImage shot = pages()->viewport()->grab().toImage();
        int count = 0;
        // QRect's bottom and right are the last pixels inside it, hence <=. Pixels outside the
        // shot count as no match and their colour is not asked for.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                count += shot.rect().contains(x, y) && match(shot.pixelColor(x, y));
        }
        return count;
    }

private Q_SLOTS:
    void initTestCase()
    {
        prepareReaderTests();
        // Set once for all tests: an address link is recorded here and no browser starts.
        tonquil::setExternalOpener([this](const QUrl &url) { m_opened.append(url); });
    }

    void cleanup()
    {
        // Qt Test calls cleanup after a failed row as well, so the run ends even when a check has
        // returned early.
        m_run.stop();
        m_opened.clear();
    }

    void linkRowsAnswerOnThePages_data()
    {
        // A QVariant, so that a row can leave the target page null as the plain address link does.
        QTest::addColumn<QVariant>("irpagina");
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("page");      // where a click leaves the reader
        QTest::addColumn<QString>("opened"); // what it opens, if anything
        QTest::newRow("a page link goes to its page") << QVariant(40) << QString() << 40 << QString();
        // The address has markup in it, so the tooltip is compared with plainToolTip's result and
        // not with the raw text.
        QTest::newRow("a page link with an address: the page; the address is its tooltip")
                << QVariant(7) << QStringLiteral("https://links.example/<b>hint</b>") << 7 << QString();
        // A target of 500 is held to 60, the index of the last of 61 pages.
        QTest::newRow("past the last page: the last") << QVariant(500) << QString() << 60 << QString();
        // With no target page the reader stays on 20, the page the link is on.
        QTest::newRow("an address link opens it") << QVariant() << QStringLiteral("https://links.example/a")
                                                  << 20 << QStringLiteral("https://links.example/a");
        QTest::newRow("a target page below 2 is an address") << QVariant(1) << QStringLiteral("https://links.example/b")
                                                           << 20 << QStringLiteral("https://links.example/b");
    }
    void linkRowsAnswerOnThePages()
    {
        QFETCH(QVariant, irpagina);
        QFETCH(QString, url);
        QFETCH(int, page);
        QFETCH(QString, opened);
        // The link row is for book 3, page 20, with corners (100, 300) and (500, 500) in the rows'
        // own units; hotspotRect turns the same corners into pixels below.
        QVERIFY(m_run.start({{3, makePdf(61)}}, {{3, 20, 100, 300, 500, 500, irpagina, url}}));
        showPage(20);
        QSignalSpy addresses(documentView(), &tonquil::DocumentView::addressLinkClicked);
        const QRect shown = pages()->columnLayout().pages[20].translated(-scroll());
        const QRect link = tonquil::hotspotRect(100, 300, 500, 500, shown.size(), shown);
        // Events are sent to places in the viewport, so a link partly out of view would make the
        // checks below meaningless.
        QVERIFY(pages()->viewport()->rect().contains(link));
        QWidget *area = pages()->viewport();

        // The hand over the link, the open hand beside it.
        QTest::mouseMove(area, link.center());
        QCOMPARE(area->cursor().shape(), Qt::PointingHandCursor);
        // Five pixels up and left of the corner is off the link but still on the page.
        QTest::mouseMove(area, link.topLeft() - QPoint(5, 5));
        QCOMPARE(area->cursor().shape(), Qt::OpenHandCursor);
        if (!url.isEmpty()) {
            // Sent by hand, so the test need not wait for the delay before a tooltip shows.
            QHelpEvent tip(QEvent::ToolTip, link.center(), area->mapToGlobal(link.center()));
            QApplication::sendEvent(area, &tip);
            QTRY_COMPARE(QToolTip::text(), plainToolTip(url));
        }
        // A click beside the link and a drag from the link follow nothing.
        QTest::mouseClick(area, Qt::LeftButton, {}, link.topLeft() - QPoint(5, 5));
        // The button goes down on the link but comes up 30 pixels lower: that makes it a drag, and
        // the link must not follow.
        QTest::mousePress(area, Qt::LeftButton, {}, link.center());
        QTest::mouseMove(area, link.center() + QPoint(0, 30));
        QTest::mouseRelease(area, Qt::LeftButton, {}, link.center() + QPoint(0, 30));
        QCOMPARE(mainWindow()->document()->currentPageIndex(), 20);
        QVERIFY(m_opened.isEmpty());
        QVERIFY(addresses.isEmpty());

        // The drag can have moved the page, so the link's place is worked out again; the old
        // centre could miss it.
        const QRect moved = pages()->columnLayout().pages[20].translated(-scroll());
        QTest::mouseClick(area, Qt::LeftButton, {}, tonquil::hotspotRect(100, 300, 500, 500, moved.size(), moved).center());
        QCOMPARE(mainWindow()->document()->currentPageIndex(), page);
        QVERIFY(documentView()->isVisible()); // still in document mode
        // A row with both a page and an address must end here too: it goes to page 7 and its
        // address is neither announced nor opened.
        if (opened.isEmpty()) {
            QVERIFY(m_opened.isEmpty());
            QVERIFY(addresses.isEmpty());
        } else {
            // One click gives one signal, and the same address reaches the opener.
            QCOMPARE(addresses.size(), 1);
            QCOMPARE(addresses[0][0].toString(), opened);
            QCOMPARE(m_opened, QList<QUrl>{QUrl(opened)});
        }
    }

    void aShiftDragSelectsTextAndCtrlCCopiesIt_data()
    {
        // makePdf writes "Page n" at 40 points across, its baseline 40 points down.
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QString>("text");
        // The ends stand either side of the words, which start at 40, and their heights are just
        // above the baseline.
        QTest::newRow("over the words") << QPointF(38, 36) << QPointF(300, 38) << QStringLiteral("Page 37");
        QTest::newRow("backwards") << QPointF(300, 38) << QPointF(38, 36) << QStringLiteral("Page 37");
        // Neither end is on the words: one is above and left of them, the other below and right,
        // and the whole line is still taken.
        QTest::newRow("from the page's top to below the words") << QPointF(5, 5) << QPointF(200, 300)
                                                                << QStringLiteral("Page 37");
    }
    void aShiftDragSelectsTextAndCtrlCCopiesIt()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QString, text);
        QVERIFY(m_run.start({{3, makePdf(61)}}));
        showPage(37);
        QWidget *area = pages()->viewport();
        // Every row copies the same text, so without this a copy left from the row before could
        // pass for this one's.
        QGuiApplication::clipboard()->clear();
        // Shift at the press makes the drag a selection; without it the same drag would pan, which
        // the scroll check below rules out.
        QTest::mousePress(area, Qt::LeftButton, Qt::ShiftModifier, onPage(37, from));
        QCOMPARE(area->cursor().shape(), Qt::IBeamCursor);
        const QPoint start = scroll();
        QTest::mouseMove(area, (onPage(37, from) + onPage(37, to)) / 2);
        QTest::mouseMove(area, onPage(37, to));
        QTest::mouseRelease(area, Qt::LeftButton, Qt::ShiftModifier, onPage(37, to));
        QCOMPARE(scroll(), start); // selecting does not pan
        QCOMPARE(pages()->selectedText().trimmed(), text);

        pages()->setFocus();
        QTest::keyClick(pages(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text().trimmed(), text);

        // A plain click lets the selection go.
        QTest::mouseClick(area, Qt::LeftButton, {}, onPage(37, {200, 200}));
        QVERIFY(pages()->selectedText().isEmpty());
    }

    void aSelectionRunsOnAcrossPages()
    {
        QVERIFY(m_run.start({{3, makePdf(61)}}));
        showPage(36);
        // Free zoom comes first, so that the factor decides the size and not a fit to the window.
        documentView()->setZoomMode(tonquil::ZoomMode::None);
        documentView()->setZoomFactor(20); // pages 36 to 38 in view
        QCoreApplication::processEvents();
        // selectBetween takes places in the viewport, so the last page has to be in view for its
        // end to mean anything.
        QVERIFY(pages()->viewport()->rect().contains(onPage(38, {200, 200})));
        // The ends are on pages 36 and 38 only; page 37 has to come in whole because it lies
        // between them.
        pages()->selectBetween(onPage(36, {38, 36}), onPage(38, {300, 38}));
        // Blank lines between the pages are dropped, so only the words and their order are
        // compared.
        const QStringList lines = pages()->selectedText().split(u'\n', Qt::SkipEmptyParts);
        QStringList trimmed;
        for (const QString &line : lines)
            trimmed.append(line.trimmed());
        QCOMPARE(trimmed, (QStringList{QStringLiteral("Page 36"), QStringLiteral("Page 37"), QStringLiteral("Page 38")}));
    }

    void aSelectionDraggedPastTheFootScrollsOn()
    {
        QVERIFY(m_run.start({{3, makePdf(61)}}));
        showPage(36); // a whole page fills the view
        QWidget *area = pages()->viewport();
        const int top = scroll().y();
        QTest::mousePress(area, Qt::LeftButton, Qt::ShiftModifier, onPage(36, {38, 36}));
        // One move to 40 pixels below the viewport, and no more: the view has to keep scrolling by
        // itself while the mouse rests there.
        QTest::mouseMove(area, QPoint(area->width() / 2, area->height() + 40));
        // More than a full view height must go by, so the scrolling cannot be a single small step.
        QTRY_VERIFY_WITH_TIMEOUT(scroll().y() > top + area->height(), 10000);
        // Released without Shift: the press decided that this is a selection, and it outlasts the
        // key.
        QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(area->width() / 2, area->height() + 40));
        // It runs from where it began to the page now at the foot.
        const QString text = pages()->selectedText();
        QVERIFY2(text.startsWith(QStringLiteral("Page 36")) && text.contains(QStringLiteral("Page 37")), qPrintable(text));
        const QPoint stopped = scroll();
        QTest::qWait(100);
        QCOMPARE(scroll(), stopped); // let go, it stops
    }

    // The shown hit stands out from the other hits, and both go with the find panel.
    void hitsAreMarkedOnThePages()
    {
        QVERIFY(m_run.start({{3, makePdf(61)}}));
        showPage(30);
        press("findtext");
        QTest::keyClicks(documentView()->findText(), QStringLiteral("Page 3"));
        // The search begins with the page shown, so page 30's own hit is the first one reached and
        // the reader stays there.
        documentView()->findNext();
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->document()->currentPageIndex(), 30, 5000);
        // The words "Page 3" stand between 40 and about 80 points across, just above the baseline at 40.
        const QRect hit = QRect(onPage(30, {40, 30}), onPage(30, {75, 41}));
        // "Page 31" holds the searched words too, so the next page has a hit that is not the shown
        // one.
        const QRect next = QRect(onPage(31, {40, 30}), onPage(31, {75, 41}));
        QVERIFY(pages()->viewport()->rect().contains(hit));
        // Green tells the two apart, below 200 for orange and above it for yellow. White paper
        // fails both on blue and black letters fail both on red.
        const auto orange = [](QColor c) { return c.red() > 200 && c.green() < 200 && c.blue() < 140; };
        const auto yellow = [](QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() < 200; };
        QTRY_VERIFY_WITH_TIMEOUT(pixelsIn(hit, orange) > 0, 5000);
        // Whether the next page's hit is in view depends on the window's height, so it is checked
        // only when it is.
        if (pages()->viewport()->rect().contains(next)) {
            QTRY_VERIFY_WITH_TIMEOUT(pixelsIn(next, yellow) > 0, 5000);
            QCOMPARE(pixelsIn(next, orange), 0);
        }

        QTest::keyClick(documentView()->findText(), Qt::Key_Escape);
        QVERIFY(!documentView()->findPanelVisible());
        // No waiting here: the shot repaints the view, so the marks must be gone as soon as the
        // panel is.
        QCOMPARE(pixelsIn(hit, orange), 0);
        QCOMPARE(pixelsIn(hit, yellow), 0);
    }

    // Enter goes to a hit far down a long book and the window answers while the count goes on.
    void theCountSaysItIsSearchingUntilItHasReadTheBook()
    {
        QVERIFY(m_run.start({{3, makePdf(61)}}));
        showPage(2);
        press("findtext");
        QTest::keyClicks(documentView()->findText(), QStringLiteral("Page 1"));
        // Checked right after the last key, with no wait between, while the count still has pages
        // to read.
        QVERIFY(documentView()->counting());
        QVERIFY2(documentView()->findCount()->text().startsWith(QStringLiteral("Searching…")),
                 qPrintable(documentView()->findCount()->text()));
        QTRY_VERIFY_WITH_TIMEOUT(!documentView()->counting(), 15000);
        // "Page 1" stands on page 1 and on pages 10 to 19.
        QCOMPARE(documentView()->findCount()->text(), QStringLiteral("11 hits"));
        documentView()->findNext();
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->document()->currentPageIndex(), 10, 5000);
        // From page 2 the next hit is on page 10. It is the second of the book, as page 1 has the
        // first, and going back then gives 1 of 11.
        QCOMPARE(documentView()->findCount()->text(), QStringLiteral("2 of 11"));
        documentView()->findPrevious();
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->document()->currentPageIndex(), 1, 5000);
        QCOMPARE(documentView()->findCount()->text(), QStringLiteral("1 of 11"));
    }

    // The view renders what it shows and a screen about it, not the book.
    void theViewKeepsPicturesOfTheScreensAboutIt()
    {
        QVERIFY(m_run.start({{3, makePdf(61)}}));
        showPage(30);
        // The pipeline is found as a child object of the view; the tests have no other way to it
        // here.
        auto *pipeline = pages()->findChild<tonquil::PagePipeline *>();
        QVERIFY(pipeline);
        // Idle alone could be true before the first picture is asked for, so something must be in
        // the cache as well.
        QTRY_VERIFY_WITH_TIMEOUT(pipeline->idle() && pipeline->cachedBytes() > 0, 10000);
        const QRect page = pages()->columnLayout().pages[30];
        // Four bytes a pixel, with the ratio counted once for the width and once for the height.
        const qint64 onePage = qint64(page.width()) * page.height() * 4 * pages()->devicePixelRatioF()
                               * pages()->devicePixelRatioF();
        // A whole page fits the view: itself, the one before and after, and bits of their neighbours.
        QVERIFY2(pipeline->cachedBytes() <= 6 * onePage, qPrintable(QString::number(pipeline->cachedBytes())));
        // The budget is bounded too, so the cache cannot grow past this later, when more pages
        // have been shown.
        QVERIFY(pipeline->budget() <= 6 * onePage);
        // Leaving document mode empties the cache at once, as the next check does not wait.
        press("flip");
        QCOMPARE(pipeline->cachedBytes(), 0);
    }
};

TONQUIL_TEST_MAIN(TestPageStripView)
#include "tst_pagestripview.moc"
