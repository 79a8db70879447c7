/*
 * Paints a button from a strip of side-by-side frames and turns mouse, touch and key input into
 * clicked(). The input handlers change a few flags and repaint; glyphIndex picks a frame from
 * those flags, and paintEvent cuts it out of the current strip. One of three strips is current,
 * and the widget is fixed to the size of one of its frames. A press runs from mousePressEvent to
 * mouseReleaseEvent, and leaving the button in between cancels it. Strips loaded from SVG keep
 * their path, so they can be drawn again for another pixel ratio or language.
 */
#include "controls/bitmapbutton.h"

#include "controls/transparentbutton.h"

#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QtMath>

namespace tonquil {

// Shared by all buttons: after a touch press on one, hover starts on none of them until a press
// from another kind of device is accepted.
bool BitmapButton::s_lastPressByTouch = false;

namespace {

// A strip's size in logical pixels.
QSize logicalSize(const QImage &image)
{
    const qreal dpr = image.devicePixelRatio();
    return {int(image.width() / dpr), int(image.height() / dpr)};
}

} // namespace


BitmapButton::BitmapButton(QWidget *parent)
    : QWidget(parent)
{
    // Keys and the focus frame matter only where the owner sets another focus policy.
    setFocusPolicy(Qt::NoFocus);
    const QColor text = palette().color(QPalette::WindowText);
    m_captionColorUp = m_captionColorDown = m_captionColorOver = text;
    m_strip1 = m_strip2 = m_strip3 = defaultStrip();
    // Points at a member, not at a copy, so a strip replaced in place is the current one at once.
    m_currentStrip = &m_strip1;
    fitToStrip();
    move(0, 0);
}

QImage BitmapButton::defaultStrip()
{
    // Built once and handed out to every button; QImage shares its pixels until one copy is
    // changed.
    static const QImage strip = [] {
        QImage image(250, 50, QImage::Format_RGB888);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(Qt::black);
        // A one-pixel outline of a 49 by 49 rectangle covers 50 by 50 pixels, so each box fills
        // its frame exactly.
        for (int i = 0; i < joyframe::frameCount; ++i)
            p.drawRect(i * 50, 0, 49, 49);
        return image;
    }();
    return strip;
}

// Slots count from 1 while m_source counts from 0. Any other slot gives null, which loadGraphic
// and setNumber rely on to refuse it.
QImage *BitmapButton::strip(int slot)
{
    switch (slot) {
    case 1: return &m_strip1;
    case 2: return &m_strip2;
    case 3: return &m_strip3;
    default: return nullptr;
    }
}

void BitmapButton::fitToStrip()
{
    setFixedSize(joyframe::frameSize(logicalSize(*m_currentStrip)));
}

void BitmapButton::setGraphic(const QImage &image)
{
    m_strip1 = image;
    // A picture handed in directly has no file behind it; an old path left here would let a later
    // redraw replace the picture.
    m_source[0].clear();
    fitToStrip();
    repaint();
}

void BitmapButton::setGraphic2(const QImage &image)
{
    m_strip2 = image;
    m_source[1].clear();
    // Keeps the button one frame of its current strip, which may be this one.
    if (m_currentStrip == &m_strip2)
        fitToStrip();
}

void BitmapButton::setGraphic3(const QImage &image)
{
    m_strip3 = image;
    m_source[2].clear();
    if (m_currentStrip == &m_strip3)
        fitToStrip();
}

bool BitmapButton::loadGraphic(int slot, const QString &path)
{
    if (!strip(slot))
        return false;
    const QImage image = loadArtwork(path, devicePixelRatioF());
    if (image.isNull())
        return false;
    switch (slot) {
    case 1: setGraphic(image); break;
    case 2: setGraphic2(image); break;
    case 3: setGraphic3(image); break;
    }
    // Comes after the setters, since they clear the path. Only SVG is remembered, as other formats
    // hold fixed pixels that gain nothing from a second load.
    if (isSvg(path))
        m_source[slot - 1] = path;
    return true;
}

// Redraws SVG strips whose ratio no longer fits the screen. It runs inside paintEvent, so it
// assigns the images directly instead of using the setters, which would repaint.
void BitmapButton::rerenderForScreen()
{
    const qreal dpr = devicePixelRatioF();
    for (int slot = 1; slot <= 3; ++slot) {
        QImage *image = strip(slot);
        const QString &path = m_source[slot - 1];
        if (path.isEmpty() || qFuzzyCompare(image->devicePixelRatio(), dpr))
            continue;
        const QImage sharper = loadArtwork(path, dpr);
        // The widget's size must not change during painting. A strip of 250 by 50 redrawn at ratio
        // 2 has 500 by 100 pixels but the same logical size, so it passes.
        if (!sharper.isNull() && logicalSize(sharper) == logicalSize(*image))
            *image = sharper;
    }
}

void BitmapButton::reloadForLanguage()
{
    bool changed = false;
    for (int slot = 1; slot <= 3; ++slot) {
        const QString &path = m_source[slot - 1];
        if (path.isEmpty())
            continue;
        const QImage image = loadArtwork(path, devicePixelRatioF());
        // A strip that cannot be read again keeps its present picture.
        if (image.isNull())
            continue;
        *strip(slot) = image;
        changed = true;
    }
    if (!changed)
        return;
    // The strip in the new language may have frames of another size.
    fitToStrip();
    update();
}

void BitmapButton::changeEvent(QEvent *event)
{
    // Strips may carry words, drawn in the interface's language.
    if (event->type() == QEvent::LanguageChange)
        reloadForLanguage();
    QWidget::changeEvent(event);
}

void BitmapButton::setNumber(int index)
{
    m_number = index;
    // A number outside 1 to 3 is still stored, but the current strip stays.
    if (QImage *chosen = strip(index))
        m_currentStrip = chosen;
    fitToStrip();
    repaint();
}

void BitmapButton::setDown(bool down)
{
    if (m_down == down)
        return;
    m_down = down;
    repaint();
}

void BitmapButton::setTextDown(bool textDown)
{
    if (m_textDown == textDown)
        return;
    m_textDown = textDown;
    repaint();
}

void BitmapButton::setMaskColor(const QColor &color)
{
    if (m_maskColor == color)
        return;
    m_maskColor = color;
    repaint();
}

void BitmapButton::setCaptionColorUp(const QColor &color)
{
    m_captionColorUp = color;
    repaint();
}

void BitmapButton::setCaptionColorDown(const QColor &color)
{
    m_captionColorDown = color;
    repaint();
}

void BitmapButton::setCaptionColorOver(const QColor &color)
{
    m_captionColorOver = color;
    repaint();
}

void BitmapButton::setGraphicName(const QString &name)
{
    if (m_graphicName != name)
        m_graphicName = name;
}

void BitmapButton::setPlainHint(const QString &text)
{
    setToolTip(plainToolTip(text));
    setAccessibleName(text.trimmed());
}

void BitmapButton::keyPressEvent(QKeyEvent *event)
{
    // Enter or the space bar press a focused button as a click does.
    const int key = event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && isEnabled()) {
        // No release follows here as it does for the mouse, so a switch takes its new state at
        // once.
        if (m_buttonStyle == bsSwitch)
            m_down = !m_down;
        // Painted before the signal, so the new state shows even if a handler takes long.
        repaint();
        Q_EMIT clicked();
        return;
    }
    // The base class ignores the key, which lets it travel on to the parent widget.
    QWidget::keyPressEvent(event);
}

