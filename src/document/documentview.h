// Document mode: the book as one scrolling column of pages (PageStripView), with zoom, a find
// panel that marks its hits, the book's link rows and text selection.
#pragma once

#include "book/bookshape.h"
#include "book/database.h"
#include "find/findsession.h"
#include "document/pagestripview.h"
#include "links/linkhistory.h"
#include "links/linkrows.h"
#include "links/pagelinks.h"

#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace tonquil {

class FindBar;
class PageLinkReader;
class PdfDocument;

class DocumentView : public QWidget
{
    Q_OBJECT
public:
    // Shows the document, and finds with the reader's one find; both outlive the view.
    DocumentView(PdfDocument *document, FindSession *find, QWidget *parent = nullptr);

    void setZoomMode(ZoomMode mode);
    ZoomMode zoomMode() const { return m_zoomMode; }
    // The zoom in percent as it shows, also in the fitting modes.
    int zoomFactor() const;
    // Sets the free zoom, held within 10 to 500 percent. Zoom and fit changes keep
    // the page being read, and the spot on it, under the view's reading line.
    void setZoomFactor(int percent);

    void showFindPanel();
    void hideFindPanel();
    bool findPanelVisible() const;

    // The find panel's parts, for the keyboard and for tests. Next and previous go from the
    // hit current while it is in view, else from the page being read, and wrap at the ends.
    // Every hit on the pages shown is marked, the current one more strongly; the count says
    // "Searching…" while the book is still being read through.
    FindBar *findBar() const { return m_findBar; }
    QLineEdit *findText() const;
    QLabel *findCount() const;
    // Checked, accents count: "musica" no longer finds "música".
    QToolButton *matchAccents() const;
    void findNext();
    void findPrevious();
    // Brings the current hit into view, as a step to it does.
    void revealCurrentHit();
    // The hits counted so far, and whether the count has read the whole book.
    int hitCount() const;
    bool counting() const;
    // The pages find steps through here, and where the reader is.
    FindPlace findPlace() const;

    // Steps through the book's document range (book/bookshape.h) from the page being read.
    // Whether first and previous, or next and last, have nowhere to go.
    bool atFirstPage() const;
    bool atLastPage() const;
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    // Shows page n of the book, held within the first page and the last.
    void goToPage(int n);
    // Leaves the fitting modes for a free zoom 20 percent larger or smaller.
    // Scrolls by a screen's height, down for positive counts.
    void scrollByScreen(int screens);
    // A step of the mouse wheel, +1 on towards the end: a page step where the page fits the
    // view, else a screen within the page, and on to its neighbour only from its end.
    void wheelStep(int direction);
    void zoomIn();
    void zoomOut();

    // Where each page's link rows come from, and the book's own links; a click on one says
    // pageLinkClicked or addressLinkClicked.
    void setLinkSource(LinkSource source);
    void setOwnLinks(PageLinkReader *reader);
    // Goes where a link leads: its page (held within the first page and the last), with the
    // spot it names at the view's top.
    void followLink(const LinkDestination &target);
    // The place being read, and back to one.
    BookPlace place() const;
    void goToPlace(const BookPlace &place);

    PageStripView *view() const { return m_view; }

Q_SIGNALS:
    // The counter of the page being read, e.g. "17  /  240".
    void counterChanged(const QString &text);
    // A link to an address was clicked in the pages.
    void addressLinkClicked(const QString &address);
    // A link to a page of the book was clicked in the pages.
    void pageLinkClicked(const tonquil::LinkDestination &target);

protected:
    void resizeEvent(QResizeEvent *) override;
    void showEvent(QShowEvent *) override;
    // Hidden for the flip book, the view drops its layout and pictures and the engine what
    // searching and selecting made it parse; a minimised or closing window keeps everything.
    void hideEvent(QHideEvent *event) override;
    // Escape from the find text or the pages closes the find panel.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void documentChanged();
    void attachDocument();
    DocumentRange range() const;
    void showHit(HitPosition hit);
    void hitPlaced(HitPosition hit, const QList<QRectF> &rects);
    void pageSearched(int page);
    QList<QRectF> hitRects(int page) const;
    void layoutFindPanel();

    PdfDocument *m_document;
    PageStripView *m_view;
    FindSession *m_find;
    FindBar *m_findBar;
    ZoomMode m_zoomMode = ZoomMode::Pages;
    bool m_revealPlacedHit = false; // the hit placed next was stepped to: it is brought into view
    bool m_attached = false;
};

} // namespace tonquil
