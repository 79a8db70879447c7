// The window's side of the link areas: which rows go over which page, and what a click does.
#include "mainwindow/mainform.h"

#include "app/messagebox.h"
#include "book/database.h"
#include "flipbook/pdfdocument.h"
#include "flipbook/spreadmodel.h"
#include "links/hotspotgeometry.h"
#include "links/linklayer.h"
#include "links/urlopener.h"

#include <QMouseEvent>

using namespace tonquil;

void TMainForm::createLinkLayer()
{
    m_links = new LinkLayer(pageArea);
    connect(m_links, &LinkLayer::pageLinkClicked, this, [this](int page) { jumpToPage(page); });
    connect(m_links, &LinkLayer::addressLinkClicked, this, [this](const QString &address) { openLinkAddress(address); });
    leftPage->setMouseTracking(true);
    rightPage->setMouseTracking(true);
    leftPage->onMouseMove = [this](QMouseEvent *e) { leftPageMouseMove(e->position().toPoint().x()); };
    rightPage->onMouseMove = [this](QMouseEvent *e) { rightPageMouseMove(e->position().toPoint().x()); };
}

void TMainForm::hideLinks()
{
    if (m_links)
        m_links->hideAll();
}

void TMainForm::placeLinks()
{
    hideLinks();
    // In document mode the view covers the page area: links raised over it would take its clicks.
    if (!m_links || !pdf1->isLoaded() || leftPage->isHidden())
        return;
    const int book = m_database->currentBookId();
    // The links follow each page's picture, which keeps the page's shape at the surface's width.
    const auto place = [&](LinkLayer::Side side, PageSurface *surface, int page) {
        const QSize picture = pagePictureSize(pdf1->pagePointSize(page), surface->width(), surface->devicePixelRatioF());
        m_links->place(side, m_database->linksOf(book, page), surface->geometry(), picture);
    };
    // A lone first or last page hides the other surface: its links are not on screen.
    const SpreadPlacement placement = placeSpread(m_currentSpread, m_lastPage, leftPage->width());
    if (placement.leftShown)
        place(LinkLayer::Side::Left, leftPage, m_currentSpread);
    if (placement.rightShown)
        place(LinkLayer::Side::Right, rightPage, m_currentSpread + 1);
}

void TMainForm::openLinkAddress(const QString &address)
{
    const LinkTarget target = resolveLink(address, m_installFolder);
    if (target.refused)
        showMessage(this, QStringLiteral("This link does not lead to a web page or a file of the course, "
                                         "so it was not opened:\n%1").arg(address.trimmed()),
                    QMessageBox::Warning);
    else
        openExternal(target.url);
}

void TMainForm::showEdgeHint(PageSurface *surface, bool inStrip, const QString &hint)
{
    surface->setCursor(inStrip ? Qt::PointingHandCursor : Qt::ArrowCursor);
    surface->setToolTip(inStrip ? hint : QString());
}

void TMainForm::leftPageMouseMove(int x)
{
    showEdgeHint(leftPage, inPreviousStrip(x, m_previousStripEnd), QStringLiteral(" Previus Page "));
}

void TMainForm::rightPageMouseMove(int x)
{
    showEdgeHint(rightPage, inNextStrip(x, m_nextStripStart), QStringLiteral(" Next Page "));
}