void BitmapButton::focusInEvent(QFocusEvent *event)
{
    update();
    QWidget::focusInEvent(event);
}

void BitmapButton::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}

int BitmapButton::glyphIndex() const
{
    return joyframe::glyphIndex({isEnabled(), m_down, m_pressAccepted, m_hasMouse, m_buttonStyle});
}

bool BitmapButton::acceptsClickAt(int x, int y) const
{
    // The click is tested against one frame, not the whole strip, in logical pixels like the mouse
    // position.
    return joyframe::checkClick({x, y}, logicalSize(*m_currentStrip).width() / joyframe::frameCount, height());
}

void BitmapButton::paintEvent(QPaintEvent *)
{
    if (m_currentStrip->isNull())
        return;
    // Must come before the source rectangle is worked out, as it can change the strip's ratio.
    rerenderForScreen();
    QPainter p(this);
    const qreal dpr = m_currentStrip->devicePixelRatio();
    // The source is in the strip's raw pixels. For a 50-pixel-wide button, frame 2, ratio 2 and no
    // clip offset, it starts at 200 and is 100 wide.
    const QRectF source((glyphIndex() * width() + m_clipRect.left()) * dpr, m_clipRect.top() * dpr,
                        width() * dpr, height() * dpr);
    p.drawImage(QRectF(rect()), *m_currentStrip, source);
    if (!m_caption.isEmpty())
        drawCaption(p);
    if (hasFocus()) {
        p.setPen(QPen(QColor(255, 255, 255, 200), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void BitmapButton::drawCaption(QPainter &canvas) const
{
    if (m_caption.isEmpty())
        return;
    canvas.setFont(font());
    QColor color = palette().color(QPalette::WindowText);
    switch (glyphIndex()) {
    case joyframe::Up: color = m_captionColorUp; break;
    case joyframe::Pressed: color = m_captionColorDown; break;
    case joyframe::Hot: color = m_captionColorOver; break;
    // Frames other than up, pressed and hot keep the palette's text colour.
    default: break;
    }
    const QFontMetrics metrics = canvas.fontMetrics();
    const QSize text(metrics.horizontalAdvance(m_caption), metrics.height());
    const QPoint origin = joyframe::captionOrigin(size(), text, m_textDown);
    canvas.setPen(color);
    canvas.setBrush(Qt::NoBrush);
    // drawText places the baseline, so the ascent is added to the top edge.
    canvas.drawText(QPoint(origin.x(), origin.y() + metrics.ascent()), m_caption);
}

bool BitmapButton::acceptsPress(const QMouseEvent *event) const
{
    // A left press made while the right or middle button is held is refused too.
    if (event->button() != Qt::LeftButton || (event->buttons() & (Qt::RightButton | Qt::MiddleButton)))
        return false;
    Qt::KeyboardModifiers refused = Qt::ControlModifier | Qt::AltModifier;
#ifdef Q_OS_MACOS
    refused |= Qt::MetaModifier; // the Control key there; Command arrives as ControlModifier
#endif
    if (event->modifiers() & refused)
        return false;
    if (!isEnabled())
        return false;
    const QPointF pos = event->position();
    return acceptsClickAt(qFloor(pos.x()), qFloor(pos.y()));
}

void BitmapButton::mousePressEvent(QMouseEvent *event)
{
    // Sent for refused presses as well, so listeners hear of every button.
    Q_EMIT mouseDown(event->button(), event->modifiers(), event->position().toPoint());
    if (!acceptsPress(event))
        return;
    const QInputDevice *device = event->device();
    s_lastPressByTouch = device && device->type() == QInputDevice::DeviceType::TouchScreen;
    m_pressAccepted = true;
    // A press can arrive with no enter event before it, and pointerLeft does nothing unless this
    // is set.
    m_inside = true;
    m_pressOver = true;
    m_down = !m_down;
    repaint();
}

// Qt sends the second press of a quick pair here instead of to mousePressEvent. Its release finds
// m_pressAccepted false, so the pair gives one clicked().
void BitmapButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is never a press of the button.
    Q_EMIT mouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void BitmapButton::mouseMoveEvent(QMouseEvent *event)
{
    // While a button is held the platform holds back enter and leave, so a
    // press dragged off the button is noticed here.
    if (event->buttons() != Qt::NoButton) {
        if (rect().contains(event->position().toPoint()))
            pointerEntered();
        else
            pointerLeft();
    }
    Q_EMIT mouseMove(event->modifiers(), event->position().toPoint());
}

void BitmapButton::mouseReleaseEvent(QMouseEvent *event)
{
    Q_EMIT mouseUp(event->button(), event->modifiers(), event->position().toPoint());
    // Read before the flags are cleared below. pointerLeft drops m_pressOver and pointerEntered
    // does not restore it, so a press dragged off and back no longer clicks.
    const bool completes = m_pressAccepted && m_pressOver;
    if (m_pressAccepted) {
        if (m_buttonStyle == bsSwitch && !completes)
            m_down = !m_down; // the switch returns to where it was
        m_pressAccepted = false;
        m_pressOver = false;
        repaint();
    }
    // Sent last, so a handler finds the press already ended and the button repainted.
    if (completes)
        Q_EMIT clicked();
}

void BitmapButton::enterEvent(QEnterEvent *)
{
    pointerEntered();
}

void BitmapButton::leaveEvent(QEvent *)
{
    pointerLeft();
}

void BitmapButton::pointerEntered()
{
    // Enter events and moves during a drag both lead here; the check keeps it to one mouseEnter
    // for each crossing.
    if (m_inside)
        return;
    m_inside = true;
    // A press in progress or a touch screen never shows hover.
    m_hasMouse = !(m_pressAccepted || s_lastPressByTouch);
    repaint();
    Q_EMIT mouseEnter();
}

void BitmapButton::pointerLeft()
{
    if (!m_inside)
        return;
    m_inside = false;
    m_hasMouse = false;
    // Cancels the click but leaves m_pressAccepted set, so the release still ends the press and
    // can turn a switch back.
    m_pressOver = false;
    repaint();
    Q_EMIT mouseLeave();
}

} // namespace tonquil
