#include "flipbook/flipbookview.h"

#include "controls/artwork.h"
#include "controls/panel.h"
#include "controls/transparentbutton.h"
#include "flipbook/pageturn.h"
#include "flipbook/pdfdocument.h"
#include "flipbook/spreadlayout.h"
#include "links/hotspotgeometry.h"
#include "links/linklayer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>

namespace tonquil {

namespace {

const QColor marginColour(128, 128, 128);

// A margin's arrow: centred, with the whole margin clickable.
class MarginArrow : public TransparentButton
{
public:
    MarginArrow(QWidget *parent, QString resource)
        : TransparentButton(parent)
        , m_resource(std::move(resource))
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_arrow.isNull() || m_arrow.devicePixelRatio() != devicePixelRatioF())
            m_arrow = loadArtwork(m_resource, devicePixelRatioF());
        const QSize arrow = m_arrow.deviceIndependentSize().toSize();
        QPainter p(this);
        p.drawImage((width() - arrow.width()) / 2, (height() - arrow.height()) / 2, m_arrow);
    }

private:
    QString m_resource;
    QImage m_arrow;
};

TransparentButton *marginArrow(QWidget *margin, const char *name, const QString &resource, const QString &hint)
{
    auto *arrow = new MarginArrow(margin, resource);
    arrow->setObjectName(QString::fromLatin1(name));
    arrow->setPlainHint(hint);
    return arrow;
}

} // namespace

