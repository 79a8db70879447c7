// Document mode in the real main window: the way in and out, zoom, find, its page box and counter.
#include "app/startup.h"
#include "base/messagebox.h"
#include "book/bookshape.h"
#include "controls/bitmapbutton.h"
#include "controls/imageswitch.h"
#include "controls/pagebox.h"
#include "controls/transparentbutton.h"
#include "document/documentview.h"
#include "flipbook/flipbookview.h"
#include "flipbook/pageturn.h"
#include "flipbook/spreadmodel.h"
#include "flipbook/turnsound.h"
#include "mainwindow/bottombar.h"
#include "mainwindow/buttonbar.h"
#include "mainwindow/headerbar.h"
#include "mainwindow/mainwindow.h"
#include "outsizedbooks.h"
#include "pdf/pagepipeline.h"
#include "pdf/pdfdocument.h"
#include "testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QToolButton>
#include <QPdfDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

using namespace tonquil;

using namespace testsupport;
using tonquil::docCounterText;
using tonquil::PageStripView;
using tonquil::ZoomMode;

// Runs the reader's real main window and checks what a user sees on entering, using and leaving
// document mode. Each test starts a reader on PDFs made for it, works it through named controls,
// keys, wheel and mouse, then compares the document's current page, the strip view, the bottom
// bar's counter and the flip book, which have to agree. A slot ending in _data supplies the rows
// for the slot of the same name, and that test runs once per row. The run object is the one shared
// member: a test must start it before it touches the window, and cleanup() stops it. Work that
// finishes later, such as searches and engine changes, is waited for with the QTRY macros; plain
// compares mark what must hold at once.
class TestDocumentMode : public QObject
{
    Q_OBJECT
    ReaderRun m_run;

    // 61 pages: the last spread is 58 and the last page 60.
    void startReader(int pages = 61)
    {
        // The book goes in under key 3, the one the reader opens with: the tests that load a
        // second book under key 1 see it only after chooseLanguage(1).
        QVERIFY(m_run.start({{3, makePdf(pages)}}));
    }

    // Takes the number of a spread, which is its even left page: pages 10 and 11 make spread 10.
    // The wait for the pictures comes first, so the test goes on from a spread that is drawn and
    // at rest.
    static void goToSpread(int spread)
    {
        mainWindow()->flipBook()->goToPage(spread);
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow()->flipBook()->picturesSettled(), 10000);
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), spread);
    }

    // Looked up at each call, so nothing is kept from one test's reader to the next.
    static PageStripView *pages() { return mainWindow()->documentView()->view(); }

    // The reading line, which decides the view's current page, lies on the page.
    static bool readingLineOnPage(int page)
    {
        // A page outside the layout gives an empty rectangle, with top 0 and bottom -1, on which
        // no line can lie; the check then fails instead of passing by chance.
        const QRect rect = pages()->columnLayout().pages.value(page);
        // The scroll value is the column's row at the top of the view, so adding the offset puts
        // the line in the same coordinates as the page rectangles.
        const int line = pages()->verticalScrollBar()->value() + tonquil::readingLineOffset(pages()->viewport()->height());
        return line >= rect.top() && line <= rect.bottom();
    }

    static bool inDocumentMode()
    {
        // isVisible() also needs the parents to be on screen, while isHidden() tells only whether
        // the widget itself is hidden; so the surfaces and bars are judged by their own state.
        return mainWindow()->documentView()->isVisible() && mainWindow()->flipBook()->leftSurface()->isHidden() && mainWindow()->bottomBar()->flipBar()->isHidden()
               && !mainWindow()->bottomBar()->documentBar()->isHidden();
    }

