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

Q_DECLARE_METATYPE(tonquil::TurnDirection)

namespace {

const QSize surfaceSize(240, 320);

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
        QSignalSpy frames(&turn, &PageTurn::frameDrawn);
        QVERIFY(turn.startByHand(direction, shown, incoming, SpreadPlacement{}));
        turn.setHandProgress(progress);
        QVERIFY(!frames.isEmpty());
        const auto half = frames.last().at(0).value<TurnHalf>();
        const QRect leafRect = frames.last().at(1).toRect();
        QVERIFY(!leafRect.isEmpty());

        const bool firstHalf = half == TurnHalf::First;
        QWidget *surface = forward == firstHalf ? &right : &left;
        QColor leaf, under;
        if (forward)
            std::tie(leaf, under) = firstHalf ? std::pair(Qt::green, Qt::yellow) : std::pair(Qt::blue, Qt::red);
        else
            std::tie(leaf, under) = firstHalf ? std::pair(Qt::red, Qt::blue) : std::pair(Qt::yellow, Qt::green);
        const int underBottom = forward == firstHalf ? underHeight : surfaceSize.height();

        QImage shot(surfaceSize * dpr, QImage::Format_RGB32);
        shot.setDevicePixelRatio(dpr);
        shot.fill(Qt::black); // nothing left unpainted reads as the page area's colour
        {
            QPainter p(&shot);
            QVERIFY(turn.paint(p, surface));
        }
        for (int y = 1; y < surfaceSize.height(); y += 7) {
            for (int x = 0; x < surfaceSize.width(); ++x) {
                const QColor expected = leafRect.contains(x, y) ? leaf : y < underBottom ? under : pageAreaColour;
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
};

QTEST_MAIN(TestPageTurn)
#include "tst_pageturn.moc"
