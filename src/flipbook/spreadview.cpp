// The open book: layout of the page area, spread loading, the page counter, painting.
#include "mainwindow/mainform.h"

#include "controls/joybutton.h"
#include "controls/transparentbutton.h"
#include "flipbook/documentview.h"
#include "flipbook/numbers.h"
#include "flipbook/pagebox.h"
#include "flipbook/pageturn.h"
#include "flipbook/pdfdocument.h"
#include "flipbook/spreadlayout.h"
#include "flipbook/spreadmodel.h"

#include <QLineEdit>
#include <QPainter>

using namespace tonquil;

static const QColor pageAreaColour(0x33, 0x33, 0x33);

bool TMainForm::tinyBook() const
{
    // Fewer than four pages: no lone first or last page, both pages of spread 0 side by side.
    return lastpag < 3;
}

void TMainForm::FormResize()
{
    if (m_turn)
        m_turn->abort(); // its frames belong to the old size
    SpreadLayoutInput in;
    in.clientWidth = width();
    in.pageAreaHeight = fondo->height();
    in.fcurpage = Fcurpage;
    in.lastpag = lastpag;
    const SpreadLayout layout = computeSpreadLayout(in);

    Left->setGeometry(0, 0, layout.margin, fondo->height());
    right->setGeometry(fondo->width() - layout.margin, 0, layout.margin, fondo->height());
    Layoutvirz->setGeometry(layout.margin, 0, layout.pagesWidth, fondo->height());
    pdfView->setGeometry(Layoutvirz->rect()); // the document view fills the page area
    iprev->setGeometry(Left->rect());
    inext->setGeometry(right->rect());
    memo1->setGeometry(layout.leftPage);
    memo2->setGeometry(layout.rightPage);
    placeSurfacesForSpread();
    mousepos1 = layout.mousepos1;
    mousepos2 = layout.mousepos2;
    lomo = layout.spineShadeWidth;
    oldcurpage = -1;
    Carga(-1);
}

void TMainForm::placeSurfacesForSpread()
{
    const SpreadPlacement placement = placeSpread(Fcurpage, lastpag, memo1->width());
    memo1->move(placement.leftX, 0);
    memo2->move(placement.rightX, 0);
    (placement.leftOnTop ? memo1 : memo2)->raise();
}

QImage TMainForm::renderPage(int page, PageSurface *surface, bool blank, bool shaded, bool spineOnRight) const
{
    const qreal dpr = surface->devicePixelRatioF();
    if (blank) {
        // A page the spread never shows: no need to ask the engine for it.
        const QSize device = renderedSize(pdf1->pagePointSize(page), surface->width(), dpr).device;
        if (device.isEmpty())
            return {};
        QImage image(device, QImage::Format_RGB32);
        image.setDevicePixelRatio(dpr);
        image.fill(pageAreaColour);
        return image;
    }
    QImage image = pdf1->render({page, surface->width(), dpr});
    if (image.isNull())
        return image;
    QPainter p(&image);
    if (shaded) {
        const QImage &shade = spineOnRight ? bizquierda : bderecha;
        const int x = spineOnRight ? surface->width() - lomo : 0;
        if (!shade.isNull() && lomo > 0)
            p.drawImage(QRect(x, 0, lomo, surface->height()), shade);
    }
    return image;
}

void TMainForm::Carga(int mode)
{
    const LoadMode loadMode = static_cast<LoadMode>(mode);
    const SpreadStep step = applyLoadMode(loadMode, Fcurpage, lastpag);
    Fcurpage = step.fcurpage;
    if (step.refused)
        return;
    if (Fcurpage == oldcurpage) {
        setpage();
        Edit1->repaint();
        return;
    }
    oldcurpage = Fcurpage;
    if (!pdf1->isLoaded())
        return;
    if (Fcurpage + 1 > lastpag && !(tinyBook() && Fcurpage == 0))
        return; // no right page: the view keeps what it shows

    QImage &left = loadMode == LoadMode::Refresh ? bmp1 : bmp3;
    QImage &right = loadMode == LoadMode::Refresh ? bmp2 : bmp4;
    const SpreadPlacement placement = placeSpread(Fcurpage, lastpag, memo1->width());
    // A page that fails to render keeps its previous picture.
    QImage page = renderPage(Fcurpage, memo1, !placement.leftShown, !isCoverPage(Fcurpage, lastpag), true);
    if (!page.isNull())
        left = page;
    if (Fcurpage + 1 <= lastpag) {
        page = renderPage(Fcurpage + 1, memo2, !placement.rightShown, !isCoverPage(Fcurpage + 1, lastpag), false);
        if (!page.isNull())
            right = page;
    } else {
        right = QImage();
    }

    if (const TurnDirection direction = turnDirection(loadMode); direction != TurnDirection::None) {
        // A turn already running goes on with these pages and ends on this spread.
        if (m_turn->running())
            m_turn->setIncoming({bmp3, bmp4}, placement);
        else
            m_turn->start(direction, {bmp1, bmp2}, {bmp3, bmp4}, placement);
        return; // the counter and the hotspots follow when the turn ends
    }
    setpage();
    placeLinks();
}

void TMainForm::turnFinished()
{
    // Loads asked for during the turn may have changed the spread more than once:
    // end on the newest one, with the surfaces where that spread wants them.
    bmp1 = bmp3;
    bmp2 = bmp4;
    placeSurfacesForSpread();
    memo1->update();
    memo2->update();
    setpage();
    placeLinks();
}

void TMainForm::setpage()
{
    if (!pdf1->isLoaded())
        return;
    Edit1->setCounterText(flipCounterText(Fcurpage, lastpag));
}

void TMainForm::memo1Paint(QPainter &p)
{
    const QImage *picture = m_turn ? m_turn->pictureFor(memo1) : nullptr;
    if (!picture)
        picture = &bmp1;
    if (!picture->isNull())
        p.drawImage(0, 0, *picture);
}

void TMainForm::memo2Paint(QPainter &p)
{
    const QImage *picture = m_turn ? m_turn->pictureFor(memo2) : nullptr;
    if (!picture)
        picture = &bmp2;
    if (!picture->isNull())
        p.drawImage(0, 0, *picture);
}
