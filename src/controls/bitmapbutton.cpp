#include "controls/bitmapbutton.h"

#include "controls/transparentbutton.h"

#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QtMath>

using namespace tonquil;

bool BitmapButton::ltouch = false;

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
    setFocusPolicy(Qt::NoFocus);
    const QColor text = palette().color(QPalette::WindowText);
    fcolnormal = fcoldown = fcolover = text;
    FGraphico = FGraphico2 = FGraphico3 = defaultStrip();
    FGraphic = &FGraphico;
    fitToStrip();
    move(0, 0);
}

QImage BitmapButton::defaultStrip()
{
    static const QImage strip = [] {
        QImage image(250, 50, QImage::Format_RGB888);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(Qt::black);
        for (int i = 0; i < joyframe::frameCount; ++i)
            p.drawRect(i * 50, 0, 49, 49);
        return image;
    }();
    return strip;
}

QImage *BitmapButton::strip(int slot)
{
    switch (slot) {
    case 1: return &FGraphico;
    case 2: return &FGraphico2;
    case 3: return &FGraphico3;
    default: return nullptr;
    }
}

void BitmapButton::fitToStrip()
{
    setFixedSize(joyframe::frameSize(logicalSize(*FGraphic)));
}

void BitmapButton::SetGraphic(const QImage &image)
{
    FGraphico = image;
    m_source[0].clear();
    fitToStrip();
    repaint();
}

void BitmapButton::SetGraphic2(const QImage &image)
{
    FGraphico2 = image;
    m_source[1].clear();
    // Keeps the button one frame of its current strip, which may be this one.
    if (FGraphic == &FGraphico2)
        fitToStrip();
}

void BitmapButton::SetGraphic3(const QImage &image)
{
    FGraphico3 = image;
    m_source[2].clear();
    if (FGraphic == &FGraphico3)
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
    case 1: SetGraphic(image); break;
    case 2: SetGraphic2(image); break;
    case 3: SetGraphic3(image); break;
    }
    if (isSvg(path))
        m_source[slot - 1] = path;
    return true;
}

void BitmapButton::rerenderForScreen()
{
    const qreal dpr = devicePixelRatioF();
    for (int slot = 1; slot <= 3; ++slot) {
        QImage *image = strip(slot);
        const QString &path = m_source[slot - 1];
        if (path.isEmpty() || qFuzzyCompare(image->devicePixelRatio(), dpr))
            continue;
        const QImage sharper = loadArtwork(path, dpr);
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
        if (image.isNull())
            continue;
        *strip(slot) = image;
        changed = true;
    }
    if (!changed)
        return;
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

void BitmapButton::setfindex(int index)
{
    Findex = index;
    if (QImage *chosen = strip(index))
        FGraphic = chosen;
    fitToStrip();
    repaint();
}

void BitmapButton::SetDown(bool down)
{
    if (FDown == down)
        return;
    FDown = down;
    repaint();
}

void BitmapButton::SetTextDown(bool textDown)
{
    if (FTextDown == textDown)
        return;
    FTextDown = textDown;
    repaint();
}

void BitmapButton::SetMaskColor(const QColor &color)
{
    if (FMaskColor == color)
        return;
    FMaskColor = color;
    repaint();
}

void BitmapButton::setcolnormal(const QColor &color)
{
    fcolnormal = color;
    repaint();
}

void BitmapButton::setcoldown(const QColor &color)
{
    fcoldown = color;
    repaint();
}

void BitmapButton::setcolover(const QColor &color)
{
    fcolover = color;
    repaint();
}

void BitmapButton::SetGraphicName(const QString &name)
{
    if (FGraphicName != name)
        FGraphicName = name;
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
        if (FStyle == bsSwitch)
            FDown = !FDown;
        repaint();
        Q_EMIT clicked();
        return;
    }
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

int BitmapButton::GlyphIndex() const
{
    return joyframe::glyphIndex({isEnabled(), FDown, FBtnDown, FHasMouse, FStyle});
}

bool BitmapButton::acceptsClickAt(int x, int y) const
{
    return joyframe::checkClick({x, y}, logicalSize(*FGraphic).width() / joyframe::frameCount, height());
}

void BitmapButton::paintEvent(QPaintEvent *)
{
    if (FGraphic->isNull())
        return;
    rerenderForScreen();
    QPainter p(this);
    const qreal dpr = FGraphic->devicePixelRatio();
    const QRectF source((GlyphIndex() * width() + FClipRect.left()) * dpr, FClipRect.top() * dpr,
                        width() * dpr, height() * dpr);
    p.drawImage(QRectF(rect()), *FGraphic, source);
    if (!fcaption.isEmpty())
        pongotexto(p);
    if (hasFocus()) {
        p.setPen(QPen(QColor(255, 255, 255, 200), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void BitmapButton::pongotexto(QPainter &canvas) const
{
    if (fcaption.isEmpty())
        return;
    canvas.setFont(font());
    QColor color = palette().color(QPalette::WindowText);
    switch (GlyphIndex()) {
    case joyframe::Up: color = fcolnormal; break;
    case joyframe::Pressed: color = fcoldown; break;
    case joyframe::Hot: color = fcolover; break;
    default: break;
    }
    const QFontMetrics metrics = canvas.fontMetrics();
    const QSize text(metrics.horizontalAdvance(fcaption), metrics.height());
    const QPoint origin = joyframe::captionOrigin(size(), text, FTextDown);
    canvas.setPen(color);
    canvas.setBrush(Qt::NoBrush);
    canvas.drawText(QPoint(origin.x(), origin.y() + metrics.ascent()), fcaption);
}

bool BitmapButton::acceptsPress(const QMouseEvent *event) const
{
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
    Q_EMIT mouseDown(event->button(), event->modifiers(), event->position().toPoint());
    if (!acceptsPress(event))
        return;
    const QInputDevice *device = event->device();
    ltouch = device && device->type() == QInputDevice::DeviceType::TouchScreen;
    FBtnDown = true;
    m_inside = true;
    m_pressOver = true;
    FDown = !FDown;
    repaint();
}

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
    const bool completes = FBtnDown && m_pressOver;
    if (FBtnDown) {
        if (FStyle == bsSwitch && !completes)
            FDown = !FDown; // the switch returns to where it was
        FBtnDown = false;
        m_pressOver = false;
        repaint();
    }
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
    if (m_inside)
        return;
    m_inside = true;
    // A press in progress or a touch screen never shows hover.
    FHasMouse = !(FBtnDown || ltouch);
    repaint();
    Q_EMIT mouseEnter();
}

void BitmapButton::pointerLeft()
{
    if (!m_inside)
        return;
    m_inside = false;
    FHasMouse = false;
    m_pressOver = false;
    repaint();
    Q_EMIT mouseLeave();
}
