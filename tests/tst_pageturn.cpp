// What a turn's frames show on a surface: the leaf where it stands, the page it uncovers
// around it, and the page area's colour where neither lies.
#include "controls/pageareacolour.h"
#include "flipbook/pagesurface.h"
#include "flipbook/pageturn.h"

#include <QApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace tonquil;

// Test tables hold their cells by meta type, so a direction can be a column only once registered.
// The macro has to stand at global scope, hence the full name.
Q_DECLARE_METATYPE(tonquil::TurnDirection)

namespace {

const QSize surfaceSize(240, 320);

// A page each of whose columns has a colour of its own: where a column lands shows.
QImage columns(QSize size, qreal dpr)
{
    // The picture is made in device pixels: 240 wide at dpr 1.5 gives 360 columns, each with its
    // own colour.
    QImage picture(size * dpr, QImage::Format_RGB32);
    picture.setDevicePixelRatio(dpr);
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        // Red holds the column's low byte and green its high byte, so columns past 255 stay
        // distinct: column 300 becomes red 44, green 1. The constant blue marks a pixel as
        // belonging to such a page.
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgb(x & 0xff, x >> 8, 200);
    }
    return picture;
}

// The regions painted on a widget.
class PaintRecorder : public QObject
{
public:
    QList<QRegion> painted;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted.append(static_cast<QPaintEvent *>(event)->region());
        // The event is passed on, so the watched widget still paints itself.
        return false;
    }
};

QImage page(QColor colour, QSize size, qreal dpr)
{
    QImage picture(size * dpr, QImage::Format_RGB32);
    picture.setDevicePixelRatio(dpr);
    picture.fill(colour);
    return picture;
}

} // namespace

