// The book's structure read apart from the engine: which object is which page, and which page
// a destination leads to, on small books written here object by object.
#include "outline/outlinereader.h"
#include "pdf/pdflinks.h"
#include "testsupport.h"

#include <QTest>

namespace {

QByteArray page(int parent)
{
    return "<< /Type /Page /Parent " + QByteArray::number(parent) + " 0 R /MediaBox [0 0 200 300] >>";
}

// Object 1 is the catalog, with the page tree's root at object 3; object 2 the outline;
// `body` from object 3 on; then one top-level entry per destination, titled by its number.
// A packed book keeps all but the catalog in an object stream.
QByteArray bookWith(const QList<QByteArray> &body, const QList<QByteArray> &destinations,
                    const QByteArray &catalogExtra = {}, bool packed = false)
{
    const int first = 3 + int(body.size());
    const int last = first + int(destinations.size()) - 1;
    QList<QByteArray> objects;
    objects << "<< /Type /Catalog /Pages 3 0 R /Outlines 2 0 R " + catalogExtra + " >>";
    objects << "<< /Type /Outlines /First " + QByteArray::number(first) + " 0 R /Last " + QByteArray::number(last)
                    + " 0 R /Count " + QByteArray::number(destinations.size()) + " >>";
    objects << body;
    for (qsizetype i = 0; i < destinations.size(); ++i) {
        QByteArray entry = "<< /Title (" + QByteArray::number(i) + ") /Parent 2 0 R /Dest " + destinations.at(i);
        if (i > 0)
            entry += " /Prev " + QByteArray::number(first + i - 1) + " 0 R";
        if (i + 1 < destinations.size())
            entry += " /Next " + QByteArray::number(first + i + 1) + " 0 R";
        objects << entry + " >>";
    }
    return packed ? testsupport::assemblePackedPdf(objects) : testsupport::assemblePdf(objects);
}

// Links as text, "x,y wxh > page" or "x,y wxh > address", so a failure shows what differs.
QStringList described(const QList<tonquil::PdfLink> &links)
{
    QStringList out;
    for (const tonquil::PdfLink &link : links) {
        const QRectF &a = link.area;
        out << QStringLiteral("%1,%2 %3x%4 > %5")
                       .arg(a.x()).arg(a.y()).arg(a.width()).arg(a.height())
                       .arg(link.page >= 0 ? QString::number(link.page) : link.address)
                        + (link.top ? QStringLiteral(" @ %1").arg(*link.top) : QString());
    }
    return out;
}

QList<int> pagesOf(const QList<tonquil::OutlineItem> &outline)
{
    QList<int> pages;
    for (const tonquil::OutlineItem &item : outline)
        pages.append(item.page);
    return pages;
}

} // namespace

