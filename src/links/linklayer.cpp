/*
 * Keeps two pools of invisible buttons over the page area, one per side, and reports clicks on
 * them as signals. place() fills a pool from a page's links; click() finds the button's target by
 * its position in the pool.
 */
#include "links/linklayer.h"

#include "controls/transparentbutton.h"

namespace tonquil {

LinkLayer::LinkLayer(QWidget *pageArea)
    : QObject(pageArea)
    , m_pageArea(pageArea)
{
    // Made up front, so the first turns do not pay for them.
    grow(m_left, m_leftTargets, hotspotPoolSize);
    grow(m_right, m_rightTargets, hotspotPoolSize);
}

// Button and target are appended together, so index j means the same link in both lists. The side
// is told by the pool's address, so `pool` has to be m_left or m_right itself.
void LinkLayer::grow(Pool &pool, QList<LinkDestination> &targets, qsizetype size)
{
    while (pool.size() < size) {
        auto *button = new TransparentButton(m_pageArea);
        button->hide();
        // The tag tells the side; the place in the pool, the target.
        button->tag = &pool == &m_left ? 0 : 1;
        // Connected once per button; the target is looked up at click time, so reused buttons need
        // no new connection.
        connect(button, &QAbstractButton::clicked, this, [this, button] { click(button); });
        pool.append(button);
        targets.append(LinkDestination());
    }
}

void LinkLayer::place(Side side, const QList<PlacedLink> &links)
{
    Pool &buttons = side == Side::Left ? m_left : m_right;
    QList<LinkDestination> &targets = side == Side::Left ? m_leftTargets : m_rightTargets;
    grow(buttons, targets, links.size());
    for (qsizetype j = 0; j < links.size(); ++j) {
        TransparentButton *button = buttons[j];
        button->setPlainHint(links[j].hint);
        targets[j] = links[j].target;
        button->setGeometry(links[j].area);
        button->show();
        button->raise();
    }
    // Buttons left from a page with more links are hidden, or their old targets would stay
    // clickable.
    for (qsizetype j = links.size(); j < buttons.size(); ++j)
        buttons[j]->hide();
}

void LinkLayer::hideAll()
{
    for (const Pool *pool : {&m_left, &m_right}) {
        for (TransparentButton *button : *pool)
            button->hide();
    }
}

void LinkLayer::click(const TransparentButton *button)
{
    const Pool &pool = button->tag == 0 ? m_left : m_right;
    const qsizetype j = pool.indexOf(button);
    if (j < 0)
        return;
    // A copy, so a slot that calls place() cannot change the target while the signal is being
    // delivered.
    const LinkDestination target = (button->tag == 0 ? m_leftTargets : m_rightTargets).at(j);
    if (target.leadsToPage())
        Q_EMIT pageLinkClicked(target);
    else
        Q_EMIT addressLinkClicked(target.address);
}

} // namespace tonquil
