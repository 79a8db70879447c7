// The link areas of the shown pages: invisible buttons over the page pictures, and the edge hints.
#include "mainwindow/mainform.h"

#include "app/messagebox.h"
#include "book/database.h"
#include "controls/transparentbutton.h"
#include "flipbook/pdfdocument.h"
#include "flipbook/spreadmodel.h"
#include "links/hotspotgeometry.h"
#include "links/urlopener.h"

#include <QMouseEvent>

using namespace tonquil;

void TMainForm::createLinkPools()
{
    for (int i = 0; i < hotspotPoolSize; ++i) {
        parbutton[i] = new TransparentButton(Layoutvirz);
        imparbutton[i] = new TransparentButton(Layoutvirz);
        for (TransparentButton *button : {parbutton[i], imparbutton[i]}) {
            button->hide();
            connect(button, &QAbstractButton::clicked, this, [this, button] { JvTransparentClick(button); });
        }
    }
    memo1->setMouseTracking(true);
    memo2->setMouseTracking(true);
    memo1->onMouseMove = [this](QMouseEvent *e) { memo1MouseMove(e->position().toPoint().x()); };
    memo2->onMouseMove = [this](QMouseEvent *e) { memo2MouseMove(e->position().toPoint().x()); };
}

void TMainForm::placeLinks(std::array<TransparentButton *, 41> &pool, PageSurface *surface, int page)
{
    const QList<LinkRow> rows = m_database->linksOf(m_database->currentBookId(), page);
    // The links follow the page's picture, which keeps the page's shape at the surface's width.
    const QSize picture = pagePictureSize(pdf1->pagePointSize(page), surface->width(), surface->devicePixelRatioF());
    // Rows beyond the pool are not placed.
    const int count = std::min<int>(rows.size(), hotspotPoolSize);
    for (int j = 0; j < count; ++j) {
        const LinkRow &row = rows[j];
        const QRect area = hotspotRect(row.x, row.y, row.xx, row.yy, picture, surface->geometry());
        if (area.isEmpty())
            continue; // nothing of it is on screen
        TransparentButton *button = pool[j];
        button->setPlainHint(row.url);
        button->tag = row.irpagina;
        button->setGeometry(area);
        button->show();
        button->raise();
    }
}

void TMainForm::hideLinks()
{
    if (!parbutton[0])
        return; // the pools come with the start
    for (int i = 0; i < hotspotPoolSize; ++i) {
        parbutton[i]->hide();
        imparbutton[i]->hide();
    }
}

void TMainForm::ponindice()
{
    hideLinks();
    if (!parbutton[0])
        return;
    // In document mode the view covers the page area: links raised over it would take its clicks.
    if (!ADocument || memo1->isHidden())
        return;
    // A lone first or last page hides the other surface: its links are not on screen.
    const SpreadPlacement placement = placeSpread(Fcurpage, lastpag, memo1->width());
    if (placement.leftShown)
        placeLinks(parbutton, memo1, Fcurpage);
    if (placement.rightShown)
        placeLinks(imparbutton, memo2, Fcurpage + 1);
}

void TMainForm::JvTransparentClick(TransparentButton *sender)
{
    if (sender->tag >= 2) {
        IraPagina(sender->tag);
        return;
    }
    const LinkTarget target = resolveLink(sender->hint(), ruta);
    if (target.refused)
        showMessage(this, QStringLiteral("This link does not lead to a web page or a file of the course, "
                                         "so it was not opened:\n%1").arg(sender->hint().trimmed()),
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
