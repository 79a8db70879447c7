// The links a book carries on its own pages, in the real main window: they answer in both
// modes beside the database's rows, and Alt+Left and the mouse's back button come back.
#include "app/startup.h"
#include "controls/transparentbutton.h"
#include "document/documentview.h"
#include "document/pagegeometry.h"
#include "flipbook/flipbookview.h"
#include "links/linklayer.h"
#include "links/urlopener.h"
#include "mainwindow/mainwindow.h"
#include "pdf/pdfdocument.h"
#include "testsupport.h"

#include <QScrollBar>
#include <QTest>

using namespace tonquil;
using namespace testsupport;

namespace {

constexpr double pageWidth = 317, pageHeight = 450;
constexpr int pageCount = 12;

// A book of blank pages whose page 1 (the first spread's lone page) is a contents page: a
// link to page 5 at a spot on it, one to page 6 by name, one to page 8 through an action,
// an address, one to a page the book lacks, and one to page 3 that a database row covers.
QByteArray contentsBook()
{
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R /Dests << /chapter.two [9 0 R /Fit] >> >>", ""};
    QByteArray kids;
    for (int i = 0; i < pageCount; ++i)
        kids += QByteArray::number(3 + i) + " 0 R ";
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pageCount) + " >>";
    const QByteArray box = "/MediaBox [0 0 317 450]";
    const auto page = [](int n) { return QByteArray::number(3 + n) + " 0 R"; };
    for (int i = 0; i < pageCount; ++i) {
        QByteArray annotations;
        if (i == 1) {
            annotations = "/Annots ["
                          "<< /Subtype /Link /Rect [20 380 120 400] /Dest [" + page(5) + " /XYZ 0 200 0] >> "
                          "<< /Subtype /Link /Rect [20 340 120 360] /Dest /chapter.two >> "
                          "<< /Subtype /Link /Rect [20 300 120 320] /A << /S /GoTo /D [" + page(8) + " /Fit] >> >> "
                          "<< /Subtype /Link /Rect [20 260 120 280] /A << /S /URI /URI (https://example.org/mix) >> >> "
                          "<< /Subtype /Link /Rect [20 220 120 240] /Dest [99 /Fit] >> "
                          "<< /Subtype /Link /Rect [20 180 120 200] /Dest [" + page(3) + " /Fit] >> ]";
        }
        objects << "<< /Type /Page /Parent 2 0 R " + box + " " + annotations + " >>";
    }
    return assemblePdf(objects);
}

// The database's row over the last link of the contents page (points 20..120 across,
// 250..270 down from the top), in its 703 x 998 units.
const LinkFixture coveringRow{3, 1, 44, 554, 266, 599, QVariant(), QStringLiteral("https://links.example/author")};

QList<TransparentButton *> shownButtons(LinkLayer::Side side)
{
    QList<TransparentButton *> shown;
    for (TransparentButton *b : mainWindow()->flipBook()->links()->pool(side)) {
        if (!b->isHidden())
            shown.append(b);
    }
    return shown;
}

TransparentButton *buttonWithHint(const QString &hint)
{
    for (TransparentButton *b : shownButtons(LinkLayer::Side::Right)) {
        if (b->hint() == hint)
            return b;
    }
    return nullptr;
}

void clickWindowAt(QWidget *widget, QPoint at)
{
    QTest::mouseClick(mainWindow()->windowHandle(), Qt::LeftButton, {}, widget->mapTo(mainWindow(), at));
}

PageStripView *strip()
{
    return mainWindow()->documentView()->view();
}

// A point of a page, in points from its top-left, in the document view's viewport.
QPoint inStrip(int page, QPointF points)
{
    const QPoint scroll(strip()->horizontalScrollBar()->value(), strip()->verticalScrollBar()->value());
    const PagePlacement placement{strip()->columnLayout().pages.value(page), mainWindow()->document()->pagePointSize(page)};
    return viewRectFromPoints(placement, QRectF(points, QSizeF(0, 0)), scroll).topLeft().toPoint();
}

void sendBackButton(QWidget *over)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), over->mapToGlobal(QPointF(5, 5)), Qt::BackButton,
                      Qt::BackButton, Qt::NoModifier);
    QApplication::sendEvent(over, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), over->mapToGlobal(QPointF(5, 5)), Qt::BackButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(over, &release);
}

} // namespace

