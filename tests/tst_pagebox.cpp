// The bars' page boxes in the real window: counters shown whole, typing, Escape and leaving the box.
#include "controls/pagebox.h"
#include "flipbook/spreadmodel.h"
#include "flipbook/pageturn.h"
#include "mainwindow/mainwindow.h"
#include "controls/imageswitch.h"
#include "controls/bitmapbutton.h"
#include "flipbook/flipbookview.h"
#include "flipbook/turnsound.h"
#include "mainwindow/bottombar.h"
#include "mainwindow/buttonbar.h"
#include "mainwindow/headerbar.h"
#include "testsupport.h"

#include <QApplication>
#include <QFontInfo>
#include <QTest>

using namespace tonquil;

using namespace testsupport;

// One reader run, started in initTestCase(), serves all the rows here. A test that depends on the
// current page therefore goes to it first instead of counting on where an earlier row left the
// book.
class TestPageBox : public QObject
{
    Q_OBJECT
    ReaderRun m_run;

private Q_SLOTS:
    void initTestCase()
    {
        prepareReaderTests();
        QVERIFY(m_run.start({{3, makePdf(243)}}));
    }

    void countersShowWhole_data()
    {
        QTest::addColumn<int>("lastIndex");
        QTest::addColumn<bool>("fullSize"); // shown in the bar's own font size
        // The index counts from zero: 242 is the last page of a book of 243, the length of the
        // book opened above.
        QTest::newRow("the course book") << 242 << true;
        QTest::newRow("odd lastIndex") << 241 << true;
        QTest::newRow("a reference manual") << 2414 << false;
        QTest::newRow("99,999 pages") << 99998 << false;
        QTest::newRow("100,000 pages") << 99999 << false;
        QTest::newRow("a tiny book") << 2 << true;
    }
    void countersShowWhole()
    {
        QFETCH(int, lastIndex);
        QFETCH(bool, fullSize);
        for (PageBox *box : {mainWindow()->bottomBar()->flipBar()->pageBox(), mainWindow()->bottomBar()->documentBar()->pageBox()}) {
            // The texts are tried on the box directly, so counters for 100,000 pages need no book
            // of that length.
            for (const QString &text : widestCounters(lastIndex)) {
                const QString overflow = counterOverflow(box, text);
                QVERIFY2(overflow.isEmpty(), qPrintable(box->objectName() + QStringLiteral(": ") + overflow));
                // Rows with false only require that the text fits. QFontInfo gives the pixel size
                // really used, while QFont::pixelSize() is -1 for a font set in points.
                if (fullSize)
                    QCOMPARE(QFontInfo(box->font()).pixelSize(), QFontInfo(mainWindow()->font()).pixelSize());
            }
        }
    }

    void typedNumberNeedsEnter_data()
    {
        QTest::addColumn<bool>("escape"); // else the box loses the focus
        QTest::newRow("Escape") << true;
        QTest::newRow("a click elsewhere") << false;
    }
    void typedNumberNeedsEnter()
    {
        QFETCH(bool, escape);
        mainWindow()->flipBook()->goToPage(10);
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow()->flipBook()->picturesSettled(), 10000);
        const QString counter = tonquil::flipCounterText(10, mainWindow()->flipBook()->lastPage());
        QCOMPARE(mainWindow()->bottomBar()->flipBar()->pageBox()->text(), counter);

        // Qt gives keyboard focus only within the active window; without it the box might get
        // neither the typed keys nor the loss of focus tested below.
        mainWindow()->activateWindow();
        QTest::mouseClick(mainWindow()->bottomBar()->flipBar()->pageBox(), Qt::LeftButton);
        QCOMPARE(mainWindow()->bottomBar()->flipBar()->pageBox()->text(), QString()); // emptied for typing
        QTest::keyClicks(mainWindow()->bottomBar()->flipBar()->pageBox(), QStringLiteral("57"));
        // Both ways of leaving have to drop the typed 57 and put the counter back. The checks
        // follow at once, without waiting, so the text must be restored within the key press or
        // the focus change itself.
        if (escape)
            QTest::keyClick(mainWindow()->bottomBar()->flipBar()->pageBox(), Qt::Key_Escape);
        else
            mainWindow()->flipBook()->setFocus();
        QCOMPARE(mainWindow()->bottomBar()->flipBar()->pageBox()->text(), counter);
        // The spread is compared as well as the text, since a box that showed the old counter
        // could still have sent the book elsewhere.
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 10); // nothing moved

        // Enter still goes where the number says.
        QTest::mouseClick(mainWindow()->bottomBar()->flipBar()->pageBox(), Qt::LeftButton);
        QTest::keyClicks(mainWindow()->bottomBar()->flipBar()->pageBox(), QStringLiteral("57"));
        // Unlike Escape or a loss of focus, Return commits the number, so this time the book has
        // to be given time to turn and settle.
        QTest::keyClick(mainWindow()->bottomBar()->flipBar()->pageBox(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow()->flipBook()->picturesSettled(), 10000);
        // The typed number counts from one and the spread from zero, so 57 leads to 56.
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 56);
        QCOMPARE(mainWindow()->bottomBar()->flipBar()->pageBox()->text(), tonquil::flipCounterText(56, mainWindow()->flipBook()->lastPage()));
    }
};

TONQUIL_TEST_MAIN(TestPageBox)
#include "tst_pagebox.moc"
