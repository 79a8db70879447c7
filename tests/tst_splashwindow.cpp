// The splash's rounded corners: see-through, with no magenta fringe left inside the
// window, on ordinary and on dense screens.
#include "app/splashwindow.h"
#include "testsupport.h"

#include <QApplication>
#include <QBitmap>
#include <QProcess>
#include <QTest>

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
};

TONQUIL_TEST_MAIN(TestSplashWindow)
#include "tst_splashwindow.moc"