class TestPageTurn : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void framesShowLeafAndPageUnder_data()
    {
        QTest::addColumn<TurnDirection>("direction");
        QTest::addColumn<qreal>("progress");
        QTest::addColumn<qreal>("dpr");
        QTest::addColumn<int>("underHeight"); // a page of another shape leaves the foot bare
        for (const qreal dpr : {1.0, 2.0}) {
            const QByteArray at = dpr == 1 ? "" : " at 2x";
            QTest::newRow("forward, just begun" + at) << TurnDirection::Forward << 0.02 << dpr << 320;
            QTest::newRow("forward, halfway to the spine" + at) << TurnDirection::Forward << 0.25 << dpr << 320;
            QTest::newRow("forward, past the spine" + at) << TurnDirection::Forward << 0.7 << dpr << 320;
            QTest::newRow("back, just begun" + at) << TurnDirection::Backward << 0.02 << dpr << 320;
            QTest::newRow("back, past the spine" + at) << TurnDirection::Backward << 0.9 << dpr << 320;
            QTest::newRow("forward, a shorter page under" + at) << TurnDirection::Forward << 0.1 << dpr << 200;
        }
    }
    void framesShowLeafAndPageUnder()
    {
        QFETCH(TurnDirection, direction);
        QFETCH(qreal, progress);
        QFETCH(qreal, dpr);
        QFETCH(int, underHeight);
        PageSurface left, right;
        left.resize(surfaceSize);
        right.resize(surfaceSize);
        PageTurn turn(&left, &right);
        const QSize shorter(surfaceSize.width(), underHeight);
        // The pages the first half uncovers are the shorter ones.
        const bool forward = direction == TurnDirection::Forward;
        const SpreadPictures shown{page(Qt::red, forward ? surfaceSize : shorter, dpr), page(Qt::green, surfaceSize, dpr)};
        const SpreadPictures incoming{page(Qt::blue, surfaceSize, dpr), page(Qt::yellow, forward ? shorter : surfaceSize, dpr)};
        // The spy is connected before the turn starts, so it holds each frame from the first on.
        QSignalSpy frames(&turn, &PageTurn::frameDrawn);
        QVERIFY(turn.startByHand(direction, shown, incoming, SpreadPlacement{}));
        turn.setHandProgress(progress);
        QVERIFY(!frames.isEmpty());
        // The half and the leaf's place come from the last frame announced, so the test checks
        // that the painting agrees with the signal rather than working out the squeeze itself.
        const auto half = frames.last().at(0).value<TurnHalf>();
        const QRect leafRect = frames.last().at(1).toRect();
        QVERIFY(!leafRect.isEmpty());

        const bool firstHalf = half == TurnHalf::First;
        // A forward turn lifts the right page and lays it down on the left, a backward one the
        // reverse. So the right surface is the one in motion for forward and first half, or for
        // backward and second half.
        QWidget *surface = forward == firstHalf ? &right : &left;
        QColor leaf, under;
        // In the first half the leaf is a shown page over the incoming page of the same side; in
        // the second it is an incoming page coming down over a shown one. Forward and second half
        // thus gives blue over red, both left pages.
        if (forward)
            std::tie(leaf, under) = firstHalf ? std::pair(Qt::green, Qt::yellow) : std::pair(Qt::blue, Qt::red);
        else
            std::tie(leaf, under) = firstHalf ? std::pair(Qt::red, Qt::blue) : std::pair(Qt::yellow, Qt::green);
        // Only the forward row at 0.1 has an under page of 200: in the first half, rows from y 200
        // down, beside the leaf, must show the page area's colour.
        const int underBottom = forward == firstHalf ? underHeight : surfaceSize.height();

        QImage shot(surfaceSize * dpr, QImage::Format_RGB32);
        shot.setDevicePixelRatio(dpr);
        shot.fill(Qt::black); // nothing left unpainted reads as the page area's colour
        {
            // The block ends the painter before the picture's pixels are read.
            QPainter p(&shot);
            QVERIFY(turn.paint(p, surface));
        }
        // Sampling rows keeps the test short, while every column is checked so that a leaf edge
        // one pixel off is caught.
        for (int y = 1; y < surfaceSize.height(); y += 7) {
            for (int x = 0; x < surfaceSize.width(); ++x) {
                const QColor expected = leafRect.contains(x, y) ? leaf : y < underBottom ? under : pageAreaColour;
                // The expected colour is chosen in logical pixels and read in device pixels: 100,8
                // at 2x is read at 200,16.
                const QColor got = shot.pixelColor(QPoint(x, y) * dpr);
                if (got != expected) {
                    QFAIL(qPrintable(QStringLiteral("at %1,%2 (leaf %3,%4 %5x%6): %7, not %8")
                                             .arg(x).arg(y).arg(leafRect.x()).arg(leafRect.y())
                                             .arg(leafRect.width()).arg(leafRect.height())
                                             .arg(got.name(), expected.name())));
                }
            }
        }
    }

    // A turn's first frame squeezes the leaf's outer half only: the rest of the page stays
    // where it stood and only that half is painted, which is what a key waits for on a large
    // screen. The next frame squeezes the leaf evenly.
    void theFirstFrameChangesTheOuterHalfOnly_data()
    {
        QTest::addColumn<TurnDirection>("direction");
        QTest::addColumn<qreal>("dpr");
        QTest::newRow("forward") << TurnDirection::Forward << 1.0;
        QTest::newRow("back") << TurnDirection::Backward << 1.0;
        QTest::newRow("forward at 2x") << TurnDirection::Forward << 2.0;
        QTest::newRow("back at 1.5x") << TurnDirection::Backward << 1.5;
    }
    void theFirstFrameChangesTheOuterHalfOnly()
    {
        QFETCH(TurnDirection, direction);
        QFETCH(qreal, dpr);
        QWidget area;
        area.resize(2 * surfaceSize.width(), surfaceSize.height());
        PageSurface left(&area), right(&area);
        left.setGeometry(QRect(QPoint(0, 0), surfaceSize));
        right.setGeometry(QRect(QPoint(surfaceSize.width(), 0), surfaceSize));
        area.show();
        // The surfaces must be on screen before the turn starts, as a hidden widget gets no paint
        // event to record.
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        PageTurn turn(&left, &right);
        left.onPaint = [&turn, &left](QPainter &p) { turn.paint(p, &left); };
        right.onPaint = [&turn, &right](QPainter &p) { turn.paint(p, &right); };
        qint64 now = 0;
        // The turn reads its time from this variable, so its clock stands still until the test
        // moves it on.
        turn.setClock([&now] { return now; });
        const bool forward = direction == TurnDirection::Forward;
        PageSurface &surface = forward ? right : left;
        const QImage leaf = columns(surfaceSize, dpr);
        // The leaf about to turn has the numbered columns, right for forward and left for back;
        // the other pages are plain, so they can't be mistaken for it.
        const SpreadPictures shown{forward ? page(Qt::red, surfaceSize, dpr) : leaf,
                                   forward ? leaf : page(Qt::red, surfaceSize, dpr)};
        const SpreadPictures incoming{page(Qt::blue, surfaceSize, dpr), page(Qt::yellow, surfaceSize, dpr)};
        PaintRecorder recorder;
        surface.installEventFilter(&recorder);

        QVERIFY(turn.start(direction, shown, incoming, SpreadPlacement{}));
        // No event loop has run since the start, so this one paint happened within the call
        // itself.
        QCOMPARE(recorder.painted.size(), 1);
        const QRect strip = recorder.painted.first().boundingRect();
        QCOMPARE(strip.height(), surfaceSize.height());
        QVERIFY2(strip.width() <= surfaceSize.width() / 2, qPrintable(QString::number(strip.width())));
        // The strip must touch the outer edge: x 239 on the right page, as QRect's right is its
        // last pixel, and x 0 on the left page.
        QCOMPARE(forward ? strip.right() : strip.left(), forward ? surfaceSize.width() - 1 : 0);

        // Draws the turn's present frame into a picture directly, without a paint event, so the
        // recorder's list doesn't grow.
        const auto painted = [&] {
            QImage shot(surfaceSize * dpr, QImage::Format_RGB32);
            shot.setDevicePixelRatio(dpr);
            QPainter p(&shot);
            turn.paint(p, &surface);
            return shot;
        };
        // Outside the strip every column is the page's own; inside it, the leaf's outer
        // columns in their order, then the page the leaf uncovers.
        const QImage first = painted();
        // One row is enough, since neither the numbered columns nor the plain pages vary down the
        // page.
        const int y = first.height() / 2;
        const QRect stripOnDevice(strip.topLeft() * dpr, strip.size() * dpr);
        // Starts one past the inner edge, so that whichever column comes first passes the order
        // check.
        int last = forward ? -1 : leaf.width();
        bool uncovered = false;
        for (int x = 0; x < first.width(); ++x) {
            // The scan runs from the spine outwards in both directions; going back at 1.5x it
            // begins at column 359 and ends at 0.
            const int at = forward ? x : first.width() - 1 - x;
            const QRgb got = first.pixel(at, y);
            if (!stripOnDevice.contains(at, y)) {
                QCOMPARE(got, leaf.pixel(at, y));
                continue;
            }
            // Yellow has a blue part of 0 and blue one of 255, so neither can pass for a leaf
            // column with its 200.
            if (got == QColor(forward ? Qt::yellow : Qt::blue).rgb()) {
                uncovered = true;
                continue;
            }
            // Once the uncovered page has been seen, no leaf column may follow further out.
            QVERIFY2(!uncovered && qBlue(got) == 200, qPrintable(QStringLiteral("column %1").arg(at)));
            const int column = qRed(got) + 256 * qGreen(got);
            // Squeezing may leave columns out but must not repeat or reverse them, so the order is
            // strict.
            QVERIFY(forward ? column > last : column < last);
            last = column;
        }
        QVERIFY(uncovered);
        // The leaf's outermost column must still be drawn, which shows that the leaf was squeezed
        // and not cut off: column 479 for forward at 2x.
        QCOMPARE(last, forward ? leaf.width() - 1 : 0);

        // The next frame paints the whole leaf, squeezed evenly: its middle column is no
        // longer the page's own.
        now += 20;
        // Waiting runs the event loop, which lets the turn draw again now that its clock reads 20.
        QTRY_VERIFY(recorder.painted.size() > 1);
        // More than 180 of 240 pixels is wider than the first frame's strip could be, at most 120.
        QVERIFY(recorder.painted.last().boundingRect().width() > surfaceSize.width() * 3 / 4);
        const QImage next = painted();
        const int middle = next.width() / 2;
        QVERIFY(next.pixel(middle, y) != leaf.pixel(middle, y));
    }

    // A frame that changes no pixel shows nothing: the first frame moves the print of the
    // page, not only the blank paper at its edge, wherever the print lies, also when the
    // margins were read ahead while the spread was shown.
    void theFirstFrameMovesThePrint_data()
    {
        QTest::addColumn<QRect>("print");
        QTest::addColumn<qreal>("dpr");
        QTest::addColumn<bool>("readAhead");
        QTest::newRow("a block with margins") << QRect(48, 20, 144, 280) << 1.0 << false;
        QTest::newRow("a block with margins at 2x") << QRect(48, 20, 144, 280) << 2.0 << false;
        QTest::newRow("print in the inner half only") << QRect(10, 20, 90, 100) << 1.0 << false;
        QTest::newRow("print up to the outer edge") << QRect(100, 0, 140, 320) << 1.0 << false;
        QTest::newRow("inner half only, read ahead") << QRect(10, 20, 90, 100) << 1.0 << true;
        QTest::newRow("margins at 2x, read ahead") << QRect(48, 20, 144, 280) << 2.0 << true;
    }
    void theFirstFrameMovesThePrint()
    {
        QFETCH(QRect, print);
        QFETCH(qreal, dpr);
        QFETCH(bool, readAhead);
        QWidget area;
        PageSurface left(&area), right(&area);
        left.setGeometry(QRect(QPoint(0, 0), surfaceSize));
        right.setGeometry(QRect(QPoint(surfaceSize.width(), 0), surfaceSize));
        PageTurn turn(&left, &right);
        QImage printed = page(Qt::white, surfaceSize, dpr);
        const QImage under = page(Qt::white, surfaceSize, dpr);
        QPainter(&printed).fillRect(print, Qt::black);
        if (readAhead) {
            turn.readLeafMargins({under, printed});
            QCoreApplication::processEvents();
        }
        QVERIFY(turn.start(TurnDirection::Forward, {under, printed}, {under, under}, SpreadPlacement{}));
        QImage shot(surfaceSize * dpr, QImage::Format_RGB32);
        shot.setDevicePixelRatio(dpr);
        {
            QPainter p(&shot);
            QVERIFY(turn.paint(p, &right));
        }
        QVERIFY(shot != printed);
    }
};

QTEST_MAIN(TestPageTurn)
#include "tst_pageturn.moc"
