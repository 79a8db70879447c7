// Which outline entry holds a page: the nearest entry at or before it, the last of a tie.
#include "outline/outlineentry.h"

#include <QTest>

using namespace tonquil;

class TestOutlineEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entryForPage_data()
    {
        QTest::addColumn<QList<int>>("entryPages");
        QTest::addColumn<int>("page");
        QTest::addColumn<qsizetype>("entry");
        // Cover, a chapter and its first section on page 1, a section, a note, a chapter,
        // its section, an entry that leads nowhere, the index.
        const QList<int> book{0, 1, 1, 3, 4, 5, 6, -1, 7};
        QTest::newRow("no outline") << QList<int>{} << 0 << qsizetype(-1);
        QTest::newRow("the cover") << book << 0 << qsizetype(0);
        QTest::newRow("a chapter's first page is its first section's") << book << 1 << qsizetype(2);
        QTest::newRow("a page between entries") << book << 2 << qsizetype(2);
        QTest::newRow("a nested entry") << book << 4 << qsizetype(4);
        QTest::newRow("an entry that leads nowhere is passed over") << book << 7 << qsizetype(8);
        QTest::newRow("past the last entry") << book << 100 << qsizetype(8);
        QTest::newRow("before the first entry") << QList<int>{2, 5} << 1 << qsizetype(-1);
        QTest::newRow("only entries that lead nowhere") << QList<int>{-1, -1} << 3 << qsizetype(-1);
        QTest::newRow("out of order, the nearest before") << QList<int>{0, 5, 2} << 3 << qsizetype(2);
        QTest::newRow("out of order, past both") << QList<int>{0, 5, 2} << 6 << qsizetype(1);
        QTest::newRow("out of order, a tie goes to the later") << QList<int>{3, 1, 3} << 3 << qsizetype(2);
    }
    void entryForPage()
    {
        QFETCH(QList<int>, entryPages);
        QFETCH(int, page);
        QFETCH(qsizetype, entry);
        QCOMPARE(outlineEntryForPage(entryPages, page), entry);
    }
};

QTEST_APPLESS_MAIN(TestOutlineEntry)
#include "tst_outlineentry.moc"
