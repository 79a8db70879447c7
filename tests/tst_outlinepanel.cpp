// The outline panel: the book's entries as a tree, the page an entry leads to, and a
// panel that follows new books and fresh engines.
#include "outline/outlinepanel.h"
#include "outline/outlinereader.h"
#include "pdf/pdfdocument.h"
#include "testsupport.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QSignalSpy>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QTranslator>
#include <QTreeView>

using testsupport::OutlineFixture;
using testsupport::pdfWithOutline;

namespace {

// Eight pages: the cover, two chapters with sections, a note two levels down reached
// through a link action, a title beyond Latin-1, an entry that leads nowhere, the index.
QList<OutlineFixture> bookOutline()
{
    // A row gives the level, the title, the page counted from 0 and, where needed, the kind of
    // link. The tests name entries by their rows in the resulting tree: "Section 1.1" is "1/0",
    // "Note" is "1/1/0" and "Index" is "4", being the fifth row at level 0.
    return {
        {0, QStringLiteral("Cover"), 0},
        {0, QStringLiteral("Chapter 1"), 1},
        {1, QStringLiteral("Section 1.1"), 1},
        {1, QStringLiteral("Section 1.2"), 3, OutlineFixture::Action},
        {2, QStringLiteral("Note"), 4},
        {0, QStringLiteral("Chapter 2"), 5},
        {1, QStringLiteral("Título ✓ Ωμέγα"), 6},
        {0, QStringLiteral("Nowhere"), -1, OutlineFixture::Nowhere},
        {0, QStringLiteral("Index"), 7},
    };
}

// Eight pages, because the last entry leads to page 7 counted from 0.
QByteArray outlinedBook()
{
    return pdfWithOutline(8, bookOutline());
}

// A book whose outline takes the engine a while.
QByteArray longOutlinedBook(const QString &prefix)
{
    // The levels run 0, 1, 2 and start again, which makes 1000 top entries, each with one child
    // and one grandchild. The number in the title follows the prefix, so the first top entry of
    // the prefix "Old 1 " reads "Old 1 0".
    QList<OutlineFixture> entries;
    for (int i = 0; i < 3000; ++i)
        entries.append({i % 3, prefix + QString::number(i), i % 8});
    return pdfWithOutline(8, entries);
}

// The panel is searched for its tree by object name, so renaming the tree there breaks these
// tests. The result is null when nothing has that name.
QTreeView *treeOf(tonquil::OutlinePanel &panel)
{
    return panel.findChild<QTreeView *>(QStringLiteral("outlineTree"));
}

// The outline is read on a worker: true once every read asked for has been shown.
bool outlineSettled(tonquil::OutlinePanel &panel)
{
    // A panel without a reader counts as unsettled, so the tests that wait for this run into their
    // timeout instead of going on with an empty tree.
    const auto *reader = panel.findChild<tonquil::OutlineReader *>();
    return reader && reader->isIdle();
}

// An entry by its rows from the top, "1/1/0"; invalid when there is none.
QModelIndex entryAt(QTreeView *tree, const QString &path)
{
    // Starts at the invalid index, which stands for the root, and goes one level down per number:
    // "1/1/0" takes row 1, then row 1 below it, then row 0 below that.
    QModelIndex index;
    for (const QString &row : path.split(u'/'))
        index = tree->model()->index(row.toInt(), 0, index);
    return index;
}

// The way back from entryAt(): climbs from the entry to the root and puts each row in front, so
// "Note" gives "1/1/0". An invalid index gives an empty string, which the tables use for no entry.
QString pathOf(QModelIndex index)
{
    QStringList rows;
    for (; index.isValid(); index = index.parent())
        rows.prepend(QString::number(index.row()));
    return rows.join(u'/');
}

// Entries at level 0 only; what lies below them is left out, whether or not the branch is open.
QStringList topTitles(QTreeView *tree)
{
    QStringList titles;
    for (int row = 0; row < tree->model()->rowCount(); ++row)
        titles << tree->model()->index(row, 0).data().toString();
    return titles;
}

// A language of its own, so the test needs no catalogue: every text in capitals.
class CapitalsTranslator : public QTranslator
{
public:
    // The context and the plural count are ignored, so any text looked up while this is installed
    // comes back in capitals, whoever asks for it.
    QString translate(const char *, const char *source, const char *, int) const override
    {
        return QString::fromUtf8(source).toUpper();
    }
    // A translator that has loaded no file calls itself empty, and Qt announces no language change
    // when an empty one is installed. The panel would then not hear of it.
    bool isEmpty() const override { return false; }
};

} // namespace