class TestBookLinks : public QObject
{
    Q_OBJECT
    ReaderRun m_run;
    QList<QUrl> m_opened;

    void startOnContents()
    {
        QVERIFY(m_run.start({{1, contentsBook()}, {3, contentsBook()}}, {coveringRow}));
        mainWindow()->showNormal();
        mainWindow()->resize(1280, 900);
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow()->flipBook()->picturesSettled(), 10000);
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 0);
        // The book's links come from their worker after the page is shown.
        QTRY_VERIFY_WITH_TIMEOUT(buttonWithHint(QStringLiteral("Page 5")), 10000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        prepareReaderTests();
        tonquil::setExternalOpener([this](const QUrl &url) { m_opened.append(url); });
    }
    void init() { m_opened.clear(); }
    void cleanup() { m_run.stop(); }

    // Every link that leads somewhere answers with its hint; the broken one is left out, and
    // the one under the author's row gives way to the row.
    void theFlipBookShowsTheBooksLinks()
    {
        startOnContents();
        QStringList hints;
        for (TransparentButton *b : shownButtons(LinkLayer::Side::Right))
            hints << b->hint();
        QCOMPARE(hints, (QStringList{"https://links.example/author", "Page 5", "Page 6", "Page 8",
                                     "https://example.org/mix"}));
        // The link lies where the page shows it: 20..120 points across, 50..70 down.
        const QRect surface = mainWindow()->flipBook()->rightSurface()->geometry();
        const qreal scale = surface.width() / pageWidth;
        const QRect link = buttonWithHint(QStringLiteral("Page 5"))->geometry();
        QVERIFY2(qAbs(link.left() - (surface.left() + 20 * scale)) <= 1 && qAbs(link.top() - (surface.top() + 50 * scale)) <= 1
                         && qAbs(link.width() - 100 * scale) <= 2,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(link.x()).arg(link.y()).arg(link.width()).arg(link.height())));

        TransparentButton *address = buttonWithHint(QStringLiteral("https://example.org/mix"));
        clickWindowAt(mainWindow()->flipBook()->pageArea(), address->geometry().center());
        QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/mix"))});
        TransparentButton *row = buttonWithHint(QStringLiteral("https://links.example/author"));
        clickWindowAt(mainWindow()->flipBook()->pageArea(), row->geometry().center());
        QCOMPARE(m_opened.last(), QUrl(QStringLiteral("https://links.example/author")));
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 0);
    }

    // A click turns to the page; Alt+Left comes back, Alt+Right goes there again, and the
    // mouse's back button comes back too.
    void theFlipBookFollowsAndComesBack()
    {
        startOnContents();
        clickWindowAt(mainWindow()->flipBook()->pageArea(), buttonWithHint(QStringLiteral("Page 6"))->geometry().center());
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->flipBook()->currentSpread(), 6, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow()->flipBook()->picturesSettled(), 10000);
        QTest::keyClick(mainWindow()->windowHandle(), Qt::Key_Left, Qt::AltModifier);
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->flipBook()->currentSpread(), 0, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow()->flipBook()->picturesSettled(), 10000);
        QTest::keyClick(mainWindow()->windowHandle(), Qt::Key_Right, Qt::AltModifier);
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->flipBook()->currentSpread(), 6, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow()->flipBook()->picturesSettled(), 10000);
        sendBackButton(mainWindow()->flipBook()->leftSurface());
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->flipBook()->currentSpread(), 0, 10000);
    }

    // In document mode a click goes to the page, with the spot its destination names at the
    // view's top; Alt+Left returns to the place the reader stood on.
    void documentModeFollowsToTheSpotAndComesBack()
    {
        startOnContents();
        press("flip");
        QVERIFY(mainWindow()->documentView()->isVisible());
        mainWindow()->documentView()->goToPage(1);
        QTRY_VERIFY_WITH_TIMEOUT(strip()->columnLayout().pages.size() == pageCount, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(strip()->currentPage(), 1, 10000);
        const int before = strip()->verticalScrollBar()->value();

        // The hand and the hint over a link once the page's links are read.
        const QPoint toSpot = inStrip(1, QPointF(70, 60));
        QTRY_VERIFY_WITH_TIMEOUT(strip()->linkAt(toSpot).has_value(), 10000);
        QCOMPARE(strip()->linkAt(toSpot)->hint, QStringLiteral("Page 5"));
        QVERIFY(!strip()->linkAt(inStrip(1, QPointF(70, 210))).has_value()); // the broken one
        QCOMPARE(strip()->linkAt(inStrip(1, QPointF(70, 260)))->hint, QStringLiteral("https://links.example/author"));

        QTest::mouseClick(strip()->viewport(), Qt::LeftButton, {}, toSpot);
        QTRY_COMPARE_WITH_TIMEOUT(strip()->currentPage(), 5, 10000);
        // 200 points up from the foot is 250 down from the top: that height stands at the view's top.
        const int spotY = inStrip(5, QPointF(0, pageHeight - 200)).y();
        QVERIFY2(spotY >= 0 && spotY <= 40, qPrintable(QString::number(spotY)));

        QTest::keyClick(mainWindow()->windowHandle(), Qt::Key_Left, Qt::AltModifier);
        QTRY_COMPARE_WITH_TIMEOUT(strip()->currentPage(), 1, 10000);
        QVERIFY2(qAbs(strip()->verticalScrollBar()->value() - before) <= 2,
                 qPrintable(QStringLiteral("%1 against %2").arg(strip()->verticalScrollBar()->value()).arg(before)));

        // The way forward, and a link through an action, the same way.
        QTest::keyClick(mainWindow()->windowHandle(), Qt::Key_Right, Qt::AltModifier);
        QTRY_COMPARE_WITH_TIMEOUT(strip()->currentPage(), 5, 10000);
        sendBackButton(strip()->viewport());
        QTRY_COMPARE_WITH_TIMEOUT(strip()->currentPage(), 1, 10000);
        QTest::mouseClick(strip()->viewport(), Qt::LeftButton, {}, inStrip(1, QPointF(70, 140)));
        QTRY_COMPARE_WITH_TIMEOUT(strip()->currentPage(), 8, 10000);
        QVERIFY(m_opened.isEmpty());
    }

    // A page made to hurt, with 100,000 links: the first 2,000 answer, and the book turns on.
    void aPageOfAHundredThousandLinks()
    {
        QByteArray annotations;
        for (int i = 0; i < 100000; ++i) {
            const QByteArray x = QByteArray::number(i % 300), y = QByteArray::number(i % 440);
            annotations += "<< /Subtype /Link /Rect [" + x + " " + y + " " + x + ".5 " + y + ".5] /Dest [5 0 R /Fit] >>\n";
        }
        QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>",
                                  "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R] /Count 4 >>",
                                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 317 450] >>",
                                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 317 450] /Annots [" + annotations + "] >>",
                                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 317 450] >>",
                                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 317 450] >>"};
        QVERIFY(m_run.start({{3, assemblePdf(objects)}}));
        mainWindow()->showNormal();
        mainWindow()->resize(1280, 900);
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        QTRY_COMPARE_WITH_TIMEOUT(shownButtons(LinkLayer::Side::Right).size(), qsizetype(mostLinksPerPage), 20000);
        QCOMPARE(shownButtons(LinkLayer::Side::Right).first()->hint(), QStringLiteral("Page 2"));
        mainWindow()->flipBook()->next();
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->flipBook()->currentSpread(), 2, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow()->flipBook()->picturesSettled(), 10000);
        QVERIFY(shownButtons(LinkLayer::Side::Right).isEmpty());
    }

    // The book in the other language starts without the first one's way back.
    void anotherBookHasNoWayBack()
    {
        startOnContents();
        clickWindowAt(mainWindow()->flipBook()->pageArea(), buttonWithHint(QStringLiteral("Page 8"))->geometry().center());
        QTRY_COMPARE_WITH_TIMEOUT(mainWindow()->flipBook()->currentSpread(), 8, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow()->flipBook()->picturesSettled(), 10000);
        const quint64 first = mainWindow()->document()->bookGeneration();
        chooseLanguage(languageBox()->currentIndex() == 0 ? 1 : 0);
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow()->document()->bookGeneration() != first, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow()->flipBook()->picturesSettled(), 10000);
        const int spread = mainWindow()->flipBook()->currentSpread();
        QTest::keyClick(mainWindow()->windowHandle(), Qt::Key_Left, Qt::AltModifier);
        QTest::qWait(200);
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), spread);
    }
};

TONQUIL_TEST_MAIN(TestBookLinks)
#include "tst_booklinks.moc"
