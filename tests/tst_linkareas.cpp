// Link areas in the real window lie over the boxes drawn on the page, whatever the
// window's size and the page's shape.
#include "app/startup.h"
#include "controls/transparentbutton.h"
#include "links/urlopener.h"
#include "flipbook/pageturn.h"
#include "links/linklayer.h"
#include "mainwindow/mainwindow.h"
#include "controls/imageswitch.h"
#include "controls/bitmapbutton.h"
#include "flipbook/flipbookview.h"
#include "controls/pagebox.h"
#include "flipbook/turnsound.h"
#include "mainwindow/bottombar.h"
#include "mainwindow/buttonbar.h"
#include "mainwindow/headerbar.h"
#include "testsupport.h"

#include <QApplication>
#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

using namespace tonquil;

using namespace testsupport;

namespace {

// The link row of the boxed pages, in link units (x, y, xx, yy): low on the page,
// where a row mapped onto the whole surface would miss the box.
constexpr int boxX = 200, boxY = 600, boxXX = 450, boxYY = 680;
// Page 1 is the first spread's lone page; pages 2 and 3 a whole spread.
constexpr int boxedPages[] = {1, 2, 3};

QUrl boxUrl(int page)
{
    return QUrl(QStringLiteral("https://links.example/page-%1").arg(page));
}

// A book of pages of the given size, each boxed page carrying a red box
// exactly where its link row says.
QByteArray boxedBook(QSizeF pagePoints, int pages = 8)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(pagePoints, QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(72);
        QPainter p(&writer);
        const qreal sx = pagePoints.width() / 703, sy = pagePoints.height() / 998;
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                writer.newPage();
            if (std::find(std::begin(boxedPages), std::end(boxedPages), i) != std::end(boxedPages))
                p.fillRect(QRectF(QPointF(boxX * sx, boxY * sy), QPointF(boxXX * sx, boxYY * sy)), Qt::red);
        }
    }
    return bytes;
}

// The red box as drawn on the surface, in the coordinates of the panel that holds
// the surfaces and the link buttons. Pixels at least half covered count.
QRect drawnBox(PageSurface *surface)
{
    return shownPixels(surface, [](QRgb c) { return qRed(c) - qGreen(c) >= 128 && qRed(c) - qBlue(c) >= 128; });
}

QList<TransparentButton *> shownButtons(const tonquil::LinkLayer::Pool &pool)
{
    QList<TransparentButton *> shown;
    for (TransparentButton *b : pool) {
        if (!b->isHidden())
            shown.append(b);
    }
    return shown;
}

} // namespace

class TestLinkAreas : public QObject
{
    Q_OBJECT
    ReaderRun m_run;
    QList<QUrl> m_opened;

    // Clicks the window itself, so the click goes to whatever lies at that point.
    static void clickAt(QPoint inPanel)
    {
        QWindow *window = mainWindow()->windowHandle();
        QTest::mouseClick(window, Qt::LeftButton, {}, mainWindow()->flipBook()->pageArea()->mapTo(mainWindow(), inPanel));
    }

    // The surface's one link button covers its drawn box within a pixel or two, a
    // click on the box opens the page's address and one on the paper below does not.
    void checkSurface(PageSurface *surface, const tonquil::LinkLayer::Pool &pool, int page)
    {
        const QRect box = drawnBox(surface);
        QVERIFY2(!box.isEmpty(), "the box is not on the surface");
        const QList<TransparentButton *> shown = shownButtons(pool);
        QCOMPARE(shown.size(), 1);
        const QRect button = shown[0]->geometry();
        const auto where = [&] {
            return QStringLiteral("page %1: box %2,%3 %4x%5, button %6,%7 %8x%9")
                .arg(page).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
                .arg(button.x()).arg(button.y()).arg(button.width()).arg(button.height()).toLocal8Bit();
        };
        QVERIFY2(button.adjusted(-2, -2, 2, 2).contains(box), where().constData());
        QVERIFY2(box.adjusted(-2, -2, 2, 2).contains(button), where().constData());

        m_opened.clear();
        const int belowBox = box.bottom() + 8;
        if (belowBox < surface->geometry().bottom()) {
            clickAt(QPoint(box.center().x(), belowBox));
            QVERIFY2(m_opened.isEmpty(), where().constData());
        }
        clickAt(box.center());
        QCOMPARE(m_opened, QList<QUrl>{boxUrl(page)});
    }

private Q_SLOTS:
    void initTestCase()
    {
        prepareReaderTests();
        tonquil::setExternalOpener([this](const QUrl &url) { m_opened.append(url); });
    }

