// The flip book: two page surfaces between two margins with arrows, the spread they show,
// the turn between spreads, the link areas over the pages and the counter text.
#pragma once

#include "book/database.h"
#include "find/findsession.h"
#include "flipbook/pagesurface.h"
#include "flipbook/pageturn.h"
#include "flipbook/spreadmodel.h"
#include "links/linkrows.h"
#include "links/pagelinks.h"
#include "pdf/pagepipeline.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

class QTimer;

namespace tonquil {
class TransparentButton;

class BusyCursor;
class FindBar;
class HitStrip;
class LinkLayer;
class PageLinkReader;
class PdfDocument;

class FlipBookView : public QWidget
{
    Q_OBJECT
public:
    // Shows pages of the document, which outlives the view.
    explicit FlipBookView(PdfDocument *document, QWidget *parent = nullptr);

    // The shading drawn along the spine of inner pages, one picture per side.
    void setSpineShades(const QImage &leftPage, const QImage &rightPage);
    // Where a page's link rows come from.
    void setLinkSource(LinkSource source);
    // Where the book's own links come from; they answer beside the rows once read.
    void setOwnLinks(PageLinkReader *reader);

    // The reader's find, shown over the foot of the pages: every hit on the spread marked (not
    // while a leaf turns), the book turned to the hit stepped to, and a strip of where the
    // hits lie, one tick per spread.
    void setFindSession(FindSession *session);
    void showFind();
    void hideFind();
    bool findShown() const;
    FindBar *findBar() const { return m_findBar; }
    HitStrip *hitStrip() const { return m_hitStrip; }
    // The pages find steps through here (those a spread shows), and the ones shown now.
    FindPlace findPlace() const;
    // The marks on a shown page as they stand on its surface, and among them the current
    // hit's; none while a leaf turns, a spread waits or the find is closed.
    QList<QRectF> hitMarks(int page, QList<QRectF> *current = nullptr);

    // The document holds a new book: lays the view out afresh on the spread that holds `page`.
    void openBook(int page);
    // Renders and shows the spread that holds this page at once, without a turn.
    void showSpread(int page);

    // Moves through the book; each move turns the pages, or is refused at the ends.
    void first();
    void previous();
    void next();
    void last();
    // Turns to the spread that holds page n (held within the book) and takes the focus.
    void goToPage(int n);

    // A widget laid over the page area at its size whenever it is shown (document mode).
    void coverPageArea(QWidget *cover);
    // Hides the pages, the margin arrows and the link areas under the cover.
    void hidePages();
    // Shows the spread that holds `page` again, links and all.
    void showPages(int page);
    bool pagesShown() const;
    // No turn runs, no spread waits for its pictures, no resize waits to settle.
    bool picturesSettled() const;

    // Turning a page by hand: a drag from a page's outer band (shown by a light fold under the
    // pointer) turns the leaf as far as the pointer goes, and a swipe on a touch screen turns.
    // On unless the reader switched it off.
    void setHandTurnEnabled(bool on);
    bool handTurnEnabled() const { return m_handTurnOn; }
    // The fold is left out for a reader who asks the desktop for less motion.
    void setFoldShown(bool shown) { m_foldAllowed = shown; }
    // The page surface whose outer band shows the fold now, if any.
    const PageSurface *foldShownOn() const { return m_foldOn; }

    // Ends a turn and lets go of every picture (the end of the run).
    void clear();

