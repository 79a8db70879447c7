// Document mode in the real main window: the way in and out, zoom, find, its page box and counter.
#include "app/messagebox.h"
#include "app/startup.h"
#include "controls/transparentbutton.h"
#include "flipbook/documentview.h"
#include "flipbook/pdfdocument.h"
#include "flipbook/spreadmodel.h"
#include "flipbook/pageturn.h"
#include "mainwindow/mainform.h"
#include "outsizedbooks.h"
#include "testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QPdfDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

using namespace testsupport;
using tonquil::docCounterText;
using tonquil::PageColumnView;
using tonquil::ZoomMode;

class TestDocumentMode : public QObject
{
    Q_OBJECT
    ReaderRun m_run;

    // 61 pages: the last spread is 58 and the last page 60.
    void startReader(int pages = 61)
    {
        QVERIFY(m_run.start({{3, makePdf(pages)}}));
    }

    static void goToSpread(int spread)
    {
        mainWindow()->jumpToPage(spread);
        QTRY_VERIFY_WITH_TIMEOUT(!mainWindow()->turn()->running(), 10000);
        QCOMPARE(mainWindow()->currentSpread(), spread);
    }

    static PageColumnView *pages() { return mainWindow()->documentView->view(); }

    // The reading line, which decides the view's current page, lies on the page.
    static bool readingLineOnPage(int page)
    {
        const QRect rect = pages()->columnLayout().pages.value(page);
        const int line = pages()->verticalScrollBar()->value() + tonquil::readingLineOffset(pages()->viewport()->height());
        return line >= rect.top() && line <= rect.bottom();
    }

    static bool inDocumentMode()
    {
        return mainWindow()->documentView->isVisible() && mainWindow()->leftPage->isHidden() && mainWindow()->pflip->isHidden()
               && !mainWindow()->pdoc->isHidden();
    }

private Q_SLOTS:
    void initTestCase()
    {
        prepareReaderTests();
    }

