// The link areas over the two shown pages: invisible buttons laid over each page's picture.
#pragma once

#include "links/hotspotgeometry.h"
#include "links/pagelinks.h"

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

    // Lays a button over each link of a page (placed in the page area, placePageLinks). A page
    // with more links than its pool holds grows the pool: every link answers.
    void place(Side side, const QList<PlacedLink> &links);
    void hideAll();

    const Pool &pool(Side side) const { return side == Side::Left ? m_left : m_right; }

Q_SIGNALS:
    // A link to a page of the book: a row's irpagina (2 or more), or the book's own link.
    void pageLinkClicked(const tonquil::LinkDestination &target);
    // A link to an address, as the row or the book gives it.
    void addressLinkClicked(const QString &address);

private:
    void click(const TransparentButton *button);
    void grow(Pool &pool, QList<LinkDestination> &targets, qsizetype size);

    QWidget *m_pageArea;
    Pool m_left{};
    Pool m_right{};
    // What each button leads to, by its place in its pool (its tag says which side).
    QList<LinkDestination> m_leftTargets;
    QList<LinkDestination> m_rightTargets;
};

} // namespace tonquil
