// The link areas over the two shown pages: invisible buttons laid over each page's picture.
#pragma once

#include "book/database.h"
#include "links/hotspotgeometry.h"

#include <QObject>
#include <array>

class QWidget;
class TransparentButton;

namespace tonquil {

class LinkLayer : public QObject
{
    Q_OBJECT
public:
    using Pool = std::array<TransparentButton *, hotspotPoolSize>;
    enum class Side { Left, Right };

    // The buttons are children of the panel that holds both page surfaces.
    explicit LinkLayer(QWidget *pageArea);

    // Lays a button over each row (as many as a pool holds), mapped onto the page's
    // picture as drawn on its surface; pageGeometry is the surface in the page area.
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

    Pool m_left{};
    Pool m_right{};
};

} // namespace tonquil