    void cleanup() { m_run.stop(); }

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
        if (spread)
            goToSpread(spread);
        if (fitWidth)
            mainWindow()->zhorClick();
        else
            mainWindow()->flipClick();
        QVERIFY(inDocumentMode());
        QCOMPARE(mainWindow()->pdf1->currentPageIndex(), page);
        QCOMPARE(mainWindow()->documentView->view()->pageNavigator()->currentPage(), page);
        QCOMPARE(mainWindow()->documentView->zoomMode(), zoom);
        QCOMPARE(mainWindow()->documentPageBox->text(), docCounterText(page, mainWindow()->lastPage()));
        QVERIFY(!mainWindow()->iprev->isVisible());
    }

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
        mainWindow()->flipClick();
        mainWindow()->documentPageBoxEntered(QString::number(page));
        QCOMPARE(mainWindow()->pdf1->currentPageIndex(), page == 0 ? 1 : page); // the box goes to 1 for 0
        mainWindow()->pdf1->setCurrentPageIndex(page);
        mainWindow()->flipClick();
        QVERIFY(!mainWindow()->documentView->isVisible());
        QVERIFY(mainWindow()->leftPage->isVisible() && mainWindow()->pflip->isVisible() && mainWindow()->pdoc->isHidden());
        QVERIFY(!mainWindow()->turn()->running()); // no turn, no sound
        QCOMPARE(mainWindow()->currentSpread(), spread);
        const int half = mainWindow()->leftPage->width() / 2;
        if (centred == u"right") {
            QCOMPARE(mainWindow()->rightPage->x(), half);
        } else if (centred == u"left") {
            QCOMPARE(mainWindow()->leftPage->x(), half);
        } else {
            QCOMPARE(mainWindow()->leftPage->x(), 0);
            QCOMPARE(mainWindow()->rightPage->x(), mainWindow()->leftPage->width());
        }
    }

    void zoomFromTheWholePageBecomesFreeZoom()
    {
        startReader();
        mainWindow()->flipClick();
        const int fitted = mainWindow()->documentView->zoomFactor();
        QVERIFY(fitted > 10 && fitted < 500);
        mainWindow()->idzoominClick();
        QCOMPARE(mainWindow()->documentView->zoomMode(), ZoomMode::None);
        QCOMPARE(mainWindow()->documentView->zoomFactor(), fitted + 20);
        mainWindow()->idzoomoutClick();
        mainWindow()->idzoomoutClick();
        QCOMPARE(mainWindow()->documentView->zoomFactor(), fitted - 20);
        for (int i = 0; i < 40; ++i)
            mainWindow()->idzoomoutClick();
        QCOMPARE(mainWindow()->documentView->zoomFactor(), 10); // the view's lower limit
        // The next entry fits a whole page again.
        mainWindow()->flipClick();
        mainWindow()->flipClick();
        QCOMPARE(mainWindow()->documentView->zoomMode(), ZoomMode::Pages);
    }

    void findFindsWordsAndTheFindPanelClosesWithTheMode()
    {
        startReader();
        mainWindow()->flipClick();
        mainWindow()->findtextClick();
        QVERIFY(mainWindow()->documentView->findPanelVisible());
        // Enter goes to the hit at once, before the background count has read that far.
        QTest::keyClicks(mainWindow()->documentView->findText(), QStringLiteral("Page 37"));
        QTest::keyClick(mainWindow()->documentView->findText(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->pdf1->currentPageIndex(), 37, 5000);
        QCOMPARE(mainWindow()->documentPageBox->text(), docCounterText(37, mainWindow()->lastPage()));
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->documentView->findCount()->text(), QStringLiteral("1 of 1"), 15000);

        mainWindow()->flipClick();
        QCOMPARE(mainWindow()->currentSpread(), 36);
        mainWindow()->flipClick();
        QVERIFY(!mainWindow()->documentView->findPanelVisible());
    }

    void findGoesOnFromThePageBeingRead_data()
    {
        // "Page 3" stands on pages 3 and 30 to 39 of the 61.
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("keys"); // n: next, p: previous
        QTest::addColumn<QList<int>>("pages");
        QTest::newRow("from a page with a hit") << 32 << "nnp" << QList<int>{32, 33, 32};
        QTest::newRow("forward to the next page with a hit") << 10 << "nn" << QList<int>{30, 31};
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
        mainWindow()->flipClick();
        mainWindow()->documentPageBoxEntered(QString::number(from));
        mainWindow()->findtextClick();
        QTest::keyClicks(mainWindow()->documentView->findText(), QStringLiteral("Page 3"));
        for (int i = 0; i < keys.size(); ++i) {
            if (keys[i] == u'n')
                mainWindow()->documentView->findNext();
            else
                mainWindow()->documentView->findPrevious();
            QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->pdf1->currentPageIndex(), pages[i], 5000);
        }
    }

    void findWithoutHitsLeavesThePageAlone()
    {
        startReader();
        mainWindow()->flipClick();
        mainWindow()->documentPageBoxEntered(QStringLiteral("12"));
        mainWindow()->findtextClick();
        QTest::keyClicks(mainWindow()->documentView->findText(), QStringLiteral("turntable"));
        mainWindow()->documentView->findNext();
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->documentView->findCount()->text(), QStringLiteral("0 hits"), 15000);
        QTest::qWait(200);
        QCOMPARE(mainWindow()->pdf1->currentPageIndex(), 12);
    }

    void navigationMovesThroughThePagesTheFlipBookShows()
    {
        startReader();
        mainWindow()->flipClick();
        mainWindow()->lastClick();
        QCOMPARE(mainWindow()->pdf1->currentPageIndex(), 58); // page count − 3
        mainWindow()->nextClick();
        QCOMPARE(mainWindow()->pdf1->currentPageIndex(), 58);
        mainWindow()->priorClick();
        QCOMPARE(mainWindow()->pdf1->currentPageIndex(), 57);
        mainWindow()->firstClick();
        QCOMPARE(mainWindow()->pdf1->currentPageIndex(), 1);
        mainWindow()->priorClick();
        QCOMPARE(mainWindow()->pdf1->currentPageIndex(), 1);
        QTest::keyClick(mainWindow()->documentPageBox, Qt::Key_Right); // the arrow keys move pages here too
        QCOMPARE(mainWindow()->pdf1->currentPageIndex(), 2);

        QTest::mouseClick(mainWindow()->documentPageBox, Qt::LeftButton);
        QTest::keyClick(mainWindow()->documentPageBox, Qt::Key_Return); // emptied box: page 1
        QCOMPARE(mainWindow()->pdf1->currentPageIndex(), 1);
        QCOMPARE(mainWindow()->documentPageBox->text(), docCounterText(1, mainWindow()->lastPage()));
        QTest::mouseClick(mainWindow()->documentPageBox, Qt::LeftButton);
        QTest::keyClicks(mainWindow()->documentPageBox, QStringLiteral("500"));
        QTest::keyClick(mainWindow()->documentPageBox, Qt::Key_Return);
        QCOMPARE(mainWindow()->pdf1->currentPageIndex(), 60);
        QCOMPARE(mainWindow()->currentSpread(), 60);
    }

    void aLanguageChangeInDocumentModeShowsTheOtherBook()
    {
        QVERIFY(m_run.start({{1, makePdf(9)}, {3, makePdf(61)}}));
        mainWindow()->flipClick();
        mainWindow()->documentPageBoxEntered(QStringLiteral("40"));
        // A search still counting holds the old book's engine when the new one comes.
        mainWindow()->findtextClick();
        QTest::keyClicks(mainWindow()->documentView->findText(), QStringLiteral("Page"));
        mainWindow()->libro->setCurrentIndex(1);
        mainWindow()->changeBook();
        QCOMPARE(mainWindow()->lastPage(), 8);
        QVERIFY(mainWindow()->documentView->isVisible());
        QCOMPARE(mainWindow()->documentView->view()->document()->pageCount(), 9);
        QVERIFY(mainWindow()->pdf1->currentPageIndex() <= 8);
        mainWindow()->flipClick();
        QVERIFY(mainWindow()->currentSpread() <= 6);
        QVERIFY(!mainWindow()->rightPicture().isNull());
    }

    // Resizing or changing the language reloads the spread underneath; its link areas must not
    // come up over the document view and take its clicks.
    void theFlipBooksLinksStayUnderTheDocumentView()
    {
        const QList<LinkFixture> links = {{3, 0, 100, 100, 500, 500, 5, {}}, {3, 1, 100, 100, 500, 500, 7, {}},
                                          {1, 0, 100, 100, 500, 500, 5, {}}, {1, 1, 100, 100, 500, 500, 7, {}}};
        QVERIFY(m_run.start({{1, makePdf(9)}, {3, makePdf(61)}}, links));
        const auto shownLinks = [] {
            int shown = 0;
            for (auto *b : mainWindow()->pageArea->findChildren<TransparentButton *>())
                shown += b->isVisible();
            return shown;
        };
        QVERIFY(shownLinks() > 0);
        mainWindow()->flipClick();
        QCOMPARE(shownLinks(), 0);
        mainWindow()->resize(mainWindow()->width() + 173, mainWindow()->height() + 91);
        QCoreApplication::processEvents();
        QCOMPARE(shownLinks(), 0);
        mainWindow()->libro->setCurrentIndex(1);
        mainWindow()->changeBook();
        QCOMPARE(shownLinks(), 0);
        mainWindow()->flipClick();
        QVERIFY(shownLinks() > 0);
    }

    // The column's layout has the engine parse every page; back in the flip book a fresh engine
    // on the same book leaves that behind, and document mode takes the fresh one up again.
    void leavingDocumentModeStartsAFreshEngine()
    {
        startReader();
        goToSpread(10);
        mainWindow()->flipClick();
        QPointer<QPdfDocument> laidOut = mainWindow()->pdf1->engine();
        QCOMPARE(pages()->document(), laidOut.data());
        const QIODevice *book = mainWindow()->pdf1->device();

        mainWindow()->documentPageBoxEntered(QStringLiteral("30"));
        mainWindow()->flipClick();
        QVERIFY(laidOut.isNull());
        QVERIFY(mainWindow()->pdf1->engine());
        QCOMPARE(mainWindow()->pdf1->device(), book);
        QVERIFY(!pages()->document());
        QCOMPARE(mainWindow()->currentSpread(), 30);
        QCOMPARE(mainWindow()->pdf1->pageCount(), 61);
        mainWindow()->nextClick(); // the flip book renders from the fresh engine
        QTRY_VERIFY_WITH_TIMEOUT(!mainWindow()->turn()->running(), 10000);
        QCOMPARE(mainWindow()->currentSpread(), 32);
        QVERIFY(!mainWindow()->leftPicture().isNull() && !mainWindow()->rightPicture().isNull());

        mainWindow()->flipClick();
        QCOMPARE(pages()->document(), mainWindow()->pdf1->engine());
        QCOMPARE(mainWindow()->pdf1->currentPageIndex(), 33);
        QCOMPARE(pages()->pageNavigator()->currentPage(), 33);
    }

    // A window going away is no way back to the flip book: no fresh engine for nothing.
    void hidingTheWindowKeepsTheEngine()
    {
        startReader();
        mainWindow()->flipClick();
        QPointer<QPdfDocument> laidOut = mainWindow()->pdf1->engine();
        mainWindow()->hide();
        QVERIFY(laidOut);
        QCOMPARE(mainWindow()->pdf1->engine(), laidOut.data());
    }

    void scrollingRewritesTheCounter()
    {
        startReader();
        mainWindow()->flipClick();
        QScrollBar *bar = mainWindow()->documentView->view()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QTRY_COMPARE(mainWindow()->pdf1->currentPageIndex(), 60);
        QCOMPARE(mainWindow()->documentPageBox->text(), docCounterText(60, mainWindow()->lastPage()));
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
        QVERIFY(m_run.start({{3, makePdf(150)}}));
        if (fitWidth)
            mainWindow()->zhorClick();
        else
            mainWindow()->flipClick();
        mainWindow()->documentPageBoxEntered(QStringLiteral("100"));
        QScrollBar *bar = pages()->verticalScrollBar();
        bar->setValue(bar->value() + 37); // into the page, not at its top
        const tonquil::ReadingSpot start = pages()->readingSpot();
        QCOMPARE(start.page, 100);
        QVERIFY(readingLineOnPage(100));

        for (const QChar step : steps) {
            switch (step.unicode()) {
            case 'i': mainWindow()->idzoominClick(); break;
            case 'o': mainWindow()->idzoomoutClick(); break;
            case 'w': mainWindow()->documentView->setZoomMode(ZoomMode::PageWidth); break;
            case 'p': mainWindow()->documentView->setZoomMode(ZoomMode::Pages); break;
            case 'f': mainWindow()->documentView->setZoomMode(ZoomMode::None); break;
            case 'n': mainWindow()->documentView->resize(mainWindow()->documentView->size() - QSize(150, 40)); break;
            }
            QApplication::processEvents(); // the scroll bars come and go, resizing the viewport
            const QByteArray where = "after " + QByteArray(1, char(step.unicode()));
            QVERIFY2(readingLineOnPage(100), where.constData());
            QCOMPARE(pages()->pageNavigator()->currentPage(), 100);
            QCOMPARE(mainWindow()->pdf1->currentPageIndex(), 100);
            QCOMPARE(mainWindow()->documentPageBox->text(), docCounterText(100, mainWindow()->lastPage()));
            // The same spot on the page, to a pixel.
            const int height = pages()->columnLayout().pages.value(100).height();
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
        mainWindow()->flipClick();
        mainWindow()->documentPageBoxEntered(QStringLiteral("30"));
        mainWindow()->documentView->setZoomMode(ZoomMode::None);
        mainWindow()->documentView->setZoomFactor(400);
        QApplication::processEvents();
        QScrollBar *across = pages()->horizontalScrollBar();
        QScrollBar *down = pages()->verticalScrollBar();
        QVERIFY(across->maximum() > 200);
        across->setValue(across->maximum() / 2);
        const QPoint from(across->value(), down->value());

        QWidget *area = pages()->viewport();
        const QPoint grip = area->rect().center();
        QCOMPARE(area->cursor().shape(), Qt::OpenHandCursor);
        QTest::mousePress(area, Qt::LeftButton, {}, grip);
        QCOMPARE(area->cursor().shape(), Qt::ClosedHandCursor);
        QTest::mouseMove(area, grip + drag / 2);
        QTest::mouseMove(area, grip + drag);
        QTest::mouseRelease(area, Qt::LeftButton, {}, grip + drag);
        // The pages follow the hand: the view scrolls the other way.
        QCOMPARE(QPoint(across->value(), down->value()), from - drag);
        QCOMPARE(area->cursor().shape(), Qt::OpenHandCursor);
        QTest::mouseMove(area, grip); // no button: no pan
        QCOMPARE(QPoint(across->value(), down->value()), from - drag);
    }

    void theWheelStillTurnsPagesOverThePages()
    {
        startReader();
        mainWindow()->flipClick();
        mainWindow()->documentPageBoxEntered(QStringLiteral("20"));
        QWidget *area = pages()->viewport();
        const QPointF at = area->rect().center();
        QWheelEvent down(at, area->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(area, &down);
        QCOMPARE(mainWindow()->pdf1->currentPageIndex(), 21);
    }

    void outsizedPagesStayWithinTheRenderBound_data()
    {
        QTest::addColumn<QSizeF>("points");
        QTest::addColumn<QString>("zoom");
        for (const outsized::Shape &shape : outsized::shapes()) {
            for (const char *zoom : {"whole page", "page width", "free zoom", "free zoom at 500%"})
                QTest::addRow("%s, %s", shape.name, zoom) << shape.points << QString::fromLatin1(zoom);
        }
    }
    void outsizedPagesStayWithinTheRenderBound()
    {
        QFETCH(QSizeF, points);
        QFETCH(QString, zoom);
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
        mainWindow()->flipClick();
        mainWindow()->findtextClick();
        QTest::keyClicks(mainWindow()->documentView->findText(), QStringLiteral("Page 3"));
        QVERIFY(mainWindow()->documentView->findPanelVisible());
        QWidget *focus = fromFindText ? static_cast<QWidget *>(mainWindow()->documentView->findText()) : pages();
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Escape);
        QVERIFY(!mainWindow()->documentView->findPanelVisible());
        QVERIFY(inDocumentMode());
        // It opens again with its text.
        mainWindow()->findtextClick();
        QVERIFY(mainWindow()->documentView->findPanelVisible());
        QCOMPARE(mainWindow()->documentView->findText()->text(), QStringLiteral("Page 3"));
    }
};

TONQUIL_TEST_MAIN(TestDocumentMode)
#include "tst_documentmode.moc"
