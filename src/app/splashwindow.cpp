#include "app/splashwindow.h"

#include "app/centring.h"
#include "app/dpi.h"
#include "controls/artwork.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

// The splash picture, drawn for the given pixel ratio.
static QPixmap splashPicture(qreal dpr)
{
    const QImage art = tonquil::loadArtwork(QStringLiteral(":/artwork/splash.svg"), dpr);
    if (!art.isNull())
        return QPixmap::fromImage(art);
    QPixmap plain(679, 321);
    plain.fill(QColor(17, 16, 18));
    return plain;
}

SplashWindow::SplashWindow(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_picture(splashPicture(devicePixelRatioF()))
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
    // Magenta marks the parts of the picture that are see-through; the mask is in logical pixels.
    const QPixmap logical = splashPicture(1.0).scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    setMask(logical.createMaskFromColor(QColor(255, 0, 255), Qt::MaskInColor));
    tonquil::centreOnScreen(this);
}

void SplashWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(rect(), m_picture);
}

void SplashWindow::mousePressEvent(QMouseEvent *)
{
    hide();
}
