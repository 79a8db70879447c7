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


bool TMainForm::tinyBook() const
{
    // Fewer than four pages: no lone first or last page, both pages of spread 0 side by side.
    return m_lastPage < 3;
}

void TMainForm::layoutPages()
{
    if (m_turn)
        m_turn->abort(); // its frames belong to the old size
    SpreadLayoutInput in;
    in.clientWidth = width();
    in.pageAreaHeight = fondo->height();
    in.fcurpage = m_currentSpread;
    in.lastpag = m_lastPage;
    const SpreadLayout layout = computeSpreadLayout(in);

    Left->setGeometry(0, 0, layout.margin, fondo->height());
    right->setGeometry(fondo->width() - layout.margin, 0, layout.margin, fondo->height());
    pageArea->setGeometry(layout.margin, 0, layout.pagesWidth, fondo->height());
    documentView->setGeometry(pageArea->rect()); // the document view fills the page area
    iprev->setGeometry(Left->rect());
    inext->setGeometry(right->rect());
    leftPage->setGeometry(layout.leftPage);
    rightPage->setGeometry(layout.rightPage);
    placeSurfacesForSpread();
    m_previousStripEnd = layout.mousepos1;
    m_nextStripStart = layout.mousepos2;
    m_spineShadeWidth = layout.spineShadeWidth;
    m_renderedSpread = -1;
    loadSpread(-1);
}

void TMainForm::placeSurfacesForSpread()
{
    const SpreadPlacement placement = placeSpread(m_currentSpread, m_lastPage, leftPage->width());
    leftPage->move(placement.leftX, 0);
    rightPage->move(placement.rightX, 0);
    (placement.leftOnTop ? leftPage : rightPage)->raise();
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
        const QImage &shade = spineOnRight ? m_leftSpineShade : m_rightSpineShade;
        const int x = spineOnRight ? surface->width() - m_spineShadeWidth : 0;
        if (!shade.isNull() && m_spineShadeWidth > 0)
            p.drawImage(QRect(x, 0, m_spineShadeWidth, surface->height()), shade);
    }
    return image;
}

void TMainForm::loadSpread(int mode)
{
    const LoadMode loadMode = static_cast<LoadMode>(mode);
    const SpreadStep step = applyLoadMode(loadMode, m_currentSpread, m_lastPage);
    m_currentSpread = step.fcurpage;
    if (step.refused)
        return;
    if (m_currentSpread == m_renderedSpread) {
        showSpreadCounter();
        flipPageBox->repaint();
        return;
    }
    m_renderedSpread = m_currentSpread;
    if (!pdf1->isLoaded())
        return;
    if (m_currentSpread + 1 > m_lastPage && !(tinyBook() && m_currentSpread == 0))
        return; // no right page: the view keeps what it shows

    QImage &left = loadMode == LoadMode::Refresh ? m_leftPicture : m_incomingLeft;
    QImage &right = loadMode == LoadMode::Refresh ? m_rightPicture : m_incomingRight;
    const SpreadPlacement placement = placeSpread(m_currentSpread, m_lastPage, leftPage->width());
    // A page that fails to render keeps its previous picture.
    QImage page = renderPage(m_currentSpread, leftPage, !placement.leftShown, !isCoverPage(m_currentSpread, m_lastPage), true);
    if (!page.isNull())
        left = page;
    if (m_currentSpread + 1 <= m_lastPage) {
        page = renderPage(m_currentSpread + 1, rightPage, !placement.rightShown, !isCoverPage(m_currentSpread + 1, m_lastPage), false);
        if (!page.isNull())
            right = page;
    } else {
        right = QImage();
    }

    if (const TurnDirection direction = turnDirection(loadMode); direction != TurnDirection::None) {
        // A turn already running goes on with these pages and ends on this spread.
        if (m_turn->running())
            m_turn->setIncoming({m_incomingLeft, m_incomingRight}, placement);
        else
            m_turn->start(direction, {m_leftPicture, m_rightPicture}, {m_incomingLeft, m_incomingRight}, placement);
        return; // the counter and the hotspots follow when the turn ends
    }
    showSpreadCounter();
    placeLinks();
}

void TMainForm::showSpread(int page)
{
    m_currentSpread = spreadInBook(page, m_lastPage);
    m_renderedSpread = -1;
    placeSurfacesForSpread();
    loadSpread(int(LoadMode::Refresh));
}

void TMainForm::turnFinished()
{
    // Loads asked for during the turn may have changed the spread more than once:
    // end on the newest one, with the surfaces where that spread wants them.
    m_leftPicture = m_incomingLeft;
    m_rightPicture = m_incomingRight;
    placeSurfacesForSpread();
    leftPage->update();
    rightPage->update();
    showSpreadCounter();
    placeLinks();
}

void TMainForm::showSpreadCounter()
{
    if (!pdf1->isLoaded())
        return;
    flipPageBox->setCounterText(flipCounterText(m_currentSpread, m_lastPage));
}

void TMainForm::paintPage(QPainter &p, const PageSurface *surface, const QImage &shown) const
{
    // A running turn decides what each surface shows; otherwise the spread's picture.
    const QImage *picture = m_turn ? m_turn->pictureFor(surface) : nullptr;
    if (!picture)
        picture = &shown;
    if (!picture->isNull())
        p.drawImage(0, 0, *picture);
}