    // --- what is shown ---
    int currentSpread() const { return m_currentSpread; } // left page of the shown spread
    int lastPage() const { return m_lastPage; }           // last page index of the book
    QString counterText() const;
    const QImage &leftPicture() const { return m_leftPicture; }
    const QImage &rightPicture() const { return m_rightPicture; }
    int spineShadeWidth() const { return m_spineShadeWidth; }
    int previousStripEnd() const { return m_previousStripEnd; } // the left page's edge strip
    int nextStripStart() const { return m_nextStripStart; }     // where the right page's edge strip begins
    PageSurface *leftSurface() const { return m_leftPage; }
    PageSurface *rightSurface() const { return m_rightPage; }
    QWidget *pageArea() const { return m_pageArea; }
    PageTurn *turn() const { return m_turn; }
    PagePipeline *pages() const { return m_pages; }
    // Whether the cache holds a picture of the page for the surface it shows on.
    bool holdsPicture(int page) const;
    LinkLayer *links() const { return m_links; }

Q_SIGNALS:
    // The counter of the spread now shown, e.g. "2-3  /  240".
    void counterChanged(const QString &text);
    // A turn starts: time for its sound.
    void turnStarted();
    // A link area that leads out of the book was clicked.
    void addressLinkClicked(const QString &address);
    // A link area that leads to a page of the book was clicked: the reader goes there.
    void pageLinkClicked(const tonquil::LinkDestination &target);
    // A book's first spread has been painted on screen, once per openBook: what the
    // first sight of the book does not need can start now.
    void firstSpreadPainted();

protected:
    void resizeEvent(QResizeEvent *) override;
    // Escape closes the find.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Whether a load waits for pictures not drawn yet (rendered at once on this thread),
    // or goes on when the worker has them.
    enum class Wait { No, Yes };
    void layoutPages(Wait wait);
    void loadSpread(LoadMode mode, Wait wait);
    void continuePendingLoad(Wait wait);
    void setPending(std::optional<TurnDirection> load);
    void placeSurfaces(int spread);
    void placeLinks();
    void turnFinished();
    void showCounter();
    bool tinyBook() const;
    PageRequest pageRequest(int page, const PageSurface *surface) const;
    QImage blankPage(int page, const PageSurface *surface) const;
    // The spread's pictures; those not drawn yet are null and listed in `missing`.
    SpreadPictures spreadPictures(int spread, Wait wait, QList<PageRequest> *missing);
    void takeLatePage(const PageRequest &request);
    // What the cache keeps: the spread shown, then the pages a turn from it needs first.
    QList<PageRequest> lookAheadRequests() const;
    // Asks the worker for the spreads a turn from here reaches, after what is still coming.
    void wantLookAhead();
    void paintPage(QPainter &p, const PageSurface *surface, const QImage &shown);
    void showEdgeHint(PageSurface *surface, bool inStrip, const QString &hint);
    void layoutFind();
    bool pressPage(PageSurface *surface, QMouseEvent *event);
    void movePointer(PageSurface *surface, QMouseEvent *event);
    void releasePage(QMouseEvent *event);
    void showFold(PageSurface *surface, int y);
    void setHandNear(TurnDirection direction);
    void handTurnReturned();
    int handSpine(TurnDirection direction) const;
    void turnToPage(int page);
    void showHit(HitPosition hit);
    void markStrip();
    void markStripPage(int page);
    int stripUnit(int page) const;
    void updateMarks(int page);

    PdfDocument *m_document;
    QWidget *m_leftMargin;
    QWidget *m_rightMargin;
    TransparentButton *m_previousArrow;
    TransparentButton *m_nextArrow;
    QWidget *m_pageArea;
    PageSurface *m_leftPage;
    PageSurface *m_rightPage;
    PageTurn *m_turn;
    PagePipeline *m_pages;
    QTimer *m_resizeSettle;
    QTimer *m_lookAhead;
    LinkLayer *m_links;
    LinkSource m_linkSource;
    PageLinkReader *m_ownLinks = nullptr;
    // A press that may become a turn by hand (or, from a touch screen, a swipe).
    struct Grip
    {
        TurnDirection direction = TurnDirection::None; // None: a touch that may swipe
        QPoint pressedAt; // in the page area
        int target = 0;   // the spread the turn goes to
        SpreadPictures pictures;
        // The page the leaf shows past the spine, when the press came before it was drawn.
        std::optional<PageRequest> latePage;
        bool turning = false;
        // Onto or from a lone page, whose turn slides it: the leaf does not follow, and a
        // drag let go past the spine runs the animated turn.
        bool animatedOnly = false;
    };
    std::optional<Grip> m_grip;
    bool m_handTurnOn = true;
    bool m_foldAllowed = true;
    // The way whose outer band the pointer is in: a turn by hand may take that leaf.
    TurnDirection m_handNear = TurnDirection::None;
    PageSurface *m_foldOn = nullptr;
    int m_foldY = 0;
    FindSession *m_find = nullptr;
    FindBar *m_findBar = nullptr;
    HitStrip *m_hitStrip = nullptr;

    bool m_firstPaintPending = false;
    int m_lastPage = 0;
    int m_currentSpread = 0;
    int m_renderedSpread = -1; // the spread last asked for
    int m_shownSpread = -1;    // the spread whose pictures are shown, or turned to
    int m_pictureWidth = 0;    // the left surface's width the shown pictures were drawn for
    // A load waiting for its pictures, and the way it turns (None: shown without a turn).
    std::optional<TurnDirection> m_pending; // changed through setPending only
    BusyCursor *m_busy = nullptr;
    // The page a turn began without, on its way from the worker.
    std::optional<PageRequest> m_latePage;
    QSize m_renderedSize; // the surfaces' size the shown pictures were drawn for
    qreal m_renderedRatio = 0;
    int m_spineShadeWidth = 0;
    int m_previousStripEnd = 50;
    int m_nextStripStart = 0;
    QImage m_leftPicture, m_rightPicture, m_incomingLeft, m_incomingRight;
    mutable QImage m_blankPage; // what a hidden page shows: one pixel of the page area's colour
};

} // namespace tonquil