    void cleanup() { m_run.stop(); }

    void linkAreasCoverTheDrawnBoxes_data()
    {
        QTest::addColumn<QSizeF>("page");
        QTest::addColumn<QSize>("window");
        const QSizeF letter(612, 792);
        QTest::newRow("letter, 1089x807") << letter << QSize(1089, 807);
        QTest::newRow("letter, 1920x1080") << letter << QSize(1920, 1080);
        // Narrower than the spread: the pictures are far shorter than the surfaces.
        QTest::newRow("letter, 660x900") << letter << QSize(660, 900);
        QTest::newRow("a4, 1280x1024") << QSizeF(595, 842) << QSize(1280, 1024);
        QTest::newRow("book shape, 1089x807") << QSizeF(634, 900) << QSize(1089, 807);
    }
    void linkAreasCoverTheDrawnBoxes()
    {
        QFETCH(QSizeF, page);
        QFETCH(QSize, window);
        QList<LinkFixture> links;
        for (int p : boxedPages)
            links.append({3, p, boxX, boxY, boxXX, boxYY, QVariant(), boxUrl(p).toString()});
        QVERIFY(m_run.start({{1, makePdf(9)}, {3, boxedBook(page)}}, links));
        mainWindow()->showNormal();
        mainWindow()->resize(window);
        QTRY_COMPARE(mainWindow()->size(), window);
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 0);

        checkSurface(mainWindow()->flipBook()->rightSurface(), mainWindow()->flipBook()->links()->pool(tonquil::LinkLayer::Side::Right), 1);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(shownButtons(mainWindow()->flipBook()->links()->pool(tonquil::LinkLayer::Side::Left)).isEmpty());

        mainWindow()->flipBook()->goToPage(2);
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow()->flipBook()->picturesSettled(), 10000);
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 2);
        checkSurface(mainWindow()->flipBook()->leftSurface(), mainWindow()->flipBook()->links()->pool(tonquil::LinkLayer::Side::Left), 2);
        if (QTest::currentTestFailed())
            return;
        checkSurface(mainWindow()->flipBook()->rightSurface(), mainWindow()->flipBook()->links()->pool(tonquil::LinkLayer::Side::Right), 3);
    }

    // A page taller than its surface is cut off at the surface's foot, and so are its links.
    void linksBelowACutOffPageGetNoButton()
    {
        const QSizeF tall(200, 900);
        // At 1089 x 807 the picture is 2300 high on a 725-high surface: units past about 315 are below it.
        QVERIFY(m_run.start({{1, makePdf(9)}, {3, makePdf(8, tall.width(), tall.height())}},
                            {{3, 1, 100, 100, 300, 150, QVariant(), QStringLiteral("https://links.example/seen")},
                             {3, 1, 100, 300, 300, 400, QVariant(), QStringLiteral("https://links.example/cut")},
                             {3, 1, 100, 500, 300, 600, QVariant(), QStringLiteral("https://links.example/hidden")}}));
        mainWindow()->showNormal();
        mainWindow()->resize(1089, 807);
        QTRY_COMPARE(mainWindow()->size(), QSize(1089, 807));
        const QRect surface = mainWindow()->flipBook()->rightSurface()->geometry();
        const QList<TransparentButton *> shown = shownButtons(mainWindow()->flipBook()->links()->pool(tonquil::LinkLayer::Side::Right));
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0]->hint(), QStringLiteral("https://links.example/seen"));
        QCOMPARE(shown[1]->hint(), QStringLiteral("https://links.example/cut"));
        QVERIFY(surface.contains(shown[1]->geometry()));
        QCOMPARE(shown[1]->geometry().bottom(), surface.bottom());
    }
};

TONQUIL_TEST_MAIN(TestLinkAreas)
#include "tst_linkareas.moc"