using namespace tonquil;

// Most tests load a book into a document, put a panel on it, wait until the reader is idle and
// then work the tree with real clicks and keys, watching the panel's signals. The later ones let
// books, the document or the panel come and go while a read is under way. Locals are destroyed in
// reverse order, so the document is declared before the panel that points to it.
class TestOutlinePanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Checks the made-up book by itself, so that a book the engine refuses shows up here and is
    // not taken for a fault of the panel.
    void fixtureIsAValidBook()
    {
        PdfDocument document;
        QVERIFY2(document.loadFromData(outlinedBook()), qPrintable(document.errorString()));
        QCOMPARE(document.pageCount(), 8);
    }

    // Each row looks at one entry. The count is of direct children: "Chapter 1" has 2, although
    // three entries lie somewhere below it.
    void readsTitlesAndNesting_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("entries"); // the entries right below it
        QTest::newRow("cover") << "0" << "Cover" << 0;
        QTest::newRow("chapter") << "1" << "Chapter 1" << 2;
        QTest::newRow("first section") << "1/0" << "Section 1.1" << 0;
        QTest::newRow("section with a note") << "1/1" << "Section 1.2" << 1;
        QTest::newRow("note two levels down") << "1/1/0" << "Note" << 0;
        QTest::newRow("title beyond Latin-1") << "2/0" << "Título ✓ Ωμέγα" << 0;
        // An entry without a target still has its place in the tree; it just cannot be followed.
        QTest::newRow("entry leading nowhere") << "3" << "Nowhere" << 0;
        QTest::newRow("last") << "4" << "Index" << 0;
    }
    void readsTitlesAndNesting()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QFETCH(int, entries);
        PdfDocument document;
        QVERIFY(document.loadFromData(outlinedBook()));
        // The book is loaded before the panel exists, so the panel has to read what the document
        // already holds and cannot rely on hearing of a load.
        OutlinePanel panel(&document);
        QTRY_VERIFY(outlineSettled(panel));
        QVERIFY(panel.hasOutline());
        QTreeView *tree = treeOf(panel);
        QVERIFY(tree);
        // Nine entries, five of them at level 0.
        QCOMPARE(tree->model()->rowCount(), 5);
        const QModelIndex entry = entryAt(tree, path);
        QVERIFY(entry.isValid());
        // What the tree shows, not only what the model holds.
        QCOMPARE(entry.data(Qt::DisplayRole).toString(), title);
        QCOMPARE(tree->model()->rowCount(entry), entries);
    }

    // Each of the six entries is chosen by mouse and by keyboard, since both ways must lead to the
    // same page.
    void choosingAnEntryGivesItsPage_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("byKey"); // Enter on the current entry, or a click
        QTest::addColumn<int>("page");   // -1: nothing is chosen
        for (bool byKey : {false, true}) {
            const char *how = byKey ? "enter" : "click";
            QTest::addRow("%s the cover", how) << "0" << byKey << 0;
            QTest::addRow("%s a chapter", how) << "1" << byKey << 1;
            QTest::addRow("%s a section reached through an action", how) << "1/1" << byKey << 3;
            QTest::addRow("%s a note two levels down", how) << "1/1/0" << byKey << 4;
            QTest::addRow("%s the last entry", how) << "4" << byKey << 7;
            QTest::addRow("%s an entry that leads nowhere", how) << "3" << byKey << -1;
        }
    }
    void choosingAnEntryGivesItsPage()
    {
        QFETCH(QString, path);
        QFETCH(bool, byKey);
        QFETCH(int, page);
        PdfDocument document;
        QVERIFY(document.loadFromData(outlinedBook()));
        OutlinePanel panel(&document);
        QTRY_VERIFY(outlineSettled(panel));
        panel.resize(300, 400);
        panel.show();
        // Rows get their places on screen once the panel is shown, and the click below needs them.
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTreeView *tree = treeOf(panel);
        // Entries in a closed branch have no place on screen. Without this the click on "1/1/0"
        // would have no row to hit.
        tree->expandAll();
        const QModelIndex entry = entryAt(tree, path);
        QVERIFY(entry.isValid());
        // The spy is set before the current entry moves, so a panel that chose a page on a mere
        // move would be caught: the count would be 2 after Enter, or 1 for the entry that leads
        // nowhere.
        QSignalSpy chosen(&panel, &OutlinePanel::pageChosen);
        if (byKey) {
            tree->setFocus();
            tree->setCurrentIndex(entry);
            QTest::keyClick(tree, Qt::Key_Return);
        } else {
            const QRect row = tree->visualRect(entry);
            // An empty rectangle would send the click to a spot that has nothing to do with the
            // entry.
            QVERIFY(!row.isEmpty());
            // The row's rectangle is in the viewport's coordinates, so the click has to go to the
            // viewport and not to the tree.
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, row.center());
        }
        if (page < 0) {
            QCOMPARE(chosen.count(), 0);
        } else {
            QCOMPARE(chosen.count(), 1);
            QCOMPARE(chosen.first().first().toInt(), page);
        }
    }

    // Two key presses and one signal: moving down chooses nothing by itself, and Enter acts on the
    // entry the move arrived at.
    void keysMoveThroughTheTree()
    {
        // Down from the cover, then Enter, chooses the chapter below it.
        PdfDocument document;
        QVERIFY(document.loadFromData(outlinedBook()));
        OutlinePanel panel(&document);
        QTRY_VERIFY(outlineSettled(panel));
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTreeView *tree = treeOf(panel);
        tree->setFocus();
        tree->setCurrentIndex(entryAt(tree, QStringLiteral("0")));
        QSignalSpy chosen(&panel, &OutlinePanel::pageChosen);
        QTest::keyClick(tree, Qt::Key_Down);
        QTest::keyClick(tree, Qt::Key_Return);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().toInt(), 1);
    }

    // The close button and Escape must end in the same request, given once.
    void closing_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("close button") << false;
        QTest::newRow("escape in the tree") << true;
    }
    void closing()
    {
        QFETCH(bool, byKey);
        PdfDocument document;
        QVERIFY(document.loadFromData(outlinedBook()));
        OutlinePanel panel(&document);
        QTRY_VERIFY(outlineSettled(panel));
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QSignalSpy closed(&panel, &OutlinePanel::closeRequested);
        QSignalSpy chosen(&panel, &OutlinePanel::pageChosen);
        if (byKey) {
            QTreeView *tree = treeOf(panel);
            tree->setFocus();
            // "Chapter 1" leads to a page, so if Escape chose the current entry as well, the
            // second spy would show it.
            tree->setCurrentIndex(entryAt(tree, QStringLiteral("1")));
            QTest::keyClick(tree, Qt::Key_Escape);
        } else {
            auto *close = panel.findChild<QToolButton *>(QStringLiteral("outlineClose"));
            QVERIFY(close);
            QTest::mouseClick(close, Qt::LeftButton);
        }
        // The panel asks to be closed, and the test looks at the request alone, not at whether the
        // panel is still visible.
        QCOMPARE(closed.count(), 1);
        QCOMPARE(chosen.count(), 0);
    }

    void enterOnTheCloseButtonChoosesNothing()
    {
        // Enter that the button passes on must not choose the tree's current entry.
        PdfDocument document;
        QVERIFY(document.loadFromData(outlinedBook()));
        OutlinePanel panel(&document);
        QTRY_VERIFY(outlineSettled(panel));
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTreeView *tree = treeOf(panel);
        // The current entry has a page to lead to. Without one, an Enter that slipped through to
        // the tree would choose nothing and the test would pass for the wrong reason.
        tree->setCurrentIndex(entryAt(tree, QStringLiteral("1")));
        auto *close = panel.findChild<QToolButton *>(QStringLiteral("outlineClose"));
        close->setFocus();
        QSignalSpy chosen(&panel, &OutlinePanel::pageChosen);
        QTest::keyClick(close, Qt::Key_Return);
        QCOMPARE(chosen.count(), 0);
    }

    // No book is loaded, since the caption, the tool tip and the accessible names do not depend on
    // one.
    void textsFollowTheInterfaceLanguage()
    {
        PdfDocument document;
        OutlinePanel panel(&document);
        QTRY_VERIFY(outlineSettled(panel));
        auto *caption = panel.findChild<QLabel *>(QStringLiteral("outlineCaption"));
        auto *close = panel.findChild<QToolButton *>(QStringLiteral("outlineClose"));
        QVERIFY(caption && close);
        QCOMPARE(caption->text(), QStringLiteral("Contents"));
        CapitalsTranslator capitals;
        QCoreApplication::installTranslator(&capitals);
        // Qt posts the language change to the top-level widgets, so it waits in the queue. Sending
        // it here lets the texts be compared at once, without running the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(caption->text(), QStringLiteral("CONTENTS"));
        QCOMPARE(close->toolTip(), QStringLiteral("CLOSE"));
        QCOMPARE(close->accessibleName(), QStringLiteral("CLOSE THE CONTENTS"));
        QCOMPARE(treeOf(panel)->accessibleName(), QStringLiteral("CONTENTS"));
        // Going back is tested too: the panel has to look its texts up afresh on each change, as
        // capitals cannot be turned back into "Contents".
        QCoreApplication::removeTranslator(&capitals);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(caption->text(), QStringLiteral("Contents"));
    }

    // Three ways to have nothing to show. The last book does pass through the outline fixture, but
    // with an empty list of entries.
    void bookWithoutOutline_data()
    {
        QTest::addColumn<QByteArray>("book"); // empty: no book loaded
        QTest::newRow("no book yet") << QByteArray();
        QTest::newRow("a book without an outline") << testsupport::makePdf(3);
        QTest::newRow("an outline without entries") << pdfWithOutline(2, {});
    }
    void bookWithoutOutline()
    {
        QFETCH(QByteArray, book);
        PdfDocument document;
        if (!book.isEmpty())
            QVERIFY(document.loadFromData(book));
        // The wait matters even when nothing is expected: an outline that is still being read
        // looks the same as none at all.
        OutlinePanel panel(&document);
        QTRY_VERIFY(outlineSettled(panel));
        QVERIFY(!panel.hasOutline());
        QCOMPARE(treeOf(panel)->model()->rowCount(), 0);
        // Marking a page of a book without an outline marks nothing.
        panel.markPage(1);
        QVERIFY(!treeOf(panel)->currentIndex().isValid());
    }

    // One document and one panel go through all the steps, and each step starts from what the one
    // before left. Availability is announced when it changes, not on each load: going from one
    // outlined book to another says nothing.
    void newBookReplacesTheOutline()
    {
        const QByteArray parts = pdfWithOutline(3, {{0, QStringLiteral("Part One"), 0},
                                                    {0, QStringLiteral("Part Two"), 2}});
        struct Step
        {
            const char *name;
            QByteArray book;
            QStringList titles;
            QList<bool> announced; // what outlineAvailabilityChanged said on this step
        };
        // The order of the steps carries the test. It covers each change between having an outline
        // and having none, and each case where a new book leaves that as it was. Moving a step
        // changes what the next one should announce.
        const QList<Step> steps{
                {"an outlined book after none", outlinedBook(),
                 {"Cover", "Chapter 1", "Chapter 2", "Nowhere", "Index"}, {true}},
                {"another outlined book", parts, {"Part One", "Part Two"}, {}},
                {"a book without one", testsupport::makePdf(4), {}, {false}},
                {"another book without one", testsupport::makePdf(2), {}, {}},
                {"an outlined book again", parts, {"Part One", "Part Two"}, {true}},
        };
        PdfDocument document;
        OutlinePanel panel(&document);
        QTRY_VERIFY(outlineSettled(panel));
        QTreeView *tree = treeOf(panel);
        for (const Step &step : steps) {
            // A new spy for each step, so that it holds what this step announced and nothing from
            // earlier ones.
            QSignalSpy announced(&panel, &OutlinePanel::outlineAvailabilityChanged);
            QVERIFY2(document.loadFromData(step.book), step.name);
            QTRY_VERIFY2(outlineSettled(panel), step.name);
            // Compared by hand because this form of check can print the step's name on failure,
            // which a plain comparison in a loop would not tell.
            QVERIFY2(topTitles(tree) == step.titles, step.name);
            QCOMPARE(panel.hasOutline(), !step.titles.isEmpty());
            QList<bool> said;
            for (const QList<QVariant> &signal : std::as_const(announced))
                said << signal.first().toBool();
            QVERIFY2(said == step.announced, step.name);
        }
    }

    // The bytes are the same both times, and it still counts as a new book: what was open in the
    // tree is closed again. A restarted engine, tested next, is treated the other way.
    void newBookForgetsThePlaceInTheOutline()
    {
        PdfDocument document;
        QVERIFY(document.loadFromData(outlinedBook()));
        OutlinePanel panel(&document);
        QTRY_VERIFY(outlineSettled(panel));
        QTreeView *tree = treeOf(panel);
        tree->expand(entryAt(tree, QStringLiteral("1")));
        QVERIFY(document.loadFromData(outlinedBook()));
        QTRY_VERIFY(outlineSettled(panel));
        QVERIFY(!tree->isExpanded(entryAt(tree, QStringLiteral("1"))));
    }

    // Restarting the engine keeps the book, so the reader must not notice it: open branches stay
    // open, closed ones stay closed, the current entry stays and nothing is announced.
    void freshEngineKeepsTheOutlineAndThePlaceInIt()
    {
        PdfDocument document;
        QVERIFY(document.loadFromData(outlinedBook()));
        OutlinePanel panel(&document);
        QTRY_VERIFY(outlineSettled(panel));
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTreeView *tree = treeOf(panel);
        tree->expand(entryAt(tree, QStringLiteral("1")));
        tree->expand(entryAt(tree, QStringLiteral("1/1")));
        // The current entry lies two levels down, so keeping it takes the whole path and not just
        // a top row.
        tree->setCurrentIndex(entryAt(tree, QStringLiteral("1/1/0")));
        QSignalSpy announced(&panel, &OutlinePanel::outlineAvailabilityChanged);
        // Repeated so that a place which survives one restart but is lost on the next is found.
        // The checks follow each restart at once, without waiting for a read, so the tree may not
        // be empty even for a moment.
        for (int swap = 0; swap < 3; ++swap) {
            QVERIFY(document.restartEngine());
            QCOMPARE(tree->model()->rowCount(), 5);
            QVERIFY(tree->isExpanded(entryAt(tree, QStringLiteral("1"))));
            QVERIFY(tree->isExpanded(entryAt(tree, QStringLiteral("1/1"))));
            QVERIFY(!tree->isExpanded(entryAt(tree, QStringLiteral("2"))));
            QCOMPARE(pathOf(tree->currentIndex()), QStringLiteral("1/1/0"));
        }
        QCOMPARE(announced.count(), 0);
        // The tree answers from the fresh engine's outline.
        QSignalSpy chosen(&panel, &OutlinePanel::pageChosen);
        // "Chapter 2" leads to page 5. Its place on screen depends on the branches above it still
        // being open.
        const QModelIndex chapter = entryAt(tree, QStringLiteral("2"));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(chapter).center());
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().toInt(), 5);
    }

    // The document is held by pointer so that it can go while the panel is still on screen,
    // against the usual order.
    void documentGoingFirstLeavesAnEmptyPanel()
    {
        auto document = std::make_unique<PdfDocument>();
        QVERIFY(document->loadFromData(outlinedBook()));
        OutlinePanel panel(document.get());
        QTRY_VERIFY(panel.hasOutline());
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QSignalSpy announced(&panel, &OutlinePanel::outlineAvailabilityChanged);
        document.reset();
        // The panel has to say this at once, before the event loop runs. The announcement may come
        // later, so the next line waits for it.
        QVERIFY(!panel.hasOutline());
        QTRY_COMPARE(announced.count(), 1);
        QCOMPARE(announced.first().first().toBool(), false);
        QVERIFY(!panel.hasOutline());
        QCOMPARE(treeOf(panel)->model()->rowCount(), 0);
        // Marking a page must still be possible when there is no document behind the panel.
        panel.markPage(3);
        QApplication::processEvents(); // a repaint reads nothing of the engine that went
    }

    void openingABookNeverWaitsForItsOutline()
    {
        // Read on a worker: the open returns before the outline is there, and the panel
        // shows none of the old book's entries meanwhile.
        const QByteArray parts = pdfWithOutline(3, {{0, QStringLiteral("Part One"), 0},
                                                    {0, QStringLiteral("Part Two"), 2}});
        PdfDocument document;
        QVERIFY(document.loadFromData(outlinedBook()));
        OutlinePanel panel(&document);
        // Checked before the event loop has had a turn, so this is the state in which the
        // constructor left the panel.
        QVERIFY(!panel.hasOutline());
        QCOMPARE(treeOf(panel)->model()->rowCount(), 0);
        QTRY_VERIFY(panel.hasOutline());
        // Set after the first outline has arrived, so that its announcement is not counted.
        QSignalSpy announced(&panel, &OutlinePanel::outlineAvailabilityChanged);
        QVERIFY(document.loadFromData(parts));
        // The old entries have to be gone as soon as the load returns. If they stayed until the
        // new ones came, a click in between would lead to a page of the wrong book.
        QVERIFY(!panel.hasOutline());
        QCOMPARE(treeOf(panel)->model()->rowCount(), 0);
        QTRY_VERIFY(panel.hasOutline());
        QCOMPARE(topTitles(treeOf(panel)), QStringList({"Part One", "Part Two"}));
        // Both books have an outline: the panel may stay open across the swap.
        QCOMPARE(announced.count(), 0);
    }

    // With three books a second one is replaced while it may still be waiting for its turn, which
    // two books cannot show.
    void newerBookWinsOverAnOlderRead_data()
    {
        QTest::addColumn<int>("books"); // opened back to back; only the last one's outline counts
        QTest::newRow("two books") << 2;
        QTest::newRow("three books") << 3;
    }
    void newerBookWinsOverAnOlderRead()
    {
        QFETCH(int, books);
        // The older books' outlines are long, so their reads are still running.
        PdfDocument document;
        // The panel is there before any book, so it hears of each load and has reads to drop.
        OutlinePanel panel(&document);
        QSignalSpy announced(&panel, &OutlinePanel::outlineAvailabilityChanged);
        // Every outline the panel ever shows: an older book's would lead to wrong pages.
        QStringList shown;
        QAbstractItemModel *model = treeOf(panel)->model();
        // Notes the first title of each batch of top rows at the moment it goes in. The final
        // state alone would not show an older outline that appeared and was then replaced.
        connect(model, &QAbstractItemModel::rowsInserted, this, [&](const QModelIndex &parent, int first) {
            if (!parent.isValid())
                shown << model->index(first, 0).data().toString();
        });
        // For three books this loads "Old 1 " and "Old 2 " back to back, without a turn of the
        // event loop between them.
        for (int book = 1; book < books; ++book)
            QVERIFY(document.loadFromData(longOutlinedBook(QStringLiteral("Old %1 ").arg(book))));
        QVERIFY(document.loadFromData(outlinedBook()));
        QTRY_VERIFY(outlineSettled(panel));
        QCOMPARE(topTitles(treeOf(panel)), QStringList({"Cover", "Chapter 1", "Chapter 2", "Nowhere", "Index"}));
        // One batch, beginning with "Cover". An older outline that got through would have put a
        // title such as "Old 1 0" in front of it.
        QCOMPARE(shown, QStringList({"Cover"}));
        QCOMPARE(announced.count(), 1);
        QCOMPARE(announced.first().first().toBool(), true);
    }

    // Here the last book has nothing to put in place of the old entries, so a late result would
    // stay in the tree for good. Nothing is announced, because the panel had no outline before and
    // has none after.
    void newerBookWithoutOutlineWinsOverAnOlderRead()
    {
        PdfDocument document;
        OutlinePanel panel(&document);
        QSignalSpy announced(&panel, &OutlinePanel::outlineAvailabilityChanged);
        QVERIFY(document.loadFromData(longOutlinedBook(QStringLiteral("Old "))));
        QVERIFY(document.loadFromData(testsupport::makePdf(2)));
        QTRY_VERIFY(outlineSettled(panel));
        QVERIFY(!panel.hasOutline());
        QCOMPARE(treeOf(panel)->model()->rowCount(), 0);
        QCOMPARE(announced.count(), 0);
    }

    void documentGoingDuringAReadLeavesAnEmptyPanel_data()
    {
        QTest::addColumn<bool>("readStarted"); // the worker may be copying the book's bytes
        QTest::newRow("before the read starts") << false;
        QTest::newRow("once the read has started") << true;
    }
    // The document goes while a long outline is being read for it. The reader must still become
    // idle, and the panel must not take in what was read.
    void documentGoingDuringAReadLeavesAnEmptyPanel()
    {
        QFETCH(bool, readStarted);
        auto document = std::make_unique<PdfDocument>();
        OutlinePanel panel(document.get());
        QSignalSpy announced(&panel, &OutlinePanel::outlineAvailabilityChanged);
        QVERIFY(document->loadFromData(longOutlinedBook(QStringLiteral("Gone "))));
        // A turn of the event loop lets the read get under way; without it the document goes
        // straight after the load.
        if (readStarted)
            QCoreApplication::processEvents();
        document.reset();
        QTRY_VERIFY(outlineSettled(panel));
        // Delivers what may still be queued, so that a late result would arrive before the checks
        // and not after them.
        QCoreApplication::processEvents();
        QVERIFY(!panel.hasOutline());
        QCOMPARE(treeOf(panel)->model()->rowCount(), 0);
        // The panel went from no outline to no outline, which is no change to announce.
        QCOMPARE(announced.count(), 0);
    }

    void panelGoingDuringAReadIsSafe_data()
    {
        QTest::addColumn<bool>("bookWaiting"); // a newer book waits for the read under way
        QTest::newRow("one read") << false;
        QTest::newRow("a newer book waiting") << true;
    }
    // The reverse case: the panel goes first and the document lives on.
    void panelGoingDuringAReadIsSafe()
    {
        QFETCH(bool, bookWaiting);
        PdfDocument document;
        auto panel = std::make_unique<OutlinePanel>(&document);
        QVERIFY(document.loadFromData(longOutlinedBook(QStringLiteral("Closed "))));
        // The second load comes while the long outline is still to be read, so the panel goes with
        // one read under way and another to follow.
        if (bookWaiting)
            QVERIFY(document.loadFromData(outlinedBook()));
        panel.reset();
        // Whatever the worker said after the panel went reaches nobody.
        QCoreApplication::processEvents();
        // The document still answers after the panel has gone. Both books have eight pages, so the
        // number is the same in either row.
        QCOMPARE(document.pageCount(), 8);
    }

    // The entry wanted is the nearest one at or before the page, and the last of those that share
    // a page. Page 1 has both "Chapter 1" and "Section 1.1", which gives "1/0"; page 2 has none of
    // its own and keeps "1/0".
    void marksTheEntryOfThePageRead_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("path"); // empty: no entry
        QTest::newRow("the cover") << 0 << "0";
        QTest::newRow("a chapter's first page is its first section's") << 1 << "1/0";
        QTest::newRow("a page between entries") << 2 << "1/0";
        QTest::newRow("a section reached through an action") << 3 << "1/1";
        QTest::newRow("a note two levels down") << 4 << "1/1/0";
        QTest::newRow("the last page") << 7 << "4";
    }
    void marksTheEntryOfThePageRead()
    {
        QFETCH(int, page);
        QFETCH(QString, path);
        PdfDocument document;
        QVERIFY(document.loadFromData(outlinedBook()));
        OutlinePanel panel(&document);
        QTRY_VERIFY(outlineSettled(panel));
        QTreeView *tree = treeOf(panel);
        // From the page the document mode reads, and from the window for the flip book.
        document.setCurrentPageIndex(page);
        QCOMPARE(pathOf(tree->currentIndex()), path);
        // Goes to the cover first, because the entry is already marked by the line above. Without
        // this step the second check would pass even if markPage() did nothing.
        panel.markPage(0);
        panel.markPage(page);
        QCOMPARE(pathOf(tree->currentIndex()), path);
    }

    // By the rule for pages alone, page 1 would mark "1/0". An entry the reader chose goes before
    // that rule as long as it leads to the page being shown.
    void chosenEntryStaysMarkedOnItsPage()
    {
        // The chapter and its first section start on the same page: a click on the
        // chapter keeps the chapter marked when the reader goes there.
        PdfDocument document;
        QVERIFY(document.loadFromData(outlinedBook()));
        OutlinePanel panel(&document);
        QTRY_VERIFY(outlineSettled(panel));
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTreeView *tree = treeOf(panel);
        // Closes the circle as the program would: the click gives page 1, the document goes there,
        // and the panel hears of the new page and marks an entry for it. Without the connection
        // nothing would try to move the mark.
        connect(&panel, &OutlinePanel::pageChosen, &document, &PdfDocument::setCurrentPageIndex);
        const QModelIndex chapter = entryAt(tree, QStringLiteral("1"));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(chapter).center());
        // Makes sure the page did change; otherwise the mark would have stayed put for want of any
        // news.
        QCOMPARE(document.currentPageIndex(), 1);
        QCOMPARE(pathOf(tree->currentIndex()), QStringLiteral("1"));
    }
};

TONQUIL_TEST_MAIN(TestOutlinePanel)
#include "tst_outlinepanel.moc"