class TestPdfStructure : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pages are known by their place in the page tree, read through its counts without
    // parsing the pages; counts that do not add up, loops and nodes of one page are read around.
    void pagesByTheirPlaceInTheTree_data()
    {
        QTest::addColumn<QList<QByteArray>>("tree"); // objects 3 on
        QTest::addColumn<QList<int>>("pages");       // of the entries to objects 5, 6, 8 and 9
        // The root lists its second node first: pages 8 9 5 6, in that order.
        const QByteArray nodeA = "<< /Type /Pages /Parent 3 0 R /Kids [5 0 R 6 0 R] /Count 2 >>";
        const QByteArray nodeB = "<< /Type /Pages /Parent 3 0 R /Kids [8 0 R 9 0 R] /Count 2 >>";
        QTest::newRow("nodes of pages") << QList<QByteArray>{
                "<< /Type /Pages /Kids [7 0 R 4 0 R] /Count 4 >>", nodeA, page(4), page(4), nodeB, page(7), page(7)}
                                        << QList<int>{2, 3, 0, 1};
        // The first node says 2 but holds 3: pages 8 9 5 11 6.
        QTest::newRow("a count that lies") << QList<QByteArray>{
                "<< /Type /Pages /Kids [7 0 R 4 0 R] /Count 5 >>",
                "<< /Type /Pages /Parent 3 0 R /Kids [5 0 R 10 0 R] /Count 2 >>", page(4), page(10), nodeB, page(7),
                page(7), "<< /Type /Pages /Parent 4 0 R /Kids [11 0 R 6 0 R] /Count 2 >>", page(10)}
                                           << QList<int>{2, 4, 0, 1};
        QTest::newRow("a node of one page") << QList<QByteArray>{
                "<< /Type /Pages /Kids [7 0 R 4 0 R] /Count 4 >>", nodeA, page(4), page(4),
                "<< /Type /Pages /Parent 3 0 R /Kids [8 0 R 10 0 R] /Count 2 >>", page(7), page(10),
                "<< /Type /Pages /Parent 7 0 R /Kids [9 0 R] /Count 1 >>"}
                                            << QList<int>{2, 3, 0, 1};
        QTest::newRow("a node that lists the root") << QList<QByteArray>{
                "<< /Type /Pages /Kids [7 0 R 4 0 R] /Count 5 >>",
                "<< /Type /Pages /Parent 3 0 R /Kids [5 0 R 6 0 R 3 0 R] /Count 3 >>", page(4), page(4), nodeB,
                page(7), page(7)}
                                                    << QList<int>{2, 3, 0, 1};
    }
    void pagesByTheirPlaceInTheTree()
    {
        QFETCH(QList<QByteArray>, tree);
        QFETCH(QList<int>, pages);
        const QList<QByteArray> destinations{"[5 0 R /Fit]", "[6 0 R /XYZ 0 300 0]", "[8 0 R /Fit]", "[9 0 R /FitH 20]"};
        QCOMPARE(pagesOf(tonquil::readOutline(bookWith(tree, destinations))), pages);
        QCOMPARE(pagesOf(tonquil::readOutline(bookWith(tree, destinations, {}, true))), pages);
    }

    // A destination given by name, in the old dictionary or the newer name tree, by page
    // number, or leading nowhere this book holds; each object apart, or in an object stream.
    void destinationsByNameAndNumber_data()
    {
        QTest::addColumn<QList<QByteArray>>("destinations");
        QTest::addColumn<QByteArray>("catalogExtra");
        QTest::addColumn<QList<QByteArray>>("names"); // objects 6 on
        QTest::addColumn<QList<int>>("pages");
        QTest::newRow("a name in the catalog's dictionary")
                << QList<QByteArray>{"/two"} << QByteArray("/Dests << /two [5 0 R /Fit] >>") << QList<QByteArray>{}
                << QList<int>{1};
        QTest::newRow("strings in the name tree, a value wrapped")
                << QList<QByteArray>{"(chapter.2)", "(chapter.1)"} << QByteArray("/Names << /Dests 6 0 R >>")
                << QList<QByteArray>{"<< /Kids [7 0 R] >>",
                                     "<< /Limits [(chapter.1) (chapter.2)] /Names [(chapter.1) [4 0 R /Fit] "
                                     "(chapter.2) << /D [5 0 R /XYZ 0 0 0] >>] >>"}
                << QList<int>{1, 0};
        QTest::newRow("a name the book does not hold")
                << QList<QByteArray>{"/missing", "(missing)"} << QByteArray() << QList<QByteArray>{} << QList<int>{-1, -1};
        QTest::newRow("names that lead to each other")
                << QList<QByteArray>{"/a"} << QByteArray("/Dests << /a /b /b /a >>") << QList<QByteArray>{}
                << QList<int>{-1};
        QTest::newRow("a page by its number, and one past the end")
                << QList<QByteArray>{"[1 /Fit]", "[9 /Fit]"} << QByteArray() << QList<QByteArray>{} << QList<int>{1, -1};
        QTest::newRow("an object that is no page, and an empty array")
                << QList<QByteArray>{"[3 0 R /Fit]", "[]"} << QByteArray() << QList<QByteArray>{} << QList<int>{-1, -1};
    }
    void destinationsByNameAndNumber()
    {
        QFETCH(QList<QByteArray>, destinations);
        QFETCH(QByteArray, catalogExtra);
        QFETCH(QList<QByteArray>, names);
        QFETCH(QList<int>, pages);
        QList<QByteArray> body{"<< /Type /Pages /Kids [4 0 R 5 0 R] /Count 2 >>", page(3), page(3)};
        body << names;
        QCOMPARE(pagesOf(tonquil::readOutline(bookWith(body, destinations, catalogExtra))), pages);
        QCOMPARE(pagesOf(tonquil::readOutline(bookWith(body, destinations, catalogExtra, true))), pages);
    }

    // Entries that lead back to each other, or share their kids, are each read once: read as a
    // tree, 23 entries that name each other twice over would make millions.
    void anOutlineThatLeadsBackIsReadOnce()
    {
        QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>",
                                  "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", page(2), "<< /First 5 0 R >>"};
        for (int i = 0; i < 23; ++i) {
            const QByteArray next = QByteArray::number(5 + (i + 1) % 23) + " 0 R";
            objects << "<< /Title (" + QByteArray::number(i) + ") /First " + next + " /Next " + next + " /Dest [3 0 R /Fit] >>";
        }
        const QList<tonquil::OutlineItem> outline = tonquil::readOutline(testsupport::assemblePdf(objects));
        QCOMPARE(outline.size(), 23);
        QCOMPARE(outline.first().title, QStringLiteral("0"));
        QCOMPARE(outline.last().level, 22);
        QCOMPARE(outline.last().page, 0);
    }

    // A page's own links: where they lie on the page as shown, and the page or address each
    // leads to; those that lead nowhere this reader goes, or lie nowhere, are left out.
    void linksOfAPage_data()
    {
        QTest::addColumn<QByteArray>("pageExtra");  // more of the first page's dictionary
        QTest::addColumn<QByteArray>("annotations");
        QTest::addColumn<int>("most");
        QTest::addColumn<QStringList>("links");
        const QByteArray toSecond = "<< /Subtype /Link /Rect [10 250 60 270] /Dest [5 0 R /Fit] >>";
        QTest::newRow("a page, an address, a named page through an action")
                << QByteArray() << QByteArray(toSecond + " << /Subtype /Link /Rect [100 20 20 40] /A << /S /URI "
                                              "/URI (https://example.org/mix) >> >> << /Subtype /Link /Rect [0 0 200 10] "
                                              "/A << /S /GoTo /D (first) >> >>")
                << 2000
                << QStringList{"10,30 50x20 > 1", "20,260 80x20 > https://example.org/mix", "0,290 200x10 > 0"};
        QTest::newRow("what leads nowhere, or lies nowhere, is left out")
                << QByteArray()
                << QByteArray("<< /Subtype /Link /Rect [0 0 10 10] /A << /S /Launch /F (mixer.exe) >> >> "
                              "<< /Subtype /Link /Rect [0 0 10 10] /A << /S /URI /URI () >> >> "
                              "<< /Subtype /Link /Rect [0 0 10 10] /Dest /nowhere >> "
                              "<< /Subtype /Link /Rect [0 0 (ten) 10] /Dest [5 0 R /Fit] >> "
                              "<< /Subtype /Link /Rect [5 5 5 20] /Dest [5 0 R /Fit] >> "
                              "<< /Subtype /Widget /Rect [0 0 10 10] /Dest [5 0 R /Fit] >> 42 /Link "
                              "<< /Subtype /Link /Rect [0 0 10 10] /A << /S /URI /URI (https://" + QByteArray(5000, 'a') + ") >> >> "
                              + toSecond)
                << 2000 << QStringList{"10,30 50x20 > 1"};
        QTest::newRow("on a crop box") << QByteArray("/CropBox [50 50 250 350]")
                                       << QByteArray("<< /Subtype /Link /Rect [60 300 110 320] /Dest [5 0 R /Fit] >>")
                                       << 2000 << QStringList{"10,30 50x20 > 1"};
        QTest::newRow("on a page turned a quarter") << QByteArray("/Rotate 90") << toSecond << 2000
                                                    << QStringList{"250,10 20x50 > 1"};
        QTest::newRow("on a page turned back a quarter") << QByteArray("/Rotate -90") << toSecond << 2000
                                                         << QStringList{"30,140 20x50 > 1"};
        // The spot a destination names on its page, from the top of that page as shown.
        QTest::newRow("spots on the page led to")
                << QByteArray()
                << QByteArray("<< /Subtype /Link /Rect [0 0 10 10] /Dest [5 0 R /XYZ 20 250 0] >> "
                              "<< /Subtype /Link /Rect [0 0 10 10] /Dest [5 0 R /FitH 100] >> "
                              "<< /Subtype /Link /Rect [0 0 10 10] /Dest [5 0 R /FitR 0 10 50 60] >> "
                              "<< /Subtype /Link /Rect [0 0 10 10] /Dest [5 0 R /XYZ null null null] >> "
                              "<< /Subtype /Link /Rect [0 0 10 10] /Dest [5 0 R /XYZ 0 900 0] >> "
                              "<< /Subtype /Link /Rect [0 0 10 10] /A << /S /GoTo /D [4 0 R /FitBH 300] >> >>")
                << 2000
                << QStringList{"0,290 10x10 > 1 @ 50", "0,290 10x10 > 1 @ 200", "0,290 10x10 > 1 @ 240",
                               "0,290 10x10 > 1", "0,290 10x10 > 1 @ 0", "0,290 10x10 > 0 @ 0"};
        QTest::newRow("no more than asked for") << QByteArray() << QByteArray(toSecond + " " + toSecond + " " + toSecond)
                                                << 2 << QStringList{"10,30 50x20 > 1", "10,30 50x20 > 1"};
    }
    void linksOfAPage()
    {
        QFETCH(QByteArray, pageExtra);
        QFETCH(QByteArray, annotations);
        QFETCH(int, most);
        QFETCH(QStringList, links);
        const QList<QByteArray> objects{
                "<< /Type /Catalog /Pages 2 0 R /Dests << /first [4 0 R /Fit] >> >>",
                "<< /Type /Pages /Kids [4 0 R 5 0 R] /Count 2 >>", "<< >>",
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] " + pageExtra + " /Annots [" + annotations + "] >>",
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] >>"};
        const QByteArray book = testsupport::assemblePdf(objects);
        QCOMPARE(described(tonquil::readPageLinks(book, 0, most)), links);
        QCOMPARE(described(tonquil::readPageLinks(testsupport::assemblePackedPdf(objects), 0, most)), links);
        QVERIFY(tonquil::readPageLinks(book, 1).isEmpty());
        QVERIFY(tonquil::readPageLinks(book, 2).isEmpty());
        QVERIFY(tonquil::readPageLinks(book, -1).isEmpty());
        QVERIFY(tonquil::readPageLinks("this is no book", 0).isEmpty());
    }

    // A page that gives no crop box or turn of its own takes the nearest node's above it,
    // for its own links and for the spot a link leads to on another.
    void aPageTakesItsBoxAndTurnFromTheTree()
    {
        const QList<QByteArray> objects{
                "<< /Type /Catalog /Pages 2 0 R >>",
                "<< /Type /Pages /Kids [3 0 R] /Count 2 /MediaBox [0 0 200 300] /Rotate 90 >>",
                "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 /CropBox [50 50 250 350] >>",
                "<< /Type /Page /Parent 3 0 R /Annots [6 0 R] >>",
                "<< /Type /Page /Parent 3 0 R /Rotate 0 >>",
                "<< /Subtype /Link /Rect [60 300 110 320] /Dest [5 0 R /XYZ 0 250 0] >>"};
        const QStringList links{"250,10 20x50 > 1 @ 100"};
        QCOMPARE(described(tonquil::readPageLinks(testsupport::assemblePdf(objects), 0)), links);
        QCOMPARE(described(tonquil::readPageLinks(testsupport::assemblePackedPdf(objects), 0)), links);
    }
};

TONQUIL_TEST_MAIN(TestPdfStructure)
#include "tst_pdfstructure.moc"
