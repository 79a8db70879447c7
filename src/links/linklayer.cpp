#include "links/linklayer.h"

#include "controls/transparentbutton.h"

namespace tonquil {

LinkLayer::LinkLayer(QWidget *pageArea)
    : QObject(pageArea)
{
    for (Pool *pool : {&m_left, &m_right}) {
        for (TransparentButton *&button : *pool) {
            button = new TransparentButton(pageArea);
            button->hide();
            connect(button, &QAbstractButton::clicked, this, [this, button] { click(button); });
        }
    }
}

void LinkLayer::place(Side side, const QList<LinkRow> &rows, const QRect &pageGeometry, QSize picture)
{
    const Pool &buttons = pool(side);
    // Rows beyond the pool are not placed.
    const int count = std::min<int>(rows.size(), hotspotPoolSize);
    for (int j = 0; j < count; ++j) {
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
    if (button->tag >= 2)
        Q_EMIT pageLinkClicked(button->tag);
    else
        Q_EMIT addressLinkClicked(button->hint());
}

} // namespace tonquil
