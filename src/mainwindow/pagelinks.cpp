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
    m_links = new LinkLayer(Layoutvirz);
    connect(m_links, &LinkLayer::pageLinkClicked, this, [this](int page) { IraPagina(page); });
    connect(m_links, &LinkLayer::addressLinkClicked, this, [this](const QString &address) { openLinkAddress(address); });
    memo1->setMouseTracking(true);
    memo2->setMouseTracking(true);
    memo1->onMouseMove = [this](QMouseEvent *e) { memo1MouseMove(e->position().toPoint().x()); };
    memo2->onMouseMove = [this](QMouseEvent *e) { memo2MouseMove(e->position().toPoint().x()); };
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
    if (!m_links || !pdf1->isLoaded() || memo1->isHidden())
        return;
    const int book = m_database->currentBookId();
    // The links follow each page's picture, which keeps the page's shape at the surface's width.
    const auto place = [&](LinkLayer::Side side, PageSurface *surface, int page) {
        const QSize picture = pagePictureSize(pdf1->pagePointSize(page), surface->width(), surface->devicePixelRatioF());
        m_links->place(side, m_database->linksOf(book, page), surface->geometry(), picture);
    };
    // A lone first or last page hides the other surface: its links are not on screen.
    const SpreadPlacement placement = placeSpread(Fcurpage, lastpag, memo1->width());
    if (placement.leftShown)
        place(LinkLayer::Side::Left, memo1, Fcurpage);
    if (placement.rightShown)
        place(LinkLayer::Side::Right, memo2, Fcurpage + 1);
}

void TMainForm::openLinkAddress(const QString &address)
{
    const LinkTarget target = resolveLink(address, ruta);
    if (target.refused)
        showMessage(this, QStringLiteral("This link does not lead to a web page or a file of the course, "
                                         "so it was not opened:\n%1").arg(address.trimmed()),
                    QMessageBox::Warning);
    else
        openExternal(target.url);
}

void TMainForm::memo1MouseMove(int x)
{
    if (inPreviousStrip(x, mousepos1)) {
        memo1->setCursor(Qt::PointingHandCursor);
        memo1->setToolTip(QStringLiteral(" Previus Page "));
    } else {
        memo1->setCursor(Qt::ArrowCursor);
        memo1->setToolTip(QString());
    }
}

void TMainForm::memo2MouseMove(int x)
{
    if (inNextStrip(x, mousepos2)) {
        memo2->setCursor(Qt::PointingHandCursor);
        memo2->setToolTip(QStringLiteral(" Next Page "));
    } else {
        memo2->setCursor(Qt::ArrowCursor);
        memo2->setToolTip(QString());
    }
}
