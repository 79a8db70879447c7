#include "links/linklayer.h"

#include "controls/transparentbutton.h"

namespace tonquil {

LinkLayer::LinkLayer(QWidget *pageArea)
    : QObject(pageArea)
    , m_pageArea(pageArea)
{
    // Made up front, so the first turns do not pay for them.
    grow(m_left, hotspotPoolSize);
    grow(m_right, hotspotPoolSize);
}

void LinkLayer::grow(Pool &pool, qsizetype size)
{
    while (pool.size() < size) {
        auto *button = new TransparentButton(m_pageArea);
        button->hide();
        connect(button, &QAbstractButton::clicked, this, [this, button] { click(button); });
        pool.append(button);
    }
}

void LinkLayer::place(Side side, const QList<LinkRow> &rows, const QRect &pageGeometry, QSize picture)
{
    Pool &buttons = side == Side::Left ? m_left : m_right;
    grow(buttons, rows.size());
    for (qsizetype j = 0; j < rows.size(); ++j) {
        const LinkRow &row = rows[j];
        const QRect area = hotspotRect(row.x, row.y, row.xx, row.yy, picture, pageGeometry);
        if (area.isEmpty())
            continue; // nothing of it is on screen
        TransparentButton *button = buttons[j];
        button->setPlainHint(row.url);
        button->tag = row.irpagina;
        button->setGeometry(area);
        button->show();
        button->raise();
    }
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
    if (isPageLink(button->tag))
        Q_EMIT pageLinkClicked(button->tag);
    else
        Q_EMIT addressLinkClicked(button->hint());
}

} // namespace tonquil
