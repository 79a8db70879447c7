/*
 * Keeps an on and an off picture and paints the one for the current state, stretched over the
 * widget. Clicks and code both change state through setStateOn, which repaints and then signals. A
 * source path is kept beside each SVG picture, so that a language change or a new pixel ratio can
 * load it again.
 */
#include "controls/imageswitch.h"

#include "controls/artwork.h"
#include "controls/bitmapbutton.h"
#include "controls/transparentbutton.h"

#include <QMouseEvent>
#include <QPainter>

namespace tonquil {

ImageSwitch::ImageSwitch(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void ImageSwitch::setStateOn(bool on)
{
    if (m_on == on)
        return;
    // Stored before the signal, so a slot that reads the state sees the new one, and one that sets
    // the same value again returns at once.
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
    // Without this, a later reload would replace the given pictures with the old files.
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
    // Must follow setPictures, which clears both paths; other formats keep an empty path and are
    // not reloaded.
    m_sources[1] = tonquil::isSvg(onPath) ? onPath : QString();
    m_sources[0] = tonquil::isSvg(offPath) ? offPath : QString();
    return true;
}

void ImageSwitch::changeEvent(QEvent *event)
{
    // The pictures may carry words, drawn in the interface's language.
    if (event->type() == QEvent::LanguageChange) {
        const qreal dpr = devicePixelRatioF();
        for (int i = 0; i < 2; ++i) {
            if (m_sources[i].isEmpty())
                continue;
            const QImage picture = tonquil::loadArtwork(m_sources[i], dpr);
            if (!picture.isNull())
                m_pictures[i] = picture;
        }
        update();
    }
    QWidget::changeEvent(event);
}

void ImageSwitch::setPlainHint(const QString &text)
{
    m_hint = text;
    setToolTip(plainToolTip(text));
    setAccessibleName(text.trimmed());
}

void ImageSwitch::paintEvent(QPaintEvent *)
{
    // A reference, so a picture rendered here is kept for later paints; if loading fails, the old
    // one is still drawn.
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
    // Any button's release ends the press, so a right release while left is held cancels the
    // click.
    m_pressed = false;
    if (click)
        setStateOn(!m_on);
}

} // namespace tonquil