private Q_SLOTS:
    void initTestCase()
    {
        prepareReaderTests();
    }

    // Runs after each row, also when a check in it failed, so the next row starts its own reader.
    void cleanup() { m_run.stop(); }

    // Entering with "flip" fits the whole page and takes the right page of the spread, 10 giving
    // 11 and 0 giving 1. Entering with "zhor" fits the width and takes the left page, 10 giving 10
    // and 0 giving 0. Spread 58 has no right page, so its left one is taken.
    void intoDocumentModeCarriesThePage_data()
    {
        QTest::addColumn<int>("spread");
        QTest::addColumn<bool>("fitWidth");
        QTest::addColumn<int>("page");
        QTest::addColumn<ZoomMode>("zoom");
        QTest::newRow("spread 10: its right page") << 10 << false << 11 << ZoomMode::Pages;
        QTest::newRow("first spread: page 1") << 0 << false << 1 << ZoomMode::Pages;
        QTest::newRow("last spread: its lone left page") << 58 << false << 58 << ZoomMode::Pages;
        QTest::newRow("fit to width at spread 10: the left page") << 10 << true << 10 << ZoomMode::PageWidth;
        QTest::newRow("fit to width at the first spread") << 0 << true << 0 << ZoomMode::PageWidth;
    }
    void intoDocumentModeCarriesThePage()
    {
        QFETCH(int, spread);
        QFETCH(bool, fitWidth);
        QFETCH(int, page);
        QFETCH(ZoomMode, zoom);
        startReader();
        // The reader opens on spread 0, so the rows for it need no move.
        if (spread)
            goToSpread(spread);
        if (fitWidth)
            press("zhor");
        else
            press("flip");
        QVERIFY(inDocumentMode());
        // The document, the view and the counter each tell the page in their own way; a change
        // that reaches only one of them shows up here.
        QCOMPARE(mainWindow()->document()->currentPageIndex(), page);
        QCOMPARE(mainWindow()->documentView()->view()->currentPage(), page);
        QCOMPARE(mainWindow()->documentView()->zoomMode(), zoom);
        QCOMPARE(mainWindow()->bottomBar()->documentBar()->pageBox()->text(), docCounterText(page, mainWindow()->flipBook()->lastPage()));
        QVERIFY(!control<TransparentButton>("iprev")->isVisible());
    }

    // A page goes back to the spread that holds it: 57 to 56, 1 to 0. Page 59 lies past the last
    // spread and falls back to 58. The first spread shows its right surface alone and the last its
    // left one, while those between show both.
    void backToTheFlipBookCarriesThePage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("spread");
        QTest::addColumn<QString>("centred"); // which surface stands alone in the middle
        QTest::newRow("page 0") << 0 << 0 << "right";
        QTest::newRow("page 1") << 1 << 0 << "right";
        QTest::newRow("page 57") << 57 << 56 << "none";
        QTest::newRow("the page after the last spread") << 59 << 58 << "left";
    }
    void backToTheFlipBookCarriesThePage()
    {
        QFETCH(int, page);
        QFETCH(int, spread);
        QFETCH(QString, centred);
        startReader();
        press("flip");
        Q_EMIT control<PageBox>("Edit2")->pageEntered(QString::number(page));
        QCOMPARE(mainWindow()->document()->currentPageIndex(), page == 0 ? 1 : page); // the box goes to 1 for 0
        // The box cannot reach page 0, so the index is set directly. For the other rows this sets
        // the page they are on already.
        mainWindow()->document()->setCurrentPageIndex(page);
        press("flip");
        QVERIFY(!mainWindow()->documentView()->isVisible());
        QVERIFY(mainWindow()->flipBook()->leftSurface()->isVisible() && mainWindow()->bottomBar()->flipBar()->isVisible() && mainWindow()->bottomBar()->documentBar()->isHidden());
        QVERIFY(!mainWindow()->flipBook()->turn()->running()); // no turn, no sound
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), spread);
        // The spread's room is two surfaces wide, so a lone surface in the middle starts half its
        // own width in: one 400 wide stands at x 200 of 800.
        const int half = mainWindow()->flipBook()->leftSurface()->width() / 2;
        if (centred == u"right") {
            QCOMPARE(mainWindow()->flipBook()->rightSurface()->x(), half);
        } else if (centred == u"left") {
            QCOMPARE(mainWindow()->flipBook()->leftSurface()->x(), half);
        } else {
            QCOMPARE(mainWindow()->flipBook()->leftSurface()->x(), 0);
            QCOMPARE(mainWindow()->flipBook()->rightSurface()->x(), mainWindow()->flipBook()->leftSurface()->width());
        }
    }

    void zoomFromTheWholePageBecomesFreeZoom()
    {
        startReader();
        press("flip");
        // Read while the whole page is fitted, since the steps below are counted from this value
        // and not from a round number.
        const int fitted = mainWindow()->documentView()->zoomFactor();
        QVERIFY(fitted > 10 && fitted < 500);
        press("idzoomin");
        QCOMPARE(mainWindow()->documentView()->zoomMode(), ZoomMode::None);
        // One press is 20 on the zoom factor. With 60 fitted, zooming in gives 80, and the two
        // presses out that follow give 80 - 40 = 40, which is fitted - 20.
        QCOMPARE(mainWindow()->documentView()->zoomFactor(), fitted + 20);
        press("idzoomout");
        press("idzoomout");
        QCOMPARE(mainWindow()->documentView()->zoomFactor(), fitted - 20);
        // More presses than the way down can need: the factor is below 480 here, so 24 steps of 20
        // reach the limit and the rest must leave it there.
        for (int i = 0; i < 40; ++i)
            press("idzoomout");
        QCOMPARE(mainWindow()->documentView()->zoomFactor(), 10); // the view's lower limit
        // The next entry fits a whole page again.
        press("flip");
        press("flip");
        QCOMPARE(mainWindow()->documentView()->zoomMode(), ZoomMode::Pages);
    }

    void findFindsWordsAndGoesOnInTheOtherMode()
    {
        startReader();
        press("flip");
        press("findtext");
        QVERIFY(mainWindow()->documentView()->findPanelVisible());
        // Enter goes to the hit at once, before the background count has read that far.
        QTest::keyClicks(mainWindow()->documentView()->findText(), QStringLiteral("Page 37"));
        QTest::keyClick(mainWindow()->documentView()->findText(), Qt::Key_Return);
        // Page numbers count from 0, and the text "Page 37" stands on the page with index 37.
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->document()->currentPageIndex(), 37, 5000);
        QCOMPARE(mainWindow()->bottomBar()->documentBar()->pageBox()->text(), docCounterText(37, mainWindow()->flipBook()->lastPage()));
        // The total is known only when the whole book has been read, hence a longer wait than for
        // the jump to the hit.
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->documentView()->findCount()->text(), QStringLiteral("1 of 1"), 15000);

        // The find goes on in the flip book on the same hit, marked on its spread, and back.
        press("flip");
        // Page 37 is the right page of spread 36.
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 36);
        QVERIFY(mainWindow()->flipBook()->findShown());
        QTRY_VERIFY(mainWindow()->flipBook()->picturesSettled());
        QList<QRectF> current;
        // hitMarks() returns the marks on the page and fills the list passed by pointer. Both must
        // hold something: the hit is marked, and it is also known as the one the find stands on.
        QTRY_VERIFY(!mainWindow()->flipBook()->hitMarks(37, &current).isEmpty());
        QVERIFY(!current.isEmpty());
        press("flip");
        QVERIFY(mainWindow()->documentView()->findPanelVisible());
        // Compared without a wait: the find comes back with its count, so the book is not counted
        // afresh.
        QCOMPARE(mainWindow()->documentView()->findCount()->text(), QStringLiteral("1 of 1"));
        QCOMPARE(mainWindow()->document()->currentPageIndex(), 37);
    }

    void findGoesOnFromThePageBeingRead_data()
    {
        // "Page 3" stands on pages 3 and 30 to 39 of the 61.
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("keys"); // n: next, p: previous
        // The page expected after each key, so this list is as long as the keys are.
        QTest::addColumn<QList<int>>("pages");
        // The page being read counts for the first step: from 32 the first n stays on 32, the
        // second goes to 33, and p comes back to 32.
        QTest::newRow("from a page with a hit") << 32 << "nnp" << QList<int>{32, 33, 32};
        QTest::newRow("forward to the next page with a hit") << 10 << "nn" << QList<int>{30, 31};
        // Pages 40 to 60 have no hit, so the second step goes round to the first hit, on page 3.
        QTest::newRow("wraps at the end") << 39 << "nn" << QList<int>{39, 3};
        QTest::newRow("back from before the first hit wraps to the last") << 2 << "p" << QList<int>{39};
        QTest::newRow("back from a page without hits") << 20 << "pp" << QList<int>{3, 39};
    }
    void findGoesOnFromThePageBeingRead()
    {
        QFETCH(int, from);
        QFETCH(QString, keys);
        QFETCH(QList<int>, pages);
        startReader();
        press("flip");
        // The page is set before the words are typed, because the search starts from the page
        // being read.
        Q_EMIT control<PageBox>("Edit2")->pageEntered(QString::number(from));
        press("findtext");
        QTest::keyClicks(mainWindow()->documentView()->findText(), QStringLiteral("Page 3"));
        for (int i = 0; i < keys.size(); ++i) {
            if (keys[i] == u'n')
                mainWindow()->documentView()->findNext();
            else
                mainWindow()->documentView()->findPrevious();
            // Each step is waited for before the next is asked for, unlike in
            // stepsAskedForAtOnceAllCount().
            QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->document()->currentPageIndex(), pages[i], 5000);
        }
    }

    // Enter pressed again before the hit is found goes on from the hit that is found: three
    // steps land on the third hit.
    void stepsAskedForAtOnceAllCount()
    {
        startReader();
        press("flip");
        Q_EMIT control<PageBox>("Edit2")->pageEntered(QStringLiteral("10"));
        press("findtext");
        QTest::keyClicks(mainWindow()->documentView()->findText(), QStringLiteral("Page 3"));
        // No wait between the calls: from page 10 the three steps must count as 30, 31 and 32,
        // even when the first hit is still being looked for.
        for (int i = 0; i < 3; ++i)
            mainWindow()->documentView()->findNext();
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->document()->currentPageIndex(), 32, 5000);
        // The hits in order are on 3, 30, 31, 32 and so on to 39. That makes 1 + 10 = 11, and page
        // 32 holds the fourth.
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->documentView()->findCount()->text(), QStringLiteral("4 of 11"), 15000);
    }

    // Words as a reader types them: case and accents set aside, a word hyphenated at a line's end
    // read whole, as the engine gives the page's text.
    void findMatchesAsAReaderExpects_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("count");
        // Two hits stand on the second page, "Música" and "musica", and one on the third,
        // "MÚSICA".
        QTest::newRow("accents and case set aside") << "musica" << "3 hits";
        QTest::newRow("accents in the word too") << "MÚSICA" << "3 hits";
        // One hit is "vec-" joined with "tor" on the next line, the other is "vector" written
        // whole.
        QTest::newRow("a word hyphenated at a line's end") << "vector" << "2 hits";
        QTest::newRow("two words over a line's end") << "beat matching" << "1 hit";
        // The plain "musica" drops out, which leaves "Música" and "MÚSICA": case is still set
        // aside when accents count.
        QTest::newRow("accents matched when asked") << "música!" << "2 hits";
    }
    void findMatchesAsAReaderExpects()
    {
        QFETCH(QString, word);
        QFETCH(QString, count);
        // Each inner list is a page and each string in it a line, so where the strings are split
        // decides which words run over a line's end.
        const QByteArray bytes = pdfWithText({{QStringLiteral("cover")},
                                              {QStringLiteral("La Música y la musica")},
                                              {QStringLiteral("the vec-"), QStringLiteral("tor and a vector"), QStringLiteral("of MÚSICA")},
                                              {QStringLiteral("beat"), QStringLiteral("matching")}});
        QVERIFY(m_run.start({{3, bytes}}));
        press("flip");
        press("findtext");
        // A word ending in "!" asks for its accents to count (the check box beside the field).
        if (word.endsWith(u'!')) {
            word.chop(1);
            // A click toggles the box. The rows without "!" have accents set aside, so it starts
            // unchecked, and one click turns it on.
            mainWindow()->documentView()->matchAccents()->click();
        }
        mainWindow()->documentView()->findText()->setText(word); // typed keys are Latin-1 alone

        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->documentView()->findCount()->text(), count, 10000);
        // Each hit is marked where its letters stand: inside the page, above the text's foot.
        mainWindow()->documentView()->findNext();
        // Before a step the count is a bare total, such as "3 hits"; after it the place comes
        // first, as in "1 of 3". Only the start is compared because the total differs from row to
        // row. "1 hit" does not match, so the step must have been taken.
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow()->documentView()->findCount()->text().startsWith(QStringLiteral("1 of")), 5000);
    }

    void findWithoutHitsLeavesThePageAlone()
    {
        startReader();
        press("flip");
        Q_EMIT control<PageBox>("Edit2")->pageEntered(QStringLiteral("12"));
        press("findtext");
        QTest::keyClicks(mainWindow()->documentView()->findText(), QStringLiteral("turntable"));
        mainWindow()->documentView()->findNext();
        // "0 hits" can stand only when the book has been read to its end, so from here on no hit
        // can still turn up.
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->documentView()->findCount()->text(), QStringLiteral("0 hits"), 15000);
        // The page is right from the start, so waiting for it would pass at once; the pause gives
        // a late jump time to show.
        QTest::qWait(200);
        QCOMPARE(mainWindow()->document()->currentPageIndex(), 12);
    }

    // The keys, the buttons, the box and the counter's total share one range: page 1 to the last page.
    void navigationMovesThroughTheWholeBook()
    {
        startReader();
        press("flip");
        press("idlast");
        QCOMPARE(mainWindow()->document()->currentPageIndex(), 60);
        // The total is the last page's number and not the number of pages: 61 pages counted from 0
        // end at 60.
        QCOMPARE(mainWindow()->bottomBar()->documentBar()->pageBox()->text(), QStringLiteral("60  /  60"));
        // At the last page the button and then the Right key must leave the page as it is; neither
        // goes round to the start.
        press("idnext");
        QCOMPARE(mainWindow()->document()->currentPageIndex(), 60);
        QTest::keyClick(pages(), Qt::Key_Right);
        QCOMPARE(mainWindow()->document()->currentPageIndex(), 60);
        // Home goes to page 1 and not to page 0, though the book has a page 0, which fit to width
        // can open at.
        QTest::keyClick(pages(), Qt::Key_Home);
        QCOMPARE(mainWindow()->document()->currentPageIndex(), 1);
        QCOMPARE(mainWindow()->bottomBar()->documentBar()->pageBox()->text(), QStringLiteral("1  /  60"));
        QTest::keyClick(pages(), Qt::Key_End);
        QCOMPARE(mainWindow()->document()->currentPageIndex(), 60);
        press("iprevious");
        QCOMPARE(mainWindow()->document()->currentPageIndex(), 59);
        QCOMPARE(mainWindow()->bottomBar()->documentBar()->pageBox()->text(), QStringLiteral("59  /  60"));
        press("ifirst");
        QCOMPARE(mainWindow()->document()->currentPageIndex(), 1);
        press("iprevious");
        QCOMPARE(mainWindow()->document()->currentPageIndex(), 1);
        QTest::keyClick(mainWindow()->bottomBar()->documentBar()->pageBox(), Qt::Key_Right); // the arrow keys move pages here too
        QCOMPARE(mainWindow()->document()->currentPageIndex(), 2);

        // The click empties the box for typing, so Return alone enters an empty text.
        QTest::mouseClick(mainWindow()->bottomBar()->documentBar()->pageBox(), Qt::LeftButton);
        QTest::keyClick(mainWindow()->bottomBar()->documentBar()->pageBox(), Qt::Key_Return); // emptied box: page 1
        QCOMPARE(mainWindow()->document()->currentPageIndex(), 1);
        QCOMPARE(mainWindow()->bottomBar()->documentBar()->pageBox()->text(), docCounterText(1, mainWindow()->flipBook()->lastPage()));
        QTest::mouseClick(mainWindow()->bottomBar()->documentBar()->pageBox(), Qt::LeftButton);
        // A number past the end is brought back to the last page, 500 to 60.
        QTest::keyClicks(mainWindow()->bottomBar()->documentBar()->pageBox(), QStringLiteral("500"));
        QTest::keyClick(mainWindow()->bottomBar()->documentBar()->pageBox(), Qt::Key_Return);
        QCOMPARE(mainWindow()->document()->currentPageIndex(), 60);
    }

    void aLanguageChangeInDocumentModeShowsTheOtherBook()
    {
        // Books of very different length: page 40 of the long one does not exist in the short one,
        // so the page has to change with the book.
        QVERIFY(m_run.start({{1, makePdf(9)}, {3, makePdf(61)}}));
        press("flip");
        Q_EMIT control<PageBox>("Edit2")->pageEntered(QStringLiteral("40"));
        // A search still counting holds the old book's engine when the new one comes.
        press("findtext");
        QTest::keyClicks(mainWindow()->documentView()->findText(), QStringLiteral("Page"));
        chooseLanguage(1);
        // The last page of 9, counted from 0. It tells that the flip book has changed books too,
        // although it is hidden.
        QCOMPARE(mainWindow()->flipBook()->lastPage(), 8);
        QVERIFY(mainWindow()->documentView()->isVisible());
        QCOMPARE(mainWindow()->documentView()->view()->columnLayout().pages.size(), 9);
        // Only the range is fixed here; which page of the new book comes up is left open.
        QVERIFY(mainWindow()->document()->currentPageIndex() <= 8);
        press("flip");
        // The last spread of 9 pages is 6, just as 61 pages end at 58.
        QVERIFY(mainWindow()->flipBook()->currentSpread() <= 6);
        QVERIFY(!mainWindow()->flipBook()->rightPicture().isNull());
    }

    // Resizing or changing the language reloads the spread underneath; its link areas must not
    // come up over the document view and take its clicks.
    void theFlipBooksLinksStayUnderTheDocumentView()
    {
        // Both books carry the same two links, so the flip book has some to show before and after
        // the language change.
        const QList<LinkFixture> links = {{3, 0, 100, 100, 500, 500, 5, {}}, {3, 1, 100, 100, 500, 500, 7, {}},
                                          {1, 0, 100, 100, 500, 500, 5, {}}, {1, 1, 100, 100, 500, 500, 7, {}}};
        QVERIFY(m_run.start({{1, makePdf(9)}, {3, makePdf(61)}}, links));
        // The link areas are transparent buttons somewhere below the page area, and each visible
        // one adds 1. isVisible() is false for a button whose parent is hidden, so this counts
        // what can really be seen.
        const auto shownLinks = [] {
            int shown = 0;
            for (auto *b : mainWindow()->flipBook()->pageArea()->findChildren<TransparentButton *>())
                shown += b->isVisible();
            return shown;
        };
        // Without this check the zeros below would prove nothing: a book whose links were not
        // loaded gives 0 as well.
        QVERIFY(shownLinks() > 0);
        press("flip");
        QCOMPARE(shownLinks(), 0);
        // A real change of size, so the spread underneath is loaded again; the events are then run
        // so that this happens before the count.
        mainWindow()->resize(mainWindow()->width() + 173, mainWindow()->height() + 91);
        QCoreApplication::processEvents();
        QCOMPARE(shownLinks(), 0);
        chooseLanguage(1);
        QCOMPARE(shownLinks(), 0);
        press("flip");
        QVERIFY(shownLinks() > 0);
    }

    // Laying out and searching have the engine parse pages; back in the flip book a fresh
    // engine on the same book leaves that behind, the view lets go of its pictures, and
    // document mode lays the book out again from the fresh engine. The fresh engine starts
    // beside the window: the flip book shows at once from the old one, which serves until
    // the fresh one takes over.
    void leavingDocumentModeStartsAFreshEngine()
    {
        startReader();
        goToSpread(10);
        press("flip");
        // A guarded pointer turns null when its engine is deleted, which is how the test learns
        // that the old engine is gone.
        QPointer<QPdfDocument> laidOut = mainWindow()->document()->engine();
        QVERIFY(pages()->isActive());
        // Kept to show that the fresh engine reads from the same open device instead of a new one.
        const QIODevice *book = mainWindow()->document()->device();
        press("findtext");
        // Leaves a search under way, so document mode is left while the old engine is in use.
        QTest::keyClicks(mainWindow()->documentView()->findText(), QStringLiteral("Page 37"));

        Q_EMIT control<PageBox>("Edit2")->pageEntered(QStringLiteral("30"));
        press("flip");
        QVERIFY(!pages()->isActive());
        QVERIFY(pages()->columnLayout().pages.isEmpty());
        // The pictures are held by the pipeline below the view; zero bytes means that all of them
        // were let go, not only those in sight.
        QCOMPARE(pages()->findChild<tonquil::PagePipeline *>()->cachedBytes(), 0);
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 30);
        // No wait here: both pictures must be there as soon as the flip book shows.
        QVERIFY(!mainWindow()->flipBook()->leftPicture().isNull() && !mainWindow()->flipBook()->rightPicture().isNull());
        QCOMPARE(mainWindow()->document()->engine(), laidOut.data()); // the spread came from it
        // The old engine is deleted only after the fresh one has taken over, so once this is null
        // the checks below speak of the fresh engine.
        QTRY_VERIFY_WITH_TIMEOUT(laidOut.isNull(), 10000);
        QVERIFY(!mainWindow()->document()->engineRestarting());
        QVERIFY(mainWindow()->document()->engine());
        QCOMPARE(mainWindow()->document()->device(), book);
        QCOMPARE(mainWindow()->document()->pageCount(), 61);
        press("next"); // the flip book renders from the fresh engine
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow()->flipBook()->picturesSettled(), 10000);
        // One spread on from 30 is 32, as a spread covers two pages.
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 32);
        QVERIFY(!mainWindow()->flipBook()->leftPicture().isNull() && !mainWindow()->flipBook()->rightPicture().isNull());

        press("flip");
        QVERIFY(pages()->isActive());
        QCOMPARE(pages()->columnLayout().pages.size(), 61);
        // Spread 32 opens at its right page, 33, by the same rule as in
        // intoDocumentModeCarriesThePage().
        QCOMPARE(mainWindow()->document()->currentPageIndex(), 33);
        QCOMPARE(pages()->currentPage(), 33);
    }

    // Back in document mode before the fresh engine is ready: the view lays out from the old
    // engine, then again from the fresh one when it takes over.
    void backInDocumentModeBeforeTheFreshEngine()
    {
        startReader();
        press("flip");
        QPointer<QPdfDocument> laidOut = mainWindow()->document()->engine();
        press("flip");
        press("flip"); // the fresh engine has not even started
        QVERIFY(pages()->isActive());
        QCOMPARE(pages()->columnLayout().pages.size(), 61);
        // Coming back does not call off the change of engines: the old one still goes, and the
        // view has to stay active throughout.
        QTRY_VERIFY_WITH_TIMEOUT(laidOut.isNull(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!mainWindow()->document()->engineRestarting(), 10000);
        QVERIFY(pages()->isActive());
        // The takeover lays the column out again, so its size is waited for and not read just
        // once.
        QTRY_COMPARE_WITH_TIMEOUT(pages()->columnLayout().pages.size(), 61, 10000);
    }

    // A window going away is no way back to the flip book: no fresh engine for nothing.
    void hidingTheWindowKeepsTheEngine()
    {
        startReader();
        press("flip");
        QPointer<QPdfDocument> laidOut = mainWindow()->document()->engine();
        // Hiding the window takes the document view off the screen as well, just as leaving
        // document mode does; the view's going out of sight must not by itself start a fresh
        // engine.
        mainWindow()->hide();
        // Needed before the comparison: were the engine gone, both sides could be null and still
        // be equal.
        QVERIFY(laidOut);
        QCOMPARE(mainWindow()->document()->engine(), laidOut.data());
    }

    void scrollingRewritesTheCounter()
    {
        startReader();
        press("flip");
        QScrollBar *bar = mainWindow()->documentView()->view()->verticalScrollBar();
        // Until the column is laid out the maximum is 0, and setting the bar to it would scroll
        // nowhere.
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QTRY_COMPARE(mainWindow()->document()->currentPageIndex(), 60);
        QCOMPARE(mainWindow()->bottomBar()->documentBar()->pageBox()->text(), docCounterText(60, mainWindow()->flipBook()->lastPage()));
    }

    void zoomKeepsThePageBeingRead_data()
    {
        QTest::addColumn<bool>("fitWidth");
        // i: zoom in, o: zoom out, w: fit width, p: whole page, f: free zoom, n: a narrower view
        QTest::addColumn<QString>("steps");
        QTest::newRow("in, in, out from a whole page") << false << "iio";
        QTest::newRow("in, in, out from the page width") << true << "iio";
        QTest::newRow("far out: pages shorter than the reading line") << false << "oooo";
        QTest::newRow("between the fit modes and free zoom") << false << "wfpwp";
        QTest::newRow("zoomed in, then a whole page again") << true << "iip";
        QTest::newRow("a narrower view rescales the page width") << true << "nw";
    }
    void zoomKeepsThePageBeingRead()
    {
        QFETCH(bool, fitWidth);
        QFETCH(QString, steps);
        // Page 100 has a hundred pages above it, and their heights change with the zoom. A scroll
        // value that was merely kept would end up on another page.
        QVERIFY(m_run.start({{3, makePdf(150)}}));
        if (fitWidth)
            press("zhor");
        else
            press("flip");
        Q_EMIT control<PageBox>("Edit2")->pageEntered(QStringLiteral("100"));
        QScrollBar *bar = pages()->verticalScrollBar();
        bar->setValue(bar->value() + 37); // into the page, not at its top
        // A spot is a page and how far down it the reader is, as a share of the page's height, so
        // it can be compared between zooms.
        const tonquil::ReadingSpot start = pages()->readingSpot();
        QCOMPARE(start.page, 100);
        QVERIFY(readingLineOnPage(100));

        // The checks run after each step, so the spot has to hold all the way and not just at the
        // end, where one shift could have undone another.
        for (const QChar step : steps) {
            switch (step.unicode()) {
            case 'i': press("idzoomin"); break;
            case 'o': press("idzoomout"); break;
            case 'w': mainWindow()->documentView()->setZoomMode(ZoomMode::PageWidth); break;
            case 'p': mainWindow()->documentView()->setZoomMode(ZoomMode::Pages); break;
            case 'f': mainWindow()->documentView()->setZoomMode(ZoomMode::None); break;
            case 'n': mainWindow()->documentView()->resize(mainWindow()->documentView()->size() - QSize(150, 40)); break;
            }
            QApplication::processEvents(); // the scroll bars come and go, resizing the viewport
            // Held in a variable because the checks below use a pointer into its bytes.
            const QByteArray where = "after " + QByteArray(1, char(step.unicode()));
            QVERIFY2(readingLineOnPage(100), where.constData());
            QCOMPARE(pages()->currentPage(), 100);
            QCOMPARE(mainWindow()->document()->currentPageIndex(), 100);
            QCOMPARE(mainWindow()->bottomBar()->documentBar()->pageBox()->text(), docCounterText(100, mainWindow()->flipBook()->lastPage()));
            // The same spot on the page, to a pixel.
            const int height = pages()->columnLayout().pages.value(100).height();
            // The difference of two shares times the height gives pixels: on a page 800 high,
            // 0.001 off is 0.8 and passes, 0.002 off is 1.6 and fails.
            QVERIFY2(qAbs(pages()->readingSpot().down - start.down) * height <= 1.0, where.constData());
        }
    }

    void draggingThePagesPansThem_data()
    {
        QTest::addColumn<QPoint>("drag");
        QTest::newRow("up and left") << QPoint(-40, -30);
        QTest::newRow("down and right") << QPoint(45, 25);
    }
    void draggingThePagesPansThem()
    {
        QFETCH(QPoint, drag);
        startReader();
        press("flip");
        Q_EMIT control<PageBox>("Edit2")->pageEntered(QStringLiteral("30"));
        mainWindow()->documentView()->setZoomMode(ZoomMode::None);
        // Makes the page wider than the view, so there is something to pan sideways as well as
        // down.
        mainWindow()->documentView()->setZoomFactor(400);
        QApplication::processEvents();
        QScrollBar *across = pages()->horizontalScrollBar();
        QScrollBar *down = pages()->verticalScrollBar();
        // With a range over 200 the middle is at least 100 from either end, so a drag of 45 at
        // most cannot be cut short by the bar's limits.
        QVERIFY(across->maximum() > 200);
        across->setValue(across->maximum() / 2);
        const QPoint from(across->value(), down->value());

        QWidget *area = pages()->viewport();
        const QPoint grip = area->rect().center();
        QCOMPARE(area->cursor().shape(), Qt::OpenHandCursor);
        QTest::mousePress(area, Qt::LeftButton, {}, grip);
        QCOMPARE(area->cursor().shape(), Qt::ClosedHandCursor);
        // The drag comes in two moves, so the pan has to add up over them. Rounding in the half
        // way point does not matter, as only the end is compared.
        QTest::mouseMove(area, grip + drag / 2);
        QTest::mouseMove(area, grip + drag);
        QTest::mouseRelease(area, Qt::LeftButton, {}, grip + drag);
        // The pages follow the hand: the view scrolls the other way.
        QCOMPARE(QPoint(across->value(), down->value()), from - drag);
        QCOMPARE(area->cursor().shape(), Qt::OpenHandCursor);
        QTest::mouseMove(area, grip); // no button: no pan
        // The mouse is back where it was pressed, so a pan still going on would have returned the
        // view to its starting values.
        QCOMPARE(QPoint(across->value(), down->value()), from - drag);
    }

    // The zoom keys keep the page's top in sight when the reader was at its top, as the buttons do.
    void zoomKeysKeepThePageTopBeingRead_data()
    {
        // Stored as a plain int and turned back into a Qt::Key where the key is pressed.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("fromFitWidth");
        QTest::newRow("Ctrl+0 from the whole page") << int(Qt::Key_0) << false;
        QTest::newRow("Ctrl+Minus from the whole page") << int(Qt::Key_Minus) << false;
        QTest::newRow("Ctrl+Plus from the whole page") << int(Qt::Key_Plus) << false;
        QTest::newRow("Ctrl+Minus from the page width") << int(Qt::Key_Minus) << true;
        QTest::newRow("Ctrl+Plus from the page width") << int(Qt::Key_Plus) << true;
    }
    void zoomKeysKeepThePageTopBeingRead()
    {
        QFETCH(int, key);
        QFETCH(bool, fromFitWidth);
        startReader();
        press("flip");
        if (fromFitWidth)
            mainWindow()->documentView()->setZoomMode(ZoomMode::PageWidth);
        Q_EMIT control<PageBox>("Edit2")->pageEntered(QStringLiteral("21"));
        QApplication::processEvents();
        const auto topInView = [] {
            // The page's top measured from the top edge of the view: 0 is flush with it, and below
            // 0 the top is scrolled out of sight.
            return pages()->columnLayout().pages.value(21).top() - pages()->verticalScrollBar()->value();
        };
        const int before = topInView();
        // The test makes sense only if the page starts with its top in view, with no more than a
        // small gap above it.
        QVERIFY2(before >= 0 && before < 40, qPrintable(QString::number(before)));
        const int heightBefore = pages()->columnLayout().pages.value(21).height();
        QTest::keyClick(pages(), Qt::Key(key), Qt::ControlModifier);
        QApplication::processEvents();
        QVERIFY(pages()->columnLayout().pages.value(21).height() != heightBefore); // it did zoom
        // One pixel is allowed for rounding: a top at 8 may end at 7, 8 or 9.
        QVERIFY2(qAbs(topInView() - before) <= 1, qPrintable(QStringLiteral("%1 then %2").arg(before).arg(topInView())));
        QCOMPARE(mainWindow()->document()->currentPageIndex(), 21);
    }

    // At the page width a page is taller than the view: the wheel reads it a screen at a time,
    // down to its end, and only then goes on; back up, the previous page shows from its end.
    void theWheelReadsTallPagesToTheirEnd()
    {
        // Pages 400 wide and 1400 high: fitted to the width they are 3.5 times as high as they are
        // wide, well over a screen.
        QVERIFY(m_run.start({{3, makePdf(12, 400, 1400)}}));
        press("flip");
        mainWindow()->documentView()->setZoomMode(ZoomMode::PageWidth);
        Q_EMIT control<PageBox>("Edit2")->pageEntered(QStringLiteral("5"));
        QApplication::processEvents();
        QWidget *area = pages()->viewport();
        const int screen = area->height();
        QVERIFY(pages()->columnLayout().pages.value(5).height() > 2 * screen);
        const auto wheel = [area](int delta) {
            const QPointF at = area->rect().center();
            // The pixel delta is left empty and the angle delta carries the turn: 120 is one notch
            // of a common wheel, below zero for down.
            QWheelEvent event(at, area->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(area, &event);
            QApplication::processEvents();
        };
        QScrollBar *bar = pages()->verticalScrollBar();
        int steps = 0;
        int seenTo = bar->value() + screen; // the column is seen down to here
        // The bound on the steps ends the loop if the page never changes; the compare after it
        // then fails.
        while (mainWindow()->document()->currentPageIndex() == 5 && steps++ < 20) {
            const int from = bar->value();
            wheel(-120);
            // Each notch must move on, yet not past what has been seen. With the top at 1000 and a
            // screen of 600, rows up to 1599 were in view, so a new top of 1600 skips nothing and
            // 1601 would skip a row.
            QVERIFY2(bar->value() > from && bar->value() <= seenTo, qPrintable(QStringLiteral("%1 to %2").arg(from).arg(bar->value())));
            seenTo = bar->value() + screen;
        }
        QCOMPARE(mainWindow()->document()->currentPageIndex(), 6);
        // The page is over two screens high, so its end cannot be in view before the second notch,
        // and leaving it takes a third.
        QVERIFY(steps > 2);
        // Page 5's last row was in view before the step that left it.
        const QRect page6 = pages()->columnLayout().pages.value(6);
        QVERIFY(qAbs(page6.top() - bar->value()) < 20);

        wheel(120);
        QCOMPARE(mainWindow()->document()->currentPageIndex(), 5);
        const QRect page5 = pages()->columnLayout().pages.value(5);
        // The page's end must lie within the last 20 rows of the view: for a view ending at 5600,
        // from 5581 to 5599.
        QVERIFY2(page5.bottom() < bar->value() + screen && page5.bottom() > bar->value() + screen - 20,
                 qPrintable(QStringLiteral("page ends at %1, view at %2").arg(page5.bottom()).arg(bar->value() + screen)));
    }

    void theWheelStillTurnsPagesOverThePages()
    {
        // With the whole page fitted there is nothing further down to read, so a single notch goes
        // on to the next page.
        startReader();
        press("flip");
        Q_EMIT control<PageBox>("Edit2")->pageEntered(QStringLiteral("20"));
        QWidget *area = pages()->viewport();
        const QPointF at = area->rect().center();
        QWheelEvent down(at, area->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(area, &down);
        // No events are run in between: sendEvent() delivers at once, and the page must have
        // changed by the time it returns.
        QCOMPARE(mainWindow()->document()->currentPageIndex(), 21);
    }

    void outsizedPagesStayWithinTheRenderBound_data()
    {
        QTest::addColumn<QSizeF>("points");
        QTest::addColumn<QString>("zoom");
        for (const outsized::Shape &shape : outsized::shapes()) {
            // More than labels: the test hands these words to checkDocumentMode(), so they have to
            // stay the ones it knows.
            for (const char *zoom : {"whole page", "page width", "free zoom", "free zoom at 500%"})
                QTest::addRow("%s, %s", shape.name, zoom) << shape.points << QString::fromLatin1(zoom);
        }
    }
    void outsizedPagesStayWithinTheRenderBound()
    {
        QFETCH(QSizeF, points);
        QFETCH(QString, zoom);
        // The shape's size in points becomes the size of all six pages.
        QVERIFY(m_run.start({{3, makePdf(6, points.width(), points.height())}}));
        outsized::checkDocumentMode(zoom);
    }

    void escapeClosesTheFindPanel_data()
    {
        QTest::addColumn<bool>("fromFindText"); // else from the pages
        QTest::newRow("the find text") << true;
        QTest::newRow("the pages") << false;
    }
    void escapeClosesTheFindPanel()
    {
        QFETCH(bool, fromFindText);
        startReader();
        press("flip");
        press("findtext");
        QTest::keyClicks(mainWindow()->documentView()->findText(), QStringLiteral("Page 3"));
        QVERIFY(mainWindow()->documentView()->findPanelVisible());
        // The two widgets differ in type, so one is cast to their common base for the choice to
        // compile.
        QWidget *focus = fromFindText ? static_cast<QWidget *>(mainWindow()->documentView()->findText()) : pages();
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Escape);
        QVERIFY(!mainWindow()->documentView()->findPanelVisible());
        // Escape closes the panel alone; the reader stays in document mode.
        QVERIFY(inDocumentMode());
        // It opens again with its text.
        press("findtext");
        QVERIFY(mainWindow()->documentView()->findPanelVisible());
        QCOMPARE(mainWindow()->documentView()->findText()->text(), QStringLiteral("Page 3"));
    }
};

// The class with Q_OBJECT is declared in this source file, so moc's output is included after it;
// the test does not link without it.
TONQUIL_TEST_MAIN(TestDocumentMode)
#include "tst_documentmode.moc"
