// The bars' page boxes in the real window: counters shown whole, typing, Escape and leaving the box.
#include "flipbook/pagebox.h"
#include "flipbook/spreadmodel.h"
#include "flipbook/pageturn.h"
#include "mainwindow/mainform.h"
#include "testsupport.h"

#include <QApplication>
#include <QFontInfo>
#include <QTest>

using namespace testsupport;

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
        QTest::addColumn<int>("lastpag");
        QTest::addColumn<bool>("fullSize"); // shown in the bar's own font size
        QTest::newRow("the course book") << 242 << true;
        QTest::newRow("odd lastpag") << 241 << true;
        QTest::newRow("a reference manual") << 2414 << false;
        QTest::newRow("99,999 pages") << 99998 << false;
        QTest::newRow("100,000 pages") << 99999 << false;
        QTest::newRow("a tiny book") << 2 << true;
    }
    void countersShowWhole()
    {
        QFETCH(int, lastpag);
        QFETCH(bool, fullSize);
        for (PageBox *box : {mainWindow()->flipPageBox, mainWindow()->documentPageBox}) {
            for (const QString &text : widestCounters(lastpag)) {
                const QString overflow = counterOverflow(box, text);
                QVERIFY2(overflow.isEmpty(), qPrintable(box->objectName() + QStringLiteral(": ") + overflow));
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
        mainWindow()->jumpToPage(10);
        QTRY_VERIFY_WITH_TIMEOUT(!mainWindow()->turn()->running(), 10000);
        const QString counter = tonquil::flipCounterText(10, mainWindow()->lastPage());
        QCOMPARE(mainWindow()->flipPageBox->text(), counter);

        mainWindow()->activateWindow();
        QTest::mouseClick(mainWindow()->flipPageBox, Qt::LeftButton);
        QCOMPARE(mainWindow()->flipPageBox->text(), QString()); // emptied for typing
        QTest::keyClicks(mainWindow()->flipPageBox, QStringLiteral("57"));
        if (escape)
            QTest::keyClick(mainWindow()->flipPageBox, Qt::Key_Escape);
        else
            mainWindow()->fondo->setFocus();
        QCOMPARE(mainWindow()->flipPageBox->text(), counter);
        QCOMPARE(mainWindow()->currentSpread(), 10); // nothing moved

        // Enter still goes where the number says.
        QTest::mouseClick(mainWindow()->flipPageBox, Qt::LeftButton);
        QTest::keyClicks(mainWindow()->flipPageBox, QStringLiteral("57"));
        QTest::keyClick(mainWindow()->flipPageBox, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!mainWindow()->turn()->running(), 10000);
        QCOMPARE(mainWindow()->currentSpread(), 56);
        QCOMPARE(mainWindow()->flipPageBox->text(), tonquil::flipCounterText(56, mainWindow()->lastPage()));
    }
};

TONQUIL_TEST_MAIN(TestPageBox)
#include "tst_pagebox.moc"
