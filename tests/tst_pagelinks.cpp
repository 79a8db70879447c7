// The links over a page as the reader sees them (the database's rows and the book's own), and
// the way back along the links followed.
#include "links/linkhistory.h"
#include "links/pagelinks.h"
#include "testsupport.h"

#include <QTest>

using namespace tonquil;

namespace {

QString described(const QList<PlacedLink> &links)
{
    QStringList out;
    for (const PlacedLink &link : links) {
        const QRect &a = link.area;
        QString to = link.target.leadsToPage() ? QString::number(link.target.page) : link.target.address;
        if (link.target.top)
            to += QStringLiteral(" @ %1").arg(*link.target.top);
        out << QStringLiteral("%1,%2 %3x%4 > %5 \"%6\"").arg(a.x()).arg(a.y()).arg(a.width()).arg(a.height()).arg(to, link.hint);
    }
    return out.join(QStringLiteral("; "));
}

} // namespace

class TestPageLinks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A 703 x 998 point page drawn 703 x 998 on a surface at 100, 50: rows (in their units) and
    // the book's links (in points) land on the same pixels; a book's link under a row gives way.
    void rowsAndTheBooksOwnLinks_data()
    {
        QTest::addColumn<QList<LinkRow>>("rows");
        QTest::addColumn<QList<PdfLink>>("own");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QString>("placed");
        const PdfLink toChapter{QRectF(10, 20, 100, 10), 7, 35.5, {}};
        const PdfLink toAddress{QRectF(10, 100, 50, 10), -1, std::nullopt, QStringLiteral("https://example.org/mix")};
        const LinkRow rowToPage{10, 95, 60, 105, 12, QStringLiteral("https://example.org/row")};
        const LinkRow rowToAddress{300, 300, 400, 310, 1, QStringLiteral("www.example.org")};

        QTest::newRow("the book's own alone")
                << QList<LinkRow>{} << QList<PdfLink>{toChapter, toAddress} << QSize(703, 998)
                << QStringLiteral("110,70 100x10 > 7 @ 35.5 \"Page 7\"; "
                                  "110,150 50x10 > https://example.org/mix \"https://example.org/mix\"");
        QTest::newRow("rows first; an overlapped link of the book gives way")
                << QList<LinkRow>{rowToPage, rowToAddress} << QList<PdfLink>{toChapter, toAddress} << QSize(703, 998)
                << QStringLiteral("110,145 50x10 > 12 \"https://example.org/row\"; "
                                  "400,350 100x10 > www.example.org \"www.example.org\"; "
                                  "110,70 100x10 > 7 @ 35.5 \"Page 7\"");
        QTest::newRow("half the size: both follow the picture")
                << QList<LinkRow>{rowToAddress} << QList<PdfLink>{toChapter} << QSize(351, 499)
                << QStringLiteral("250,200 50x5 > www.example.org \"www.example.org\"; "
                                  "104,60 51x5 > 7 @ 35.5 \"Page 7\"");
        QTest::newRow("cut at the surface's foot, or left out below it")
                << QList<LinkRow>{} << QList<PdfLink>{{QRectF(0, 990, 20, 30), 1, {}, {}}, {QRectF(0, 1200, 20, 30), 2, {}, {}}}
                << QSize(703, 998) << QStringLiteral("100,1040 20x8 > 1 \"Page 1\"");
        QTest::newRow("a page of no size shows the rows only")
                << QList<LinkRow>{rowToAddress} << QList<PdfLink>{toChapter} << QSize()
                << QString();
    }
    void rowsAndTheBooksOwnLinks()
    {
        QFETCH(QList<LinkRow>, rows);
        QFETCH(QList<PdfLink>, own);
        QFETCH(QSize, picture);
        QFETCH(QString, placed);
        const QRect surface(100, 50, 703, 998);
        QCOMPARE(described(placePageLinks(rows, own, QSizeF(703, 998), picture, surface)), placed);
    }

    // A row's irpagina of 2 or more leads to its page; anything else opens its url.
    void rowTargets()
    {
        QCOMPARE(rowDestination({0, 0, 1, 1, 2, QStringLiteral("u")}), (LinkDestination{2, {}, {}}));
        QCOMPARE(rowDestination({0, 0, 1, 1, 1, QStringLiteral("u")}), (LinkDestination{-1, {}, QStringLiteral("u")}));
        QCOMPARE(rowDestination({0, 0, 1, 1, -4, QString()}), (LinkDestination{-1, {}, QString()}));
    }

    // The first link under a point answers: a row before the book's own.
    void theFirstLinkUnderThePointAnswers()
    {
        const QList<PlacedLink> links{{QRect(0, 0, 10, 10), {3, {}, {}}, {}}, {QRect(5, 5, 10, 10), {4, {}, {}}, {}}};
        QCOMPARE(linkAt(links, {6, 6})->target.page, 3);
        QCOMPARE(linkAt(links, {12, 12})->target.page, 4);
        QVERIFY(!linkAt(links, {20, 20}));
    }

    // Back and forward as in a browser: a new link drops what lay ahead, the same place is kept
    // once, and the oldest places go past the most kept.
    void backAndForward_data()
    {
        QTest::addColumn<QString>("steps"); // f<page>: follow a link from there; b<page>/w<page>: back/forward from there
        QTest::addColumn<QList<int>>("arrivals"); // where each back or forward goes, -1 for nowhere
        QTest::newRow("back and forward") << "f1 b10 w1" << QList<int>{1, 10};
        QTest::newRow("back twice, forward twice") << "f1 f10 b20 b10 w1 w10" << QList<int>{10, 1, 10, 20};
        QTest::newRow("nowhere to go") << "b1 w1" << QList<int>{-1, -1};
        QTest::newRow("a new link drops the way forward") << "f1 f10 b20 f10 w30" << QList<int>{10, -1};
        QTest::newRow("the same place once") << "f5 f5 b9 b5" << QList<int>{5, -1};
    }
    void backAndForward()
    {
        QFETCH(QString, steps);
        QFETCH(QList<int>, arrivals);
        LinkHistory history;
        QList<int> seen;
        for (const QString &step : steps.split(u' ')) {
            const BookPlace here{step.mid(1).toInt()};
            if (step[0] == u'f') {
                history.followed(here);
                continue;
            }
            const std::optional<BookPlace> to = step[0] == u'b' ? history.back(here) : history.forward(here);
            seen << (to ? to->page : -1);
        }
        QCOMPARE(seen, arrivals);
    }
    void theHistoryIsShort()
    {
        LinkHistory history;
        for (int page = 0; page < LinkHistory::mostPlaces + 10; ++page)
            history.followed({page});
        int steps = 0;
        BookPlace here{1000};
        while (const std::optional<BookPlace> to = history.back(here)) {
            here = *to;
            ++steps;
        }
        QCOMPARE(steps, LinkHistory::mostPlaces);
        QCOMPARE(here.page, 10); // the oldest went first
    }
};

TONQUIL_TEST_MAIN(TestPageLinks)
#include "tst_pagelinks.moc"
