/*
 * Paints vector artwork over the whole widget, white behind it, and reloads the picture when the
 * interface language changes.
 */
#include "services/picturebox.h"

#include "controls/artwork.h"
#include "controls/windowmover.h"

#include <QMouseEvent>
#include <QPainter>

namespace tonquil {

PictureBox::PictureBox(const QString &artwork, QWidget *parent)
    : QWidget(parent)
    , m_artwork(artwork)
    , m_svg(tonquil::localizedArtworkPath(artwork))
{
    // Qt skips erasing the background, so paintEvent must cover the full rectangle even when no
    // picture loaded.
    setAttribute(Qt::WA_OpaquePaintEvent);
    new tonquil::WindowMover(this, tonquil::WindowMover::Start::AtPress);
}

void PictureBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Starts from the path given at construction, not from an earlier localized one.
        m_svg.load(tonquil::localizedArtworkPath(m_artwork));
        update();
    }
    QWidget::changeEvent(event);
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (m_svg.isValid())
        m_svg.render(&p, QRectF(rect()));
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    event->accept(); // the window's, not its parent's
}

} // namespace tonquil
