// Document mode's page view: the book as one continuous column of pages, drawn from pictures
// rendered off the interface thread, with search hits, selected text and link rows over them.
//
// The mouse, as a reader expects it: a plain drag pans the pages (the hand tool); a click on
// a link row follows it; a drag with Shift held selects text (the cursor turns to a text
// cursor while Shift is down; past the view's top or foot it scrolls on), Ctrl+C copies it
// and a plain click lets it go.
#pragma once

#include "book/database.h"
#include "document/pagecolumn.h"
#include "document/pagegeometry.h"
#include "links/linkrows.h"
#include "links/pagelinks.h"
#include "pdf/pdfdocument.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QTimer>
#include <functional>
#include <optional>

namespace tonquil {

class HandTool;
class PageLinkReader;
class PagePipeline;
struct PageRequest;

class PageStripView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    // Shows pages of the document, which outlives the view.
    explicit PageStripView(PdfDocument *document, QWidget *parent = nullptr);
    ~PageStripView() override;

    // Only an active view lays the book out (which asks the engine every page's size) and
    // renders; made inactive it forgets the layout and drops its pictures.
    void setActive(bool active);
    bool isActive() const { return m_active; }

    // Sets the zoom and brings the place being read back under the reading line. A zoom at
    // which a page's picture would pass the render bound falls back to the largest free zoom
    // within it (boundedColumnSettings), here and whenever the pages, the view's size or its
    // screen's pixel ratio change.
    void setZoom(tonquil::ZoomMode mode, qreal factor);
    // The settings the column is laid out with: the wanted ones, bounded.
    ColumnSettings columnSettings() const { return m_settings; }
    // The column as the view lays it out now; empty while inactive or without a book.
    ColumnLayout columnLayout() const { return m_layout; }
    qreal pixelsPerPoint() const { return m_pixelsPerPoint; }
    // The place under the reading line now.
    ReadingSpot readingSpot() const;

    // The page the view calls current: the one under the reading line, or the one last shown.
    int currentPage() const { return m_current; }
    // Scrolls to a page, its top near the view's top with the reading line on it; it becomes current.
    void showPage(int page);
    // Scrolls an area of a page (in points) into view, and makes that page current.
    void revealArea(int page, const QRectF &points);
    // Where a wheel step from the page being read goes (pagecolumn.h), among the pages
    // firstPage to lastPage.
    WheelStep wheelStep(int direction, int firstPage, int lastPage) const;
    // Scrolls the column as the reader does: the page under the reading line becomes current.
    void scrollColumnTo(int y);

    // Search hits: the rectangles (in points) of every hit on a page; asked only for pages shown.
    using HitSource = std::function<QList<QRectF>(int page)>;
    void setHitSource(HitSource source);
    // The hit the reader stands on, drawn stronger; an empty list for none.
    void setCurrentHit(int page, const QList<QRectF> &points);

    // Where a page's link rows come from (page units over the page, as in the flip book).
    void setLinkSource(LinkSource source);
    // Where the book's own links come from; they answer beside the rows once read.
    void setOwnLinks(PageLinkReader *reader);
    // The link under a viewport point, placed in the column.
    std::optional<PlacedLink> linkAt(QPoint at) const;
    // Shows a spot the reader stood on (readingSpot), as it stood.
    void showPlace(const ReadingSpot &spot);
    // Shows a page with the height `top` (points from its top) at the view's top.
    void showPageAt(int page, qreal top);

    // Selects the text between two viewport points, as a Shift drag from one to the other does.
    void selectBetween(QPointF from, QPointF to);
    void clearSelection();
    // The selected text in reading order, pages apart on lines of their own.
    QString selectedText() const;
    void copySelection() const;

Q_SIGNALS:
    // The reader scrolled another page under the reading line.
    void currentPageChanged(int page);
    // A link to a page of the book was clicked: a row's irpagina (2 or more) or the book's own.
    void pageLinkClicked(const tonquil::LinkDestination &target);
    // A link to an address was clicked.
    void addressLinkClicked(const QString &address);

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void documentChanged();
    // Drops everything the view knows of the book: layout, pictures, links, text.
    void forgetBook();
    // Lays the book out and shows the document's current page.
    void takeBook();
    void loadPagePoints();
    // Reads the sizes of further pages for about this long; lays the column out again when one
    // differs from the guess it stood in for.
    void readPageSizes(int milliseconds);
    void relayout();
    void updateScrollBars();
    void restoreSpot();
    ReadingSpot spotFor(int page) const;
    QPoint scroll() const;
    void setScroll(QPoint to);
    void followReadingLine();
    // Asks the pipeline for the pictures shown and a screen's worth on either side, and sizes
    // its cache to hold them.
    void schedule();
    PageRequest requestFor(int page) const;
    void paintPage(QPainter &painter, int page, const QRect &rect);
    void clicked(QPoint at);
    void updateCursor(QPoint at, Qt::KeyboardModifiers modifiers);
    const QList<LinkRow> &linksOf(int page) const;
    const TextSelection &textOf(int page) const;
    void updateSelection();
    // A selection dragged past the view's top or foot scrolls it on, faster the further out.
    void autoScroll();

    PdfDocument *m_document;
    PagePipeline *m_pipeline;
    HandTool *m_handTool;
    bool m_active = false;

    QList<QSizeF> m_points; // every page's size, once active; a guess for pages not read yet
    int m_pointsRead = 0;   // pages from the first whose sizes are read
    QTimer m_sizeTimer;
    tonquil::ZoomMode m_wantedMode = tonquil::ZoomMode::None;
    qreal m_wantedZoom = 1.0;
    qreal m_pixelsPerPoint;
    qreal m_boundedForRatio = 1.0; // the device pixel ratio the zoom was last bounded at
    bool m_rebindQueued = false;
    ColumnSettings m_settings;
    ColumnLayout m_layout;

    int m_current = -1;
    ReadingSpot m_spot;
    // Scrolls the view makes itself (relayouts, jumps) are not the reader's: the spot stays.
    int m_ownScrolls = 0;
    QTimer m_scheduleTimer;
    // The pictures drawn last, shown scaled while sharper ones for a new zoom come.
    QHash<int, QImage> m_shown;

    HitSource m_hits;
    int m_currentHitPage = -1;
    QList<QRectF> m_currentHit;

    LinkSource m_linkSource;
    mutable QHash<int, QList<LinkRow>> m_links;
    PageLinkReader *m_ownLinks = nullptr;

    mutable QHash<int, TextSelection> m_pageTexts;
    bool m_selecting = false;
    PagePoint m_anchor;
    PagePoint m_focus;
    QMap<int, TextSelection> m_selection;
    QPoint m_dragAt; // where the selecting mouse is, in viewport coordinates
    QTimer m_autoScroll;
};

} // namespace tonquil
