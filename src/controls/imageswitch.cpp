#include "controls/imageswitch.h"

#include "controls/bitmapbutton.h"
#include "controls/transparentbutton.h"

#include <QMouseEvent>
#include <QPainter>

ImageSwitch::ImageSwitch(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void ImageSwitch::setStateOn(bool on)
{
    if (m_on == on)
        return;
    m_on = on;
    update();
    if (on)
        Q_EMIT this->on();
    else
        Q_EMIT off();
}

void ImageSwitch::setPictures(const QImage &onPicture, const QImage &offPicture)
{
    m_pictures[1] = onPicture;
    m_pictures[0] = offPicture;
    m_sources[0].clear();
    m_sources[1].clear();
    update();
}

bool ImageSwitch::loadPictures(const QString &onPath, const QString &offPath)
{
    const qreal dpr = devicePixelRatioF();
    const QImage onImage = tonquil::loadArtwork(onPath, dpr);
    const QImage offImage = tonquil::loadArtwork(offPath, dpr);
    if (onImage.isNull() || offImage.isNull())
        return false;
    setPictures(onImage, offImage);
    m_sources[1] = onPath.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) ? onPath : QString();
    m_sources[0] = offPath.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) ? offPath : QString();
    return true;
}

void ImageSwitch::setPlainHint(const QString &text)
{
    m_hint = text;
    setToolTip(plainToolTip(text));
    setAccessibleName(text.trimmed());
}

void ImageSwitch::paintEvent(QPaintEvent *)
{
    QImage &picture = m_pictures[m_on ? 1 : 0];
    const QString &source = m_sources[m_on ? 1 : 0];
    const qreal dpr = devicePixelRatioF();
    if (!source.isEmpty() && !qFuzzyCompare(picture.devicePixelRatio(), dpr)) {
        const QImage sharper = tonquil::loadArtwork(source, dpr);
        if (!sharper.isNull())
            picture = sharper;
    }
    if (picture.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(rect()), picture);
}

void ImageSwitch::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void ImageSwitch::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton
                       && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        setStateOn(!m_on);
}
