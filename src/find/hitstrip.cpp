/*
 * Draws one tick for each marked place along the strip's width and turns a click into the nearest
 * marked place. Painting and clicking use the matching pair tickColumn and unitAtColumn, so a
 * click on a tick finds its place.
 */
#include "find/hitstrip.h"

#include "controls/retranslator.h"
#include "find/hitmarks.h"
#include "find/hitticks.h"

#include <QMouseEvent>
#include <QPainter>

namespace tonquil {

HitStrip::HitStrip(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("hitStrip"));
    setCursor(Qt::PointingHandCursor);
    keepTranslated(this, [this] {
        setAccessibleName(tr("Where the hits are"));
        setToolTip(tr("Where the hits are: a click goes there"));
    });
}

void HitStrip::setUnits(int units)
{
    m_marked = QBitArray(std::max(0, units));
    m_current = -1;
    update();
}

void HitStrip::mark(int unit)
{
    if (unit < 0 || unit >= m_marked.size() || m_marked.testBit(unit))
        return;
    m_marked.setBit(unit);
    update();
}

void HitStrip::clearMarks()
{
    m_marked.fill(false);
    m_current = -1;
    update();
}

bool HitStrip::marked(int unit) const
{
    return unit >= 0 && unit < m_marked.size() && m_marked.testBit(unit);
}

void HitStrip::setCurrent(int unit)
{
    if (unit == m_current)
        return;
    m_current = unit;
    update();
}

void HitStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0x1a, 0x18, 0x19, 200));
    const int count = units();
    const int w = width();
    // Built from the three channels alone, the tick is opaque although hit marks are translucent.
    const QColor tick(hitColour.red(), hitColour.green(), hitColour.blue());
    // One pass over the places, a column drawn once however many places share it.
    int lastColumn = -1;
    for (int unit = 0; unit < count; ++unit) {
        if (!m_marked.testBit(unit))
            continue;
        const int x = tickColumn(unit, count, w);
        // Columns never go back as units rise, so comparing with the last one catches every
        // repeat.
        if (x == lastColumn)
            continue;
        lastColumn = x;
        p.fillRect(QRect(x - 1, 1, 3, height() - 2), tick);
    }
    // Drawn last and wider, to stay visible among neighbouring ticks.
    if (m_current >= 0 && m_current < count)
        p.fillRect(QRect(tickColumn(m_current, count, w) - 2, 0, 5, height()), QColor(currentHitColour.rgb()));
}

void HitStrip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // With 10 places over 100 pixels, a click at x 34 means place 3. If only 1 and 5 are marked,
    // both are 2 away and the lower, 1, is chosen. Without marks the result is -1 and nothing is
    // emitted.
    const int unit = nearestMarked(m_marked, unitAtColumn(event->position().toPoint().x(), units(), width()));
    if (unit >= 0)
        Q_EMIT unitChosen(unit);
}

} // namespace tonquil
