// Find in the flip book: the steps turn the book to the spread of each hit, from either side of
// the hits and round the ends; the hits are marked on the pages at rest and never on a turning
// leaf; the strip shows the spreads that hold hits, and a click there goes to one; the hit
// stood on stays current in document mode.
#include "testsupport.h"

#include "book/bookshape.h"
#include "document/documentview.h"
#include "find/findbar.h"
#include "find/hitstrip.h"
#include "find/hitticks.h"
#include "flipbook/flipbookview.h"
#include "flipbook/pageturn.h"
#include "mainwindow/mainwindow.h"
#include "pdf/pdfdocument.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace testsupport;
using tonquil::FlipBookView;

class TestFlipFind : public QObject
{
    Q_OBJECT
    ReaderRun m_run;

    static FlipBookView *book() { return mainWindow()->flipBook(); }

    // 61 pages, each saying "Page N": "Page 3" stands on pages 3 and 30 to 39.
    void startAt(int spread)
    {
        QVERIFY(m_run.start({{3, makePdf(61)}}));
        QTRY_VERIFY_WITH_TIMEOUT(book()->picturesSettled(), 10000);
        if (spread) {
            book()->goToPage(spread);
            QTRY_VERIFY_WITH_TIMEOUT(book()->picturesSettled(), 10000);
        }
        book()->showFind();
        QVERIFY(book()->findShown());
        QVERIFY(book()->pagesShown());
        QTest::keyClicks(book()->findBar()->text(), QStringLiteral("Page 3"));
    }

    static bool counted() { return book()->findBar()->count()->text() == QStringLiteral("11 hits"); }

private Q_SLOTS:
    void initTestCase() { prepareReaderTests(); }
    void cleanup() { m_run.stop(); }

