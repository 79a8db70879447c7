#include "app/splashwindow.h"

#include "app/splashmask.h"
#include "base/centring.h"
#include "base/dpi.h"
#include "controls/artwork.h"

#include <QBitmap>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace tonquil {

namespace {

// A window manager maps a window within a few frames; one that does not show the splash
// by then (another desktop, a window system without one) must not hold up the start.
constexpr int paintWaitMs = 250;

// The splash picture, drawn for the given pixel ratio.
QImage splashPicture(qreal dpr)
{
    const QImage art = tonquil::loadArtwork(QStringLiteral(":/artwork/splash.svg"), dpr);
    if (!art.isNull())
        return art;
    QImage plain(679, 321, QImage::Format_RGB32);
    plain.fill(QColor(17, 16, 18));
    return plain;
}

} // namespace

SplashWindow::SplashWindow(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("splashform"));
    resize(679, 321);

    exever = new QLabel(QStringLiteral("Release 1.0"), this);
    exever->setObjectName(QStringLiteral("exever"));
    exever->setGeometry(9, 299, 123, 17);
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPointSize(9);
    font.setBold(true);
    exever->setFont(font);
    exever->setStyleSheet(QStringLiteral("color: rgb(252, 252, 252); background: transparent;"));
    exever->setAttribute(Qt::WA_TransparentForMouseEvents);

    tonquil::applyDialogDpiRule(this);
    // The picture is drawn once; the mask comes from it. Magenta marks the parts that are
    // see-through, and the mask is in logical pixels.
    const tonquil::SplashCutOut cutOut = tonquil::cutOutMagenta(splashPicture(devicePixelRatioF()), size());
    setMask(QBitmap::fromImage(cutOut.mask));
    m_picture = QPixmap::fromImage(cutOut.picture);
    tonquil::centreOnScreen(this);
}

void SplashWindow::showPainted()
{
    show();
    if (m_painted || !isVisible())
        return;
    QEventLoop loop;
    m_waitingForPaint = &loop;
    QTimer::singleShot(paintWaitMs, &loop, &QEventLoop::quit);
    loop.exec();
    m_waitingForPaint = nullptr;
}

void SplashWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(rect(), m_picture);
    m_painted = true;
    // Queued: the wait ends once the painted picture has been handed to the window system.
    if (m_waitingForPaint)
        QMetaObject::invokeMethod(m_waitingForPaint, &QEventLoop::quit, Qt::QueuedConnection);
}

void SplashWindow::mousePressEvent(QMouseEvent *)
{
    hide();
}

void SplashWindow::hideEvent(QHideEvent *)
{
    // Nothing waits for a paint that will not come.
    if (m_waitingForPaint)
        m_waitingForPaint->quit();
}

} // namespace tonquil
