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
    if (!ADocument)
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

    bool turning = false;
    switch (turnDirection(loadMode)) {
    case TurnDirection::Forward: turning = FlipToNextPage(); break;
    case TurnDirection::Backward: turning = FlipToNextPageBack(); break;
    case TurnDirection::None: break;
    }
    if (turning)
        return; // the counter and the hotspots follow when the turn ends
    setpage();
    ponindice();
}

bool TMainForm::FlipToNextPage()
{
    return m_turn->start(TurnDirection::Forward);
}

bool TMainForm::FlipToNextPageBack()
{
    return m_turn->start(TurnDirection::Backward);
}

void TMainForm::turnFinished()
{
    setpage();
    ponindice();
}

void TMainForm::setpage()
{
    if (!ADocument)
        return;
    Edit1->setCounterText(flipCounterText(Fcurpage, lastpag));
}

void TMainForm::memo1Paint(QPainter &p)
{
    if (const QImage *frame = m_turn ? m_turn->frameFor(memo1) : nullptr)
        p.drawImage(0, 0, *frame);
    else if (!bmp1.isNull())
        p.drawImage(0, 0, bmp1);
}

void TMainForm::memo2Paint(QPainter &p)
{
    if (const QImage *frame = m_turn ? m_turn->frameFor(memo2) : nullptr)
        p.drawImage(0, 0, *frame);
    else if (!bmp2.isNull())
        p.drawImage(0, 0, bmp2);
}