    void stepsTurnToTheSpreadOfEachHit_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("keys"); // n: next (Enter), p: previous (Shift+Enter)
        QTest::addColumn<QList<int>>("pages");
        QTest::newRow("forward from a spread before the hits") << 10 << "nnn" << QList<int>{30, 31, 32};
        QTest::newRow("from a spread that holds one") << 32 << "np" << QList<int>{32, 31};
        QTest::newRow("back from a spread after the hits") << 50 << "pp" << QList<int>{39, 38};
        QTest::newRow("wraps at the end") << 38 << "nnn" << QList<int>{38, 39, 3};
        QTest::newRow("wraps at the start, going back") << 2 << "pp" << QList<int>{3, 39};
    }
    void stepsTurnToTheSpreadOfEachHit()
    {
        QFETCH(int, from);
        QFETCH(QString, keys);
        QFETCH(QList<int>, pages);
        startAt(from);
        for (int i = 0; i < keys.size(); ++i) {
            QTest::keyClick(book()->findBar()->text(), Qt::Key_Return,
                            keys[i] == u'p' ? Qt::ShiftModifier : Qt::NoModifier);
            QTRY_COMPARE_WITH_TIMEOUT(book()->currentSpread(), pages[i] / 2 * 2, 10000);
            QTRY_VERIFY_WITH_TIMEOUT(book()->picturesSettled(), 10000);
            // The hit stood on is marked more strongly, over its word on the right surface.
            QList<QRectF> current;
            QTRY_VERIFY_WITH_TIMEOUT(!book()->hitMarks(pages[i], &current).isEmpty(), 10000);
            QVERIFY(!current.isEmpty());
            const QRectF surface(QPointF(0, 0), (pages[i] % 2 ? book()->rightSurface() : book()->leftSurface())->size());
            for (const QRectF &mark : current)
                QVERIFY(surface.contains(mark));
        }
        // The count numbers the hit stood on once the book is read.
        QTRY_VERIFY_WITH_TIMEOUT(book()->findBar()->count()->text().endsWith(QStringLiteral(" of 11")), 10000);
    }

    // The blank half of the first spread shows no page, and no marks of the page it leaves out.
    void noMarksOnTheBlankHalf()
    {
        QVERIFY(m_run.start({{3, makePdf(61)}}));
        QTRY_VERIFY_WITH_TIMEOUT(book()->picturesSettled(), 10000);
        QCOMPARE(book()->currentSpread(), 0);
        book()->showFind();
        QTest::keyClicks(book()->findBar()->text(), QStringLiteral("Page"));
        QTRY_VERIFY_WITH_TIMEOUT(!book()->hitMarks(1).isEmpty(), 10000);
        QTest::qWait(200);
        QVERIFY(book()->hitMarks(0).isEmpty());
    }

    void marksStayOffATurningLeafAndGoWithTheFind()
    {
        startAt(30);
        QTRY_VERIFY_WITH_TIMEOUT(!book()->hitMarks(30).isEmpty() && !book()->hitMarks(31).isEmpty(), 10000);
        // The marks sit where the words are: "Page 30" near the page's top left, as the engine
        // placed it, scaled to the picture.
        const QRectF mark = book()->hitMarks(30).first();
        const QSize surface = book()->leftSurface()->size();
        QVERIFY2(mark.left() < surface.width() / 3.0 && mark.top() < surface.height() / 4.0,
                 qPrintable(QStringLiteral("%1,%2").arg(mark.left()).arg(mark.top())));
        book()->next();
        QVERIFY(book()->turn()->running());
        QVERIFY(book()->hitMarks(32).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(book()->picturesSettled(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!book()->hitMarks(32).isEmpty(), 10000);
        // Escape closes the find, and the marks go with it.
        book()->findBar()->text()->setFocus();
        QTest::keyClick(book()->findBar()->text(), Qt::Key_Escape);
        QVERIFY(!book()->findShown());
        QVERIFY(book()->hitMarks(32).isEmpty());
        QVERIFY(book()->hasFocus());
    }

    void theStripShowsTheSpreadsWithHitsAndGoesThere()
    {
        startAt(0);
        QTRY_VERIFY_WITH_TIMEOUT(counted(), 10000);
        tonquil::HitStrip *strip = book()->hitStrip();
        QVERIFY(strip->isVisible());
        QCOMPARE(strip->units(), 30); // spreads 0 to 58
        QList<int> marked;
        for (int unit = 0; unit < strip->units(); ++unit) {
            if (strip->marked(unit))
                marked.append(unit);
        }
        QCOMPARE(marked, (QList<int>{1, 15, 16, 17, 18, 19}));
        // A click beside the tick of spread 36 goes there, its first hit stood on.
        const int x = tonquil::tickColumn(18, strip->units(), strip->width()) + 1;
        QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(x, strip->height() / 2));
        QTRY_COMPARE_WITH_TIMEOUT(book()->currentSpread(), 36, 10000);
        QList<QRectF> current;
        QTRY_VERIFY_WITH_TIMEOUT(!book()->hitMarks(36, &current).isEmpty() && !current.isEmpty(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(book()->findBar()->count()->text(), QStringLiteral("8 of 11"), 10000);
        // A new word drops the ticks.
        book()->findBar()->text()->setText(QStringLiteral("nowhere to be found"));
        QTRY_COMPARE_WITH_TIMEOUT(book()->findBar()->count()->text(), QStringLiteral("0 hits"), 10000);
        for (int unit = 0; unit < strip->units(); ++unit)
            QVERIFY(!strip->marked(unit));
    }

    // The other language's book is another book: its hits are counted afresh, the word kept,
    // and the Spanish interface speaks of them in Spanish.
    void anotherBookIsCountedAfresh()
    {
        QVERIFY(m_run.start({{1, makePdf(9)}, {3, makePdf(61)}}));
        QTRY_VERIFY_WITH_TIMEOUT(book()->picturesSettled(), 10000);
        book()->showFind();
        QTest::keyClicks(book()->findBar()->text(), QStringLiteral("Page 3"));
        QTRY_VERIFY_WITH_TIMEOUT(counted(), 10000);
        QTest::keyClick(book()->findBar()->text(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(book()->currentSpread(), 2, 10000);
        chooseLanguage(1);
        QTRY_VERIFY_WITH_TIMEOUT(book()->picturesSettled(), 10000);
        QVERIFY(book()->findShown());
        QCOMPARE(book()->findBar()->text()->text(), QStringLiteral("Page 3"));
        // Pages 3 of the nine: one hit, on spread 2 of the new book.
        QTRY_COMPARE_WITH_TIMEOUT(book()->findBar()->count()->text(), QStringLiteral("1 resultado"), 10000);
        QCOMPARE(book()->hitStrip()->units(), tonquil::lastSpread(8) / 2 + 1);
        QVERIFY(book()->hitStrip()->marked(1));
        QTest::keyClick(book()->findBar()->text(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(book()->findBar()->count()->text(), QStringLiteral("1 de 1"), 10000);
        QCOMPARE(book()->currentSpread(), 2);
    }

    // The find in the flip book and in document mode is one: the word, the count and the hit.
    void theHitStaysCurrentAcrossModes()
    {
        startAt(10);
        QTest::keyClick(book()->findBar()->text(), Qt::Key_Return);
        QTest::keyClick(book()->findBar()->text(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(book()->currentSpread(), 30, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(book()->findBar()->count()->text(), QStringLiteral("3 of 11"), 10000);
        press("flip");
        tonquil::DocumentView *view = mainWindow()->documentView();
        QVERIFY(view->findPanelVisible());
        QCOMPARE(view->findText()->text(), QStringLiteral("Page 3"));
        QCOMPARE(view->findCount()->text(), QStringLiteral("3 of 11"));
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->document()->currentPageIndex(), 31, 10000);
        // On from that hit in document mode, and back to the flip book on the next one's spread.
        view->findNext();
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->document()->currentPageIndex(), 32, 10000);
        press("iflip");
        QVERIFY(book()->findShown());
        QCOMPARE(book()->currentSpread(), 32);
        QCOMPARE(book()->findBar()->count()->text(), QStringLiteral("4 of 11"));
    }
};

TONQUIL_TEST_MAIN(TestFlipFind)
#include "tst_flipfind.moc"