FlipBookView::FlipBookView(PdfDocument *document, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
{
    makePanel(this, "fondo", pageAreaColour);
    setFocusPolicy(Qt::ClickFocus);

    m_leftMargin = new QWidget(this);
    makePanel(m_leftMargin, "Left", marginColour);
    m_rightMargin = new QWidget(this);
    makePanel(m_rightMargin, "right", marginColour);
    m_previousArrow = marginArrow(m_leftMargin, "iprev", QStringLiteral(":/artwork/arrow-prev.svg"),
                                  QStringLiteral("Previous Page"));
    m_nextArrow = marginArrow(m_rightMargin, "inext", QStringLiteral(":/artwork/arrow-next.svg"),
                              QStringLiteral("Next Page"));
    connect(m_previousArrow, &QAbstractButton::clicked, this, &FlipBookView::previous);
    connect(m_nextArrow, &QAbstractButton::clicked, this, &FlipBookView::next);

    m_pageArea = new QWidget(this);
    makePanel(m_pageArea, "Layoutvirz", pageAreaColour);
    m_leftPage = new PageSurface(m_pageArea);
    m_leftPage->setObjectName(QStringLiteral("memo1"));
    m_leftPage->onPaint = [this](QPainter &p) { paintPage(p, m_leftPage, m_leftPicture); };
    m_rightPage = new PageSurface(m_pageArea);
    m_rightPage->setObjectName(QStringLiteral("memo2"));
    m_rightPage->onPaint = [this](QPainter &p) { paintPage(p, m_rightPage, m_rightPicture); };
    m_rightPage->raise();

    m_turn = new PageTurn(m_leftPage, m_rightPage, this);
    connect(m_turn, &PageTurn::started, this, &FlipBookView::turnStarted);
    connect(m_turn, &PageTurn::finished, this, &FlipBookView::turnFinished);

    m_links = new LinkLayer(m_pageArea);
    connect(m_links, &LinkLayer::pageLinkClicked, this, &FlipBookView::goToPage);
    connect(m_links, &LinkLayer::addressLinkClicked, this, &FlipBookView::addressLinkClicked);

    // The edge strips of the pages say that a click there turns.
    m_leftPage->setMouseTracking(true);
    m_rightPage->setMouseTracking(true);
    m_leftPage->onMouseMove = [this](QMouseEvent *e) {
        showEdgeHint(m_leftPage, inPreviousStrip(e->position().toPoint().x(), m_previousStripEnd),
                     QStringLiteral(" Previus Page "));
    };
    m_rightPage->onMouseMove = [this](QMouseEvent *e) {
        showEdgeHint(m_rightPage, inNextStrip(e->position().toPoint().x(), m_nextStripStart),
                     QStringLiteral(" Next Page "));
    };
}

void FlipBookView::setSpineShades(const QImage &leftPage, const QImage &rightPage)
{
    m_leftSpineShade = leftPage;
    m_rightSpineShade = rightPage;
}

void FlipBookView::setLinkSource(LinkSource source)
{
    m_linkSource = std::move(source);
}

void FlipBookView::coverPageArea(QWidget *cover)
{
    // A layout keeps the cover at the page area's size; the surfaces stay placed by hand.
    auto *layout = new QStackedLayout(m_pageArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setStackingMode(QStackedLayout::StackAll);
    layout->addWidget(cover);
    cover->hide();
}

bool FlipBookView::tinyBook() const
{
    // Fewer than four pages: no lone first or last page, both pages of spread 0 side by side.
    return m_lastPage < 3;
}

void FlipBookView::openBook(int page)
{
    m_lastPage = m_document->pageCount() - 1;
    m_currentSpread = spreadInBook(page, m_lastPage);
    m_renderedSpread = -1;
    m_renderedSize = {};
    layoutPages();
}

void FlipBookView::resizeEvent(QResizeEvent *)
{
    layoutPages();
}

void FlipBookView::layoutPages()
{
    m_turn->abort(); // its frames belong to the old size
    SpreadLayoutInput in;
    in.clientWidth = width();
    in.pageAreaHeight = height();
    in.fcurpage = m_currentSpread;
    in.lastpag = m_lastPage;
    const SpreadLayout layout = computeSpreadLayout(in);

    m_leftMargin->setGeometry(0, 0, layout.margin, height());
    m_rightMargin->setGeometry(width() - layout.margin, 0, layout.margin, height());
    m_pageArea->setGeometry(layout.margin, 0, layout.pagesWidth, height());
    m_previousArrow->setGeometry(m_leftMargin->rect());
    m_nextArrow->setGeometry(m_rightMargin->rect());
    m_leftPage->setGeometry(layout.leftPage);
    m_rightPage->setGeometry(layout.rightPage);
    placeSurfaces();
    m_previousStripEnd = layout.mousepos1;
    m_nextStripStart = layout.mousepos2;
    m_spineShadeWidth = layout.spineShadeWidth;
    // Pictures drawn for these very surfaces stay; any other size draws them again.
    if (m_renderedSize != m_leftPage->size() || m_renderedRatio != devicePixelRatioF())
        m_renderedSpread = -1;
    loadSpread(LoadMode::Refresh);
    placeLinks();
}

void FlipBookView::placeSurfaces()
{
    const SpreadPlacement placement = placeSpread(m_currentSpread, m_lastPage, m_leftPage->width());
    m_leftPage->move(placement.leftX, 0);
    m_rightPage->move(placement.rightX, 0);
    (placement.leftOnTop ? m_leftPage : m_rightPage)->raise();
}

QImage FlipBookView::renderPage(int page, PageSurface *surface, bool blank, bool shaded, bool spineOnRight) const
{
    const qreal dpr = surface->devicePixelRatioF();
    if (blank) {
        // A page the spread never shows: no need to ask the engine for it.
        const QSize device = renderedSize(m_document->pagePointSize(page), surface->width(), dpr).device;
        if (device.isEmpty())
            return {};
        QImage image(device, QImage::Format_RGB32);
        image.setDevicePixelRatio(dpr);
        image.fill(pageAreaColour);
        return image;
    }
    QImage image = m_document->render({page, surface->width(), dpr});
    if (image.isNull())
        return image;
    if (shaded) {
        const QImage &shade = spineOnRight ? m_leftSpineShade : m_rightSpineShade;
        const int x = spineOnRight ? surface->width() - m_spineShadeWidth : 0;
        if (!shade.isNull() && m_spineShadeWidth > 0) {
            QPainter p(&image);
            p.drawImage(QRect(x, 0, m_spineShadeWidth, surface->height()), shade);
        }
    }
    return image;
}

void FlipBookView::loadSpread(LoadMode mode)
{
    const SpreadStep step = applyLoadMode(mode, m_currentSpread, m_lastPage);
    m_currentSpread = step.fcurpage;
    if (step.refused)
        return;
    if (m_currentSpread == m_renderedSpread) {
        showCounter();
        return;
    }
    m_renderedSpread = m_currentSpread;
    m_renderedSize = m_leftPage->size();
    m_renderedRatio = devicePixelRatioF();
    if (!m_document->isLoaded())
        return;
    if (m_currentSpread + 1 > m_lastPage && !(tinyBook() && m_currentSpread == 0))
        return; // no right page: the view keeps what it shows

    QImage &left = mode == LoadMode::Refresh ? m_leftPicture : m_incomingLeft;
    QImage &right = mode == LoadMode::Refresh ? m_rightPicture : m_incomingRight;
    const SpreadPlacement placement = placeSpread(m_currentSpread, m_lastPage, m_leftPage->width());
    // A page that fails to render keeps its previous picture.
    QImage page = renderPage(m_currentSpread, m_leftPage, !placement.leftShown,
                             !isCoverPage(m_currentSpread, m_lastPage), true);
    if (!page.isNull())
        left = page;
    if (m_currentSpread + 1 <= m_lastPage) {
        page = renderPage(m_currentSpread + 1, m_rightPage, !placement.rightShown,
                          !isCoverPage(m_currentSpread + 1, m_lastPage), false);
        if (!page.isNull())
            right = page;
    } else {
        right = QImage();
    }

    if (const TurnDirection direction = turnDirection(mode); direction != TurnDirection::None) {
        // A turn already running goes on with these pages and ends on this spread.
        if (m_turn->running())
            m_turn->setIncoming({m_incomingLeft, m_incomingRight}, placement);
        else
            m_turn->start(direction, {m_leftPicture, m_rightPicture}, {m_incomingLeft, m_incomingRight}, placement);
        return; // the counter and the link areas follow when the turn ends
    }
    m_leftPage->update();
    m_rightPage->update();
    showCounter();
    placeLinks();
}

void FlipBookView::showSpread(int page)
{
    m_currentSpread = spreadInBook(page, m_lastPage);
    m_renderedSpread = -1;
    placeSurfaces();
    loadSpread(LoadMode::Refresh);
}

void FlipBookView::turnFinished()
{
    // Loads asked for during the turn may have changed the spread more than once:
    // end on the newest one, with the surfaces where that spread wants them.
    m_leftPicture = m_incomingLeft;
    m_rightPicture = m_incomingRight;
    placeSurfaces();
    m_leftPage->update();
    m_rightPage->update();
    showCounter();
    placeLinks();
}

void FlipBookView::first()
{
    loadSpread(LoadMode::First);
}

void FlipBookView::previous()
{
    loadSpread(LoadMode::Back);
}

void FlipBookView::next()
{
    loadSpread(LoadMode::Forward);
}

void FlipBookView::last()
{
    loadSpread(LoadMode::Last);
}

void FlipBookView::goToPage(int n)
{
    const GoToPlan plan = tonquil::goToPage(n, m_currentSpread, m_lastPage);
    m_currentSpread = plan.fcurpage;
    loadSpread(plan.mode);
    setFocus();
}

QString FlipBookView::counterText() const
{
    return flipCounterText(m_currentSpread, m_lastPage);
}

void FlipBookView::showCounter()
{
    if (m_document->isLoaded())
        Q_EMIT counterChanged(counterText());
}

void FlipBookView::hidePages()
{
    m_previousArrow->hide();
    m_nextArrow->hide();
    m_leftPage->hide();
    m_rightPage->hide();
    m_links->hideAll();
}

void FlipBookView::showPages(int page)
{
    m_previousArrow->show();
    m_nextArrow->show();
    // The spread that holds the page being read; the back pages that only the
    // document shows land on the last spread the flip book has.
    m_currentSpread = spreadInBook(page, m_lastPage);
    placeSurfaces();
    m_leftPage->show();
    m_rightPage->show();
    loadSpread(LoadMode::Refresh);
    // An unchanged spread is not reloaded: lay its links over the surfaces again.
    placeLinks();
}

bool FlipBookView::pagesShown() const
{
    return !m_leftPage->isHidden();
}

void FlipBookView::placeLinks()
{
    m_links->hideAll();
    // Under the cover, links raised over it would take its clicks.
    if (!m_linkSource || !m_document->isLoaded() || !pagesShown())
        return;
    // The links follow each page's picture, which keeps the page's shape at the surface's width.
    const auto place = [&](LinkLayer::Side side, PageSurface *surface, int page) {
        const QSize picture = pagePictureSize(m_document->pagePointSize(page), surface->width(),
                                              surface->devicePixelRatioF());
        m_links->place(side, m_linkSource(page), surface->geometry(), picture);
    };
    // A lone first or last page hides the other surface: its links are not on screen.
    const SpreadPlacement placement = placeSpread(m_currentSpread, m_lastPage, m_leftPage->width());
    if (placement.leftShown)
        place(LinkLayer::Side::Left, m_leftPage, m_currentSpread);
    if (placement.rightShown)
        place(LinkLayer::Side::Right, m_rightPage, m_currentSpread + 1);
}

void FlipBookView::clear()
{
    m_turn->abort();
    m_rightSpineShade = m_leftSpineShade = QImage();
    m_leftPicture = m_rightPicture = m_incomingLeft = m_incomingRight = QImage();
}

void FlipBookView::paintPage(QPainter &p, const PageSurface *surface, const QImage &shown) const
{
    // A running turn decides what each surface shows; otherwise the spread's picture.
    const QImage *picture = m_turn->pictureFor(surface);
    if (!picture)
        picture = &shown;
    if (!picture->isNull())
        p.drawImage(0, 0, *picture);
}

void FlipBookView::showEdgeHint(PageSurface *surface, bool inStrip, const QString &hint)
{
    surface->setCursor(inStrip ? Qt::PointingHandCursor : Qt::ArrowCursor);
    surface->setToolTip(inStrip ? hint : QString());
}

} // namespace tonquil
