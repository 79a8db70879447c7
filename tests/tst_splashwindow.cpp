// The splash's rounded corners: see-through, with no magenta fringe left inside the
// window, on ordinary and on dense screens.
#include "app/splashmask.h"
#include "app/splashwindow.h"
#include "testsupport.h"

#include <QApplication>
#include <QPainter>
#include <QtMath>
#include <QBitmap>
#include <QProcess>
#include <QTest>

#include <cmath>

using namespace tonquil;

namespace {

// Red and blue both well above green: the key colour, whole or blended into the frame.
bool pinkish(QRgb pixel)
{
    return std::min(qRed(pixel) - qGreen(pixel), qBlue(pixel) - qGreen(pixel)) > 40;
}

} // namespace

class TestSplashWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cornersShowNoMagenta()
    {
        SplashWindow splash;
        if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
            QCOMPARE(splash.devicePixelRatioF(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
        const QRegion shown = splash.mask();
        const QRect all = splash.rect();
        // The corners are cut, and nothing but the corners.
        for (const QPoint corner : {all.topLeft(), all.topRight(), all.bottomLeft(), all.bottomRight()})
            QVERIFY2(!shown.contains(corner), qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
        qint64 cut = 0;
        for (int y = 0; y < all.height(); ++y)
            for (int x = 0; x < all.width(); ++x)
                cut += !shown.contains(QPoint(x, y));
        QVERIFY2(cut > 4 * 20 && cut < 4 * 14 * 14, qPrintable(QString::number(cut))); // four corners of radius 14

        // Every device pixel that shows near the cut is frame colour.
        const QImage grabbed = splash.grab().toImage();
        const qreal ratio = splash.devicePixelRatioF();
        QCOMPARE(grabbed.width(), qRound(all.width() * ratio));
        int checked = 0;
        for (int y = 0; y < all.height(); ++y) {
            for (int x = 0; x < all.width(); ++x) {
                if (!shown.contains(QPoint(x, y)))
                    continue;
                const QRect near = QRect(x - 3, y - 3, 7, 7).intersected(all);
                if (shown.intersected(near) == QRegion(near))
                    continue; // not beside the cut
                ++checked;
                for (int dy = 0; dy < qRound(ratio); ++dy)
                    for (int dx = 0; dx < qRound(ratio); ++dx) {
                        const QRgb pixel = grabbed.pixel(qRound(x * ratio) + dx, qRound(y * ratio) + dy);
                        QVERIFY2(!pinkish(pixel), qPrintable(QStringLiteral("%1,%2 (+%3,%4) is %5,%6,%7")
                                                                     .arg(x).arg(y).arg(dx).arg(dy).arg(qRed(pixel))
                                                                     .arg(qGreen(pixel)).arg(qBlue(pixel))));
                    }
            }
        }
        QVERIFY(checked > 40);
    }

    // The same on a screen of twice the density, where the picture has twice the pixels
    // of the mask: run in a process of its own, as the scale is read at start.
    void cornersShowNoMagentaAtDoubleDensity()
    {
        if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
            QSKIP("already the run at double density");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("cornersShowNoMagenta")});
        QVERIFY(child.waitForFinished(60000));
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, child.readAll().constData());
    }

    // At any pixel ratio, a logical pixel is cut exactly when at least half of the device
    // pixels under it are magenta reaching the border; magenta within the art stays.
    void cutOutWeighsEveryLogicalPixel_data()
    {
        QTest::addColumn<qreal>("ratio");
        for (const qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0})
            QTest::addRow("%g", ratio) << ratio;
    }
    void cutOutWeighsEveryLogicalPixel()
    {
        QFETCH(qreal, ratio);
        const QSize logical(40, 30);
        QImage art(qCeil(logical.width() * ratio), qCeil(logical.height() * ratio), QImage::Format_RGB32);
        art.fill(QColor(255, 0, 255));
        const QColor frame(40, 36, 40);
        const QRect blob(qRound(18 * ratio), qRound(13 * ratio), qRound(4 * ratio), qRound(4 * ratio));
        {
            QPainter p(&art); // hard edges: each device pixel is magenta or frame
            p.setPen(Qt::NoPen);
            p.setBrush(frame);
            p.drawRoundedRect(QRectF(3 * ratio, 3 * ratio, 34 * ratio, 24 * ratio), 7 * ratio, 7 * ratio);
            p.fillRect(blob, QColor(255, 0, 255));
        }
        const SplashCutOut cutOut = cutOutMagenta(art, logical);
        QCOMPARE(cutOut.mask.size(), logical);

        const auto cutAway = [&](int x, int y) { return art.pixel(x, y) == qRgb(255, 0, 255) && !blob.contains(x, y); };
        const double rx = double(art.width()) / logical.width();
        const double ry = double(art.height()) / logical.height();
        int cutCells = 0;
        for (int ly = 0; ly < logical.height(); ++ly) {
            for (int lx = 0; lx < logical.width(); ++lx) {
                const int left = int(std::floor(lx * rx));
                const int top = int(std::floor(ly * ry));
                const int right = std::min(art.width() - 1, std::max(left, int(std::ceil((lx + 1) * rx)) - 1));
                const int bottom = std::min(art.height() - 1, std::max(top, int(std::ceil((ly + 1) * ry)) - 1));
                int cut = 0;
                for (int y = top; y <= bottom; ++y)
                    for (int x = left; x <= right; ++x)
                        cut += cutAway(x, y);
                const bool expectCut = 2 * cut >= (right - left + 1) * (bottom - top + 1);
                cutCells += expectCut;
                const bool shown = cutOut.mask.pixelIndex(lx, ly) == 1; // set bits show
                QVERIFY2(shown != expectCut, qPrintable(QStringLiteral("logical %1,%2: %3 of its device pixels cut")
                                                                .arg(lx).arg(ly).arg(cut)));
            }
        }
        QVERIFY2(cutCells > 4 * 6, qPrintable(QString::number(cutCells))); // the four corners at least
        // The art's own magenta is left as it is.
        QCOMPARE(cutOut.picture.pixel(blob.center()), qRgb(255, 0, 255));
    }
};

TONQUIL_TEST_MAIN(TestSplashWindow)
#include "tst_splashwindow.moc"
