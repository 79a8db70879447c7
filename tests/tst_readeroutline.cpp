// The book's outline and the find keys in the reader's window: the panel opens from the
// bottom bar and with F9, its keys stay its own, and an entry goes to its page in the
// mode shown; Ctrl+F and F3 find from the flip book too.
#include "testsupport.h"

#include "document/documentview.h"
#include "find/findbar.h"
#include "flipbook/flipbookview.h"
#include "outline/outlinepanel.h"
#include "pdf/pdfdocument.h"
#include "mainwindow/bottombar.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace testsupport;

namespace {

QTreeView *outlineTree()
{
    return mainWindow()->outline()->findChild<QTreeView *>(QStringLiteral("outlineTree"));
}

void typeKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : mainWindow();
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

} // namespace

class TestReaderOutline : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareReaderTests(); }

    void outlineGoesToItsPagesInBothModes()
    {
        const QList<OutlineFixture> outline = {{0, QStringLiteral("Start"), 1},
                                               {0, QStringLiteral("Middle"), 6},
                                               {1, QStringLiteral("Deep"), 7},
                                               {0, QStringLiteral("End"), 9}};
        ReaderRun run;
        QVERIFY(run.start({{3, pdfWithOutline(12, outline)}}));
        QTRY_VERIFY(mainWindow()->flipBook()->picturesSettled());
        mainWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        QToolButton *contents = mainWindow()->bottomBar()->contentsButton();
        QTRY_VERIFY(contents->isVisible());
        QVERIFY(!mainWindow()->outline()->isVisible());

        contents->click();
        QVERIFY(mainWindow()->outline()->isVisible());
        QTRY_VERIFY(mainWindow()->outline()->isAncestorOf(QApplication::focusWidget()));
        // The arrows walk the entries and turn no page.
        typeKey(Qt::Key_Home);
        typeKey(Qt::Key_Down);
        QCOMPARE(outlineTree()->currentIndex().data().toString(), QStringLiteral("Middle"));
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 0);
        typeKey(Qt::Key_Return);
        QTRY_COMPARE(mainWindow()->flipBook()->currentSpread(), 6);

        // In document mode an entry goes to its page there.
        press("doc");
        QVERIFY(!mainWindow()->flipBook()->pagesShown());
        outlineTree()->setFocus(); // the entry's page took the keys: back to the outline, as a click does
        typeKey(Qt::Key_End);
        QCOMPARE(outlineTree()->currentIndex().data().toString(), QStringLiteral("End"));
        typeKey(Qt::Key_Return);
        QTRY_COMPARE(mainWindow()->document()->currentPageIndex(), 9);

        typeKey(Qt::Key_F9);
        QVERIFY(!mainWindow()->outline()->isVisible());
        typeKey(Qt::Key_F9);
        QVERIFY(mainWindow()->outline()->isVisible());
        typeKey(Qt::Key_Escape);
        QVERIFY(!mainWindow()->outline()->isVisible());
    }

    void bookWithoutOutlineOffersNone()
    {
        ReaderRun run;
        QVERIFY(run.start({{3, makePdf(12)}}));
        QTRY_VERIFY(mainWindow()->flipBook()->picturesSettled());
        QVERIFY(!mainWindow()->bottomBar()->contentsButton()->isVisible());
        typeKey(Qt::Key_F9);
        QVERIFY(!mainWindow()->outline()->isVisible());
    }

    void closingWhileTheOutlineIsReadIsSafe()
    {
        // A long outline is still being read on its worker when the reader closes.
        QList<OutlineFixture> outline;
        for (int i = 0; i < 3000; ++i)
            outline.append({i % 3, QStringLiteral("Entry %1").arg(i), i % 12});
        ReaderRun run;
        QVERIFY(run.start({{3, pdfWithOutline(12, outline)}}));
        QVERIFY(!mainWindow()->outline()->hasOutline());
        QCoreApplication::processEvents();
        run.stop();
        QCoreApplication::processEvents();
    }

    void findKeysWorkFromTheFlipBook()
    {
        ReaderRun run;
        QVERIFY(run.start({{3, makePdf(12)}}));
        QTRY_VERIFY(mainWindow()->flipBook()->picturesSettled());
        // Ctrl+F finds in the flip book itself.
        typeKey(Qt::Key_F, Qt::ControlModifier);
        tonquil::FlipBookView *book = mainWindow()->flipBook();
        QVERIFY(book->pagesShown());
        QVERIFY(book->findShown());
        QTRY_VERIFY(book->findBar()->text()->hasFocus());
        QTest::keyClicks(book->findBar()->text(), QStringLiteral("Page 5"));
        typeKey(Qt::Key_F3);
        QTRY_COMPARE(book->currentSpread(), 4);
        QTRY_VERIFY(book->picturesSettled());

        // Escape closes the find and its marks; F3 from the pages opens it again at the next hit.
        book->setFocus();
        typeKey(Qt::Key_Escape);
        QVERIFY(!book->findShown());
        QVERIFY(book->hitMarks(5).isEmpty());
        book->goToPage(10);
        typeKey(Qt::Key_F3);
        QVERIFY(book->findShown());
        QTRY_COMPARE(book->currentSpread(), 4);

        // Document mode goes on with the same find, on the same hit.
        press("doc");
        tonquil::DocumentView *view = mainWindow()->documentView();
        QVERIFY(view->findPanelVisible());
        QCOMPARE(view->findText()->text(), QStringLiteral("Page 5"));
        QTRY_COMPARE(mainWindow()->document()->currentPageIndex(), 5);
        QTRY_COMPARE(view->findCount()->text(), QStringLiteral("1 of 1"));
    }
};

TONQUIL_TEST_MAIN(TestReaderOutline)
#include "tst_readeroutline.moc"
