// The link areas over the two shown pages: invisible buttons laid over each page's picture.
#pragma once

#include "book/database.h"
#include "links/hotspotgeometry.h"
#include "links/linkrows.h"

#include <QList>
#include <QObject>

class QWidget;

namespace tonquil {
class TransparentButton;

class LinkLayer : public QObject
{
    Q_OBJECT
public:
    using Pool = QList<TransparentButton *>;
    enum class Side { Left, Right };

    // The buttons are children of the panel that holds both page surfaces.
    explicit LinkLayer(QWidget *pageArea);

    // Lays a button over each row, mapped onto the page's picture as drawn on its surface;
    // pageGeometry is the surface in the page area. A page with more rows than its pool
    // holds grows the pool: every row answers.
    void place(Side side, const QList<LinkRow> &rows, const QRect &pageGeometry, QSize picture);
    void hideAll();

    const Pool &pool(Side side) const { return side == Side::Left ? m_left : m_right; }

Q_SIGNALS:
    // A link to a page of the book (a row's irpagina, 2 or more).
    void pageLinkClicked(int page);
    // A link to an address, as the row gives it.
    void addressLinkClicked(const QString &address);

private:
    void click(const TransparentButton *button);
    void grow(Pool &pool, qsizetype size);

    QWidget *m_pageArea;
    Pool m_left{};
    Pool m_right{};
};

} // namespace tonquil
