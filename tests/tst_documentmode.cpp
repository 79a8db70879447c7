// Document mode in the real main window: the way in and out, zoom, find, its page box and counter.
#include "app/messagebox.h"
#include "app/startup.h"
#include "controls/transparentbutton.h"
#include "flipbook/documentview.h"
#include "flipbook/pdfdocument.h"
#include "flipbook/spreadmodel.h"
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
        MainForm->IraPagina(spread);
        QTRY_VERIFY_WITH_TIMEOUT(!MainForm->anima, 10000);
        QCOMPARE(MainForm->Fcurpage, spread);
    }

    static PageColumnView *pages() { return MainForm->pdfView->view(); }

    // The reading line, which decides the view's current page, lies on the page.
    static bool readingLineOnPage(int page)
    {
        const QRect rect = pages()->columnLayout().pages.value(page);
        const int line = pages()->verticalScrollBar()->value() + tonquil::readingLineOffset(pages()->viewport()->height());
        return line >= rect.top() && line <= rect.bottom();
    }

    static bool inDocumentMode()
    {
        return MainForm->pdfView->isVisible() && MainForm->memo1->isHidden() && MainForm->pflip->isHidden()
               && !MainForm->pdoc->isHidden();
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
            MainForm->zhorClick();
        else
            MainForm->flipClick();
        QVERIFY(inDocumentMode());
        QCOMPARE(MainForm->pdf1->currentPageIndex(), page);
        QCOMPARE(MainForm->pdfView->view()->pageNavigator()->currentPage(), page);
        QCOMPARE(MainForm->pdfView->zoomMode(), zoom);
        QCOMPARE(MainForm->Edit2->text(), docCounterText(page, MainForm->lastpag));
        QVERIFY(!MainForm->iprev->isVisible());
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
        MainForm->flipClick();
        MainForm->Edit2KeyDown(QString::number(page));
        QCOMPARE(MainForm->pdf1->currentPageIndex(), page == 0 ? 1 : page); // the box goes to 1 for 0
        MainForm->pdf1->setCurrentPageIndex(page);
        MainForm->flipClick();
        QVERIFY(!MainForm->pdfView->isVisible());
        QVERIFY(MainForm->memo1->isVisible() && MainForm->pflip->isVisible() && MainForm->pdoc->isHidden());
        QVERIFY(!MainForm->anima); // no turn, no sound
        QCOMPARE(MainForm->Fcurpage, spread);
        const int half = MainForm->memo1->width() / 2;
        if (centred == u"right") {
            QCOMPARE(MainForm->memo2->x(), half);
        } else if (centred == u"left") {
            QCOMPARE(MainForm->memo1->x(), half);
        } else {
            QCOMPARE(MainForm->memo1->x(), 0);
            QCOMPARE(MainForm->memo2->x(), MainForm->memo1->width());
        }
    }

    void zoomFromTheWholePageBecomesFreeZoom()
    {
        startReader();
        MainForm->flipClick();
        const int fitted = MainForm->pdfView->zoomFactor();
        QVERIFY(fitted > 10 && fitted < 500);
        MainForm->idzoominClick();
        QCOMPARE(MainForm->pdfView->zoomMode(), ZoomMode::None);
        QCOMPARE(MainForm->pdfView->zoomFactor(), fitted + 20);
        MainForm->idzoomoutClick();
        MainForm->idzoomoutClick();
        QCOMPARE(MainForm->pdfView->zoomFactor(), fitted - 20);
        for (int i = 0; i < 40; ++i)
            MainForm->idzoomoutClick();
        QCOMPARE(MainForm->pdfView->zoomFactor(), 10); // the view's lower limit
        // The next entry fits a whole page again.
        MainForm->flipClick();
        MainForm->flipClick();
        QCOMPARE(MainForm->pdfView->zoomMode(), ZoomMode::Pages);
    }

    void findFindsWordsAndTheFindPanelClosesWithTheMode()
    {
        startReader();
        MainForm->flipClick();
        MainForm->findtextClick();
        QVERIFY(MainForm->pdfView->findPanelVisible());
        // Enter goes to the hit at once, before the background count has read that far.
        QTest::keyClicks(MainForm->pdfView->findText(), QStringLiteral("Page 37"));
        QTest::keyClick(MainForm->pdfView->findText(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(MainForm->pdf1->currentPageIndex(), 37, 5000);
        QCOMPARE(MainForm->Edit2->text(), docCounterText(37, MainForm->lastpag));
        QTRY_COMPARE_WITH_TIMEOUT(MainForm->pdfView->findCount()->text(), QStringLiteral("1 of 1"), 15000);

        MainForm->flipClick();
        QCOMPARE(MainForm->Fcurpage, 36);
        MainForm->flipClick();
        QVERIFY(!MainForm->pdfView->findPanelVisible());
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
        MainForm->flipClick();
        MainForm->Edit2KeyDown(QString::number(from));
        MainForm->findtextClick();
        QTest::keyClicks(MainForm->pdfView->findText(), QStringLiteral("Page 3"));
        for (int i = 0; i < keys.size(); ++i) {
            if (keys[i] == u'n')
                MainForm->pdfView->findNext();
            else
                MainForm->pdfView->findPrevious();
            QTRY_COMPARE_WITH_TIMEOUT(MainForm->pdf1->currentPageIndex(), pages[i], 5000);
        }
    }

    void findWithoutHitsLeavesThePageAlone()
    {
        startReader();
        MainForm->flipClick();
        MainForm->Edit2KeyDown(QStringLiteral("12"));
        MainForm->findtextClick();
        QTest::keyClicks(MainForm->pdfView->findText(), QStringLiteral("turntable"));
        MainForm->pdfView->findNext();
        QTRY_COMPARE_WITH_TIMEOUT(MainForm->pdfView->findCount()->text(), QStringLiteral("0 hits"), 15000);
        QTest::qWait(200);
        QCOMPARE(MainForm->pdf1->currentPageIndex(), 12);
    }

    void navigationMovesThroughThePagesTheFlipBookShows()
    {
        startReader();
        MainForm->flipClick();
        MainForm->lastClick();
        QCOMPARE(MainForm->pdf1->currentPageIndex(), 58); // page count − 3
        MainForm->nextClick();
        QCOMPARE(MainForm->pdf1->currentPageIndex(), 58);
        MainForm->priorClick();
        QCOMPARE(MainForm->pdf1->currentPageIndex(), 57);
        MainForm->firstClick();
        QCOMPARE(MainForm->pdf1->currentPageIndex(), 1);
        MainForm->priorClick();
        QCOMPARE(MainForm->pdf1->currentPageIndex(), 1);
        QTest::keyClick(MainForm->Edit2, Qt::Key_Right); // the arrow keys move pages here too
        QCOMPARE(MainForm->pdf1->currentPageIndex(), 2);

        QTest::mouseClick(MainForm->Edit2, Qt::LeftButton);
        QTest::keyClick(MainForm->Edit2, Qt::Key_Return); // emptied box: page 1
        QCOMPARE(MainForm->pdf1->currentPageIndex(), 1);
        QCOMPARE(MainForm->Edit2->text(), docCounterText(1, MainForm->lastpag));
        QTest::mouseClick(MainForm->Edit2, Qt::LeftButton);
        QTest::keyClicks(MainForm->Edit2, QStringLiteral("500"));
        QTest::keyClick(MainForm->Edit2, Qt::Key_Return);
        QCOMPARE(MainForm->pdf1->currentPageIndex(), 60);
        QCOMPARE(MainForm->Fcurpage, 60);
    }

    void aLanguageChangeInDocumentModeShowsTheOtherBook()
    {
        QVERIFY(m_run.start({{1, makePdf(9)}, {3, makePdf(61)}}));
        MainForm->flipClick();
        MainForm->Edit2KeyDown(QStringLiteral("40"));
        MainForm->libro->setCurrentIndex(1);
        MainForm->libroChange();
        QCOMPARE(MainForm->lastpag, 8);
        QVERIFY(MainForm->pdfView->isVisible());
        QCOMPARE(MainForm->pdfView->view()->document()->pageCount(), 9);
        QVERIFY(MainForm->pdf1->currentPageIndex() <= 8);
        MainForm->flipClick();
        QVERIFY(MainForm->Fcurpage <= 6);
        QVERIFY(!MainForm->bmp2.isNull());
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
            for (auto *b : MainForm->Layoutvirz->findChildren<TransparentButton *>())
                shown += b->isVisible();
            return shown;
        };
        QVERIFY(shownLinks() > 0);
        MainForm->flipClick();
        QCOMPARE(shownLinks(), 0);
        MainForm->resize(MainForm->width() + 173, MainForm->height() + 91);
        QCoreApplication::processEvents();
        QCOMPARE(shownLinks(), 0);
        MainForm->libro->setCurrentIndex(1);
        MainForm->libroChange();
        QCOMPARE(shownLinks(), 0);
        MainForm->flipClick();
        QVERIFY(shownLinks() > 0);
    }

    // The column's layout has the engine parse every page; back in the flip book a fresh engine
    // on the same book leaves that behind, and document mode takes the fresh one up again.
    void leavingDocumentModeStartsAFreshEngine()
    {
        startReader();
        goToSpread(10);
        MainForm->flipClick();
        QPointer<QPdfDocument> laidOut = MainForm->pdf1->engine();
        QCOMPARE(pages()->document(), laidOut.data());
        const QIODevice *book = MainForm->pdf1->device();

        MainForm->Edit2KeyDown(QStringLiteral("30"));
        MainForm->flipClick();
        QVERIFY(laidOut.isNull());
        QVERIFY(MainForm->pdf1->engine());
        QCOMPARE(MainForm->pdf1->device(), book);
        QVERIFY(!pages()->document());
        QCOMPARE(MainForm->Fcurpage, 30);
        QCOMPARE(MainForm->pdf1->pageCount(), 61);
        MainForm->nextClick(); // the flip book renders from the fresh engine
        QTRY_VERIFY_WITH_TIMEOUT(!MainForm->anima, 10000);
        QCOMPARE(MainForm->Fcurpage, 32);
        QVERIFY(!MainForm->bmp1.isNull() && !MainForm->bmp2.isNull());

        MainForm->flipClick();
        QCOMPARE(pages()->document(), MainForm->pdf1->engine());
        QCOMPARE(MainForm->pdf1->currentPageIndex(), 33);
        QCOMPARE(pages()->pageNavigator()->currentPage(), 33);
    }

    // A window going away is no way back to the flip book: no fresh engine for nothing.
    void hidingTheWindowKeepsTheEngine()
    {
        startReader();
        MainForm->flipClick();
        QPointer<QPdfDocument> laidOut = MainForm->pdf1->engine();
        MainForm->hide();
        QVERIFY(laidOut);
        QCOMPARE(MainForm->pdf1->engine(), laidOut.data());
    }

    void scrollingRewritesTheCounter()
    {
        startReader();
        MainForm->flipClick();
        QScrollBar *bar = MainForm->pdfView->view()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QTRY_COMPARE(MainForm->pdf1->currentPageIndex(), 60);
        QCOMPARE(MainForm->Edit2->text(), docCounterText(60, MainForm->lastpag));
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
            MainForm->zhorClick();
        else
            MainForm->flipClick();
        MainForm->Edit2KeyDown(QStringLiteral("100"));
        QScrollBar *bar = pages()->verticalScrollBar();
        bar->setValue(bar->value() + 37); // into the page, not at its top
        const tonquil::ReadingSpot start = pages()->readingSpot();
        QCOMPARE(start.page, 100);
        QVERIFY(readingLineOnPage(100));

        for (const QChar step : steps) {
            switch (step.unicode()) {
            case 'i': MainForm->idzoominClick(); break;
            case 'o': MainForm->idzoomoutClick(); break;
            case 'w': MainForm->pdfView->setZoomMode(ZoomMode::PageWidth); break;
            case 'p': MainForm->pdfView->setZoomMode(ZoomMode::Pages); break;
            case 'f': MainForm->pdfView->setZoomMode(ZoomMode::None); break;
            case 'n': MainForm->pdfView->resize(MainForm->pdfView->size() - QSize(150, 40)); break;
            }
            QApplication::processEvents(); // the scroll bars come and go, resizing the viewport
            const QByteArray where = "after " + QByteArray(1, char(step.unicode()));
            QVERIFY2(readingLineOnPage(100), where.constData());
            QCOMPARE(pages()->pageNavigator()->currentPage(), 100);
            QCOMPARE(MainForm->pdf1->currentPageIndex(), 100);
            QCOMPARE(MainForm->Edit2->text(), docCounterText(100, MainForm->lastpag));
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
        MainForm->flipClick();
        MainForm->Edit2KeyDown(QStringLiteral("30"));
        MainForm->pdfView->setZoomMode(ZoomMode::None);
        MainForm->pdfView->setZoomFactor(400);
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
        MainForm->flipClick();
        MainForm->Edit2KeyDown(QStringLiteral("20"));
        QWidget *area = pages()->viewport();
        const QPointF at = area->rect().center();
        QWheelEvent down(at, area->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(area, &down);
        QCOMPARE(MainForm->pdf1->currentPageIndex(), 21);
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
        MainForm->flipClick();
        MainForm->findtextClick();
        QTest::keyClicks(MainForm->pdfView->findText(), QStringLiteral("Page 3"));
        QVERIFY(MainForm->pdfView->findPanelVisible());
        QWidget *focus = fromFindText ? static_cast<QWidget *>(MainForm->pdfView->findText()) : pages();
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Escape);
        QVERIFY(!MainForm->pdfView->findPanelVisible());
        QVERIFY(inDocumentMode());
        // It opens again with its text.
        MainForm->findtextClick();
        QVERIFY(MainForm->pdfView->findPanelVisible());
        QCOMPARE(MainForm->pdfView->findText()->text(), QStringLiteral("Page 3"));
    }
};

TONQUIL_TEST_MAIN(TestDocumentMode)
#include "tst_documentmode.moc"
