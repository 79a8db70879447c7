// Pages of extreme shape on a dense screen: the flip book and document mode never ask the
// engine for more than the render bound, and links lie on the smaller picture drawn.
#include "controls/transparentbutton.h"
#include "flipbook/pageturn.h"
#include "links/hotspotgeometry.h"
#include "links/linklayer.h"
#include "links/urlopener.h"
#include "controls/imageswitch.h"
#include "controls/bitmapbutton.h"
#include "flipbook/flipbookview.h"
#include "controls/pagebox.h"
#include "flipbook/turnsound.h"
#include "mainwindow/bottombar.h"
#include "mainwindow/buttonbar.h"
#include "mainwindow/headerbar.h"
#include "outsizedbooks.h"
#include "testsupport.h"

#include <QApplication>
#include <QTest>

using namespace tonquil;

using namespace testsupport;

namespace {

// The page's white paper as drawn on the surface, in the coordinates of the panel that
// holds the surfaces and the link buttons.
QRect drawnPaper(PageSurface *surface)
{
    // The mask drops the alpha byte, so only pure white counts as paper; a pixel even slightly
    // tinted by smoothing falls outside the rectangle.
    return shownPixels(surface, [](QRgb c) { return (c & 0xffffff) == 0xffffff; });
}

} // namespace

// The tests with data rows start a reader of their own in m_run for each row, with a book made
// from that row's page size, and cleanup() stops it again. No row therefore sees the window state
// or the book of the one before.
class TestOutsizedPages : public QObject
{
    Q_OBJECT
    ReaderRun m_run;
    // Handed to prepareReaderTests() once and emptied before each row, so what it holds at the end
    // of a row belongs to that row alone.
    QStringList m_messages;

    // Both pictures the flip book holds are there and within the bound, at the screen's ratio.
    static void checkPictures()
    {
        // A failing check in here returns from this helper only; the calling test carries on with
        // its next line, though the row is already marked as failed.
        for (const QImage *picture : {&mainWindow()->flipBook()->leftPicture(), &mainWindow()->flipBook()->rightPicture()}) {
            QVERIFY(!picture->isNull());
            QCOMPARE(picture->devicePixelRatio(), 2.0);
            // QImage::size() counts device pixels, not the halved logical size, so this is the
            // measure to hold against the bound.
            QVERIFY2(tonquil::fitsRenderBound(picture->size()), outsized::describe(picture->size()).constData());
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        prepareReaderTests(&m_messages);
        // An opener that does nothing keeps a followed link from starting the desktop's browser
        // during the run.
        tonquil::setExternalOpener([](const QUrl &) {});
    }

    void init() { m_messages.clear(); }
    // Runs after a failed row too, so a reader left open by an early return is still stopped.
    void cleanup() { m_run.stop(); }

    void theFlipBookShowsAndTurnsThem_data()
    {
        QTest::addColumn<QSizeF>("points");
        for (const outsized::Shape &shape : outsized::shapes())
            QTest::newRow(shape.name) << shape.points;
    }
    void theFlipBookShowsAndTurnsThem()
    {
        QFETCH(QSizeF, points);
        QVERIFY(m_run.start({{3, makePdf(12, points.width(), points.height())}}));
        QCOMPARE(mainWindow()->devicePixelRatioF(), 2.0);
        checkPictures();
        // Two steps forward, then both ends. The names double as the failure message of the spread
        // check below.
        for (const char *turn : {"next", "next", "last", "first"}) {
            if (turn == QByteArrayView("next"))
                press("next");
            else if (turn == QByteArrayView("last"))
                press("last");
            else
                press("first");
            // Pictures come after the turn has begun; checking sooner could look at those of the
            // spread being left.
            QTRY_VERIFY_WITH_TIMEOUT(mainWindow()->flipBook()->picturesSettled(), 10000);
            // Shows that the press really moved the book, as otherwise the picture check would
            // look at the opening spread again.
            QVERIFY2(mainWindow()->flipBook()->currentSpread() > 0 || turn == QByteArrayView("first"), turn);
            checkPictures();
        }
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(u'\n')));
    }

    void linksLieOnTheSmallerPicture_data()
    {
        QTest::addColumn<QSizeF>("points");
        QTest::addColumn<QSize>("strip"); // the drawn picture, clipped to the surface
        // A -1 stands for the surface's own extent, which is known only once the window has its
        // size; the test fills it in.
        QTest::newRow("a strip: one pixel wide, the surface's height") << QSizeF(1, 14400) << QSize(1, -1);
        QTest::newRow("a ribbon: the surface's width, one pixel high") << QSizeF(14400, 1) << QSize(-1, 1);
    }
    void linksLieOnTheSmallerPicture()
    {
        QFETCH(QSizeF, points);
        QFETCH(QSize, strip);
        // A link over the whole of the first spread's lone page.
        QVERIFY(m_run.start({{3, makePdf(8, points.width(), points.height())}},
                            {{3, 1, 0, 0, 703, 998, QVariant(), QStringLiteral("https://links.example/whole")}}));
        // A maximised or full-screen window need not follow resize(), so the window is made normal
        // first. The size must be reached before the surface is measured.
        mainWindow()->showNormal();
        mainWindow()->resize(1089, 807);
        QTRY_COMPARE(mainWindow()->size(), QSize(1089, 807));
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        PageSurface *surface = mainWindow()->flipBook()->rightSurface();
        const QSize expected(strip.width() < 0 ? surface->width() : strip.width(),
                             strip.height() < 0 ? surface->height() : strip.height());

        const QRect paper = drawnPaper(surface);
        // The paper begins at the surface's top left corner, and only its one-pixel side differs
        // from the surface's own extent.
        QCOMPARE(paper, QRect(surface->pos(), expected));
        QList<TransparentButton *> shown;
        // The pool also holds buttons not in use, which are hidden. isHidden() asks about the
        // button's own state, whereas isVisible() would also depend on its parents.
        for (TransparentButton *button : mainWindow()->flipBook()->links()->pool(tonquil::LinkLayer::Side::Right)) {
            if (!button->isHidden())
                shown.append(button);
        }
        // Has to stand before shown[0]: a failure returns here, so an empty list is never indexed.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0]->geometry(), paper);
    }

    void documentModeOpensThemInEveryZoom_data()
    {
        QTest::addColumn<QSizeF>("points");
        QTest::addColumn<QString>("zoom");
        for (const outsized::Shape &shape : outsized::shapes()) {
            for (const char *zoom : {"whole page", "page width", "free zoom", "free zoom at 500%"})
                QTest::addRow("%s, %s", shape.name, zoom) << shape.points << QString::fromLatin1(zoom);
        }
    }
    void documentModeOpensThemInEveryZoom()
    {
        QFETCH(QSizeF, points);
        QFETCH(QString, zoom);
        QVERIFY(m_run.start({{3, makePdf(6, points.width(), points.height())}}));
        outsized::checkDocumentMode(zoom);
    }
};

int main(int argc, char **argv)
{
    // Qt reads this variable while the application object is built, so it has to be set before
    // that. It gives the ratio of 2.0 that the tests compare with.
    qputenv("QT_SCALE_FACTOR", "2");
    testsupport::isolateUserFolders();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Norvane"));
    QCoreApplication::setApplicationName(QStringLiteral("NorvaneTonquil"));
    TestOutsizedPages test;
    // qExec() returns the number of failed tests, so the process ends with zero only when none
    // failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_outsizedpages.moc"
