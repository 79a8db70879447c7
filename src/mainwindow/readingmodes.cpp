/*
 * Keeps two views of one book in step. Whether the flip book's pages are shown is the only test of
 * the mode; it is asked of the flip book each time and no copy is kept here. Both views report
 * moves through counterChanged into one shared place, and a report counts only from the view on
 * screen. A switch therefore has to read that place and the find's hit before it hides the old
 * view. Followed links go through one history, so Back and Forward work across a change of mode.
 */
#include "mainwindow/readingmodes.h"

#include "book/bookshape.h"
#include "controls/pagebox.h"
#include "document/documentview.h"
#include "find/findbar.h"
#include "find/findsession.h"
#include "flipbook/flipbookview.h"
#include "flipbook/spreadmodel.h"
#include "mainwindow/bottombar.h"
#include "mainwindow/buttonbar.h"
#include "mainwindow/headerbar.h"
#include "mainwindow/navigationfilter.h"
#include "outline/outlinepanel.h"
#include "pdf/pdfdocument.h"

#include <QApplication>
#include <QLineEdit>

namespace tonquil {

// The views and bars are kept as plain pointers and nothing here deletes them, so they must live
// as long as this object is used. The key filter and the find come later through their setters and
// are null until then.
ReadingModes::ReadingModes(PdfDocument *document, FlipBookView *flipBook, DocumentView *documentView,
                           OutlinePanel *outline, HeaderBar *header, BottomBar *bottomBar, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_flipBook(flipBook)
    , m_documentView(documentView)
    , m_outline(outline)
    , m_header(header)
    , m_bottomBar(bottomBar)
{
    // Each mode reports its place while it is shown.
    connect(m_flipBook, &FlipBookView::counterChanged, this, [this] {
        if (m_flipBook->pagesShown())
            m_place.setPage(m_flipBook->currentSpread());
    });
    connect(m_documentView, &DocumentView::counterChanged, this, [this] {
        if (!m_flipBook->pagesShown())
            m_place.setPage(m_document->currentPageIndex());
    });
    // The flip book keeps its own place: the outline marks the entry of its right page.
    connect(m_flipBook, &FlipBookView::counterChanged, m_outline, [this] {
        // A spread is numbered by its left page, so the right page is one more, capped for a last
        // page that stands alone. With lastPage 40, spread 12 marks 13 and spread 40 marks 40.
        if (m_flipBook->pagesShown())
            m_outline->markPage(std::min(m_flipBook->currentSpread() + 1, m_flipBook->lastPage()));
    });
    connect(m_outline, &OutlinePanel::pageChosen, this, &ReadingModes::goToPage);
    connect(m_flipBook, &FlipBookView::pageLinkClicked, this, &ReadingModes::followLink);
    connect(m_documentView, &DocumentView::pageLinkClicked, this, &ReadingModes::followLink);
    connect(m_outline, &OutlinePanel::closeRequested, this, &ReadingModes::toggleOutline);
    // A book without an outline must not leave an empty panel open. Closing goes through
    // toggleOutline so that the focus leaves the panel too.
    connect(m_outline, &OutlinePanel::outlineAvailabilityChanged, this, [this](bool available) {
        m_bottomBar->setContentsAvailable(available);
        if (!available && m_outline->isVisible())
            toggleOutline();
    });
    connect(m_bottomBar, &BottomBar::contentsClicked, this, &ReadingModes::toggleOutline);
    wireBars();
}

// The clicks are not checked against the mode: the switch swaps the bars along with the views, so
// each bar speaks to its own view.
void ReadingModes::wireBars()
{
    ButtonBar *flip = m_bottomBar->flipBar();
    connect(flip, &ButtonBar::actionClicked, this, [this](BarAction action) {
        switch (action) {
        case BarAction::OnePage: showDocumentMode(ZoomMode::Pages); break;
        case BarAction::FitToWidth: showDocumentMode(ZoomMode::PageWidth); break;
        case BarAction::First: m_flipBook->first(); break;
        case BarAction::Previous: m_flipBook->previous(); break;
        case BarAction::Next: m_flipBook->next(); break;
        case BarAction::Last: m_flipBook->last(); break;
        default: break;
        }
    });
    connect(flip, &ButtonBar::pageEntered, m_flipBook, &FlipBookView::goToPage);
    connect(m_flipBook, &FlipBookView::counterChanged, flip->pageBox(), &PageBox::setCounterText);
    // The spread rules are asked whether a step back or forward from here would be refused, so the
    // buttons need no end-of-book arithmetic of their own.
    connect(m_flipBook, &FlipBookView::counterChanged, flip, [this, flip] {
        const int spread = m_flipBook->currentSpread();
        const int last = m_flipBook->lastPage();
        flip->setMovesEnabled(!applyLoadMode(LoadMode::Back, spread, last).refused,
                              !applyLoadMode(LoadMode::Forward, spread, last).refused);
    });

    ButtonBar *document = m_bottomBar->documentBar();
    connect(document, &ButtonBar::actionClicked, this, [this](BarAction action) {
        switch (action) {
        case BarAction::FlipBook: showFlipBook(); break;
        case BarAction::Find: m_documentView->showFindPanel(); break;
        case BarAction::First: m_documentView->firstPage(); break;
        case BarAction::Previous: m_documentView->previousPage(); break;
        case BarAction::Next: m_documentView->nextPage(); break;
        case BarAction::Last: m_documentView->lastPage(); break;
        case BarAction::ZoomOut: m_documentView->zoomOut(); break;
        case BarAction::ZoomIn: m_documentView->zoomIn(); break;
        default: break;
        }
    });
    connect(document, &ButtonBar::pageEntered, this, [this](int page) {
        m_documentView->goToPage(page);
        m_flipBook->setFocus(); // the arrow keys turn pages again
    });
    connect(m_documentView, &DocumentView::counterChanged, document->pageBox(), &PageBox::setCounterText);
    connect(m_documentView, &DocumentView::counterChanged, document, [this, document] {
        document->setMovesEnabled(!m_documentView->atFirstPage(), !m_documentView->atLastPage());
    });
}

bool ReadingModes::flipBookShown() const
{
    return m_flipBook->pagesShown();
}

int ReadingModes::pageForOtherBook() const
{
    // Spread numbers below 1 are raised to 1: spread 0 gives 1 and spread 12 stays 12. Document
    // mode's page index passes unchanged, 0 included.
    return flipBookShown() ? std::max(1, m_place.page()) : m_place.page();
}

void ReadingModes::openBook(int page)
{
    // Places kept from the last book would send Back to the same page numbers in this one.
    m_history.clear();
    m_document->setCurrentPageIndex(page);
    m_flipBook->openBook(page);
}

void ReadingModes::showDocumentMode(ZoomMode zoom)
{
    if (m_navigation)
        m_navigation->setDocumentMode(true);
    // These are copied before hidePages: from then on the document view's reports are the ones
    // written to m_place, and the spread being left would be lost.
    const int spread = m_place.page();
    const bool finding = m_flipBook->findShown();
    const HitPosition hit = m_find ? m_find->current() : HitPosition();
    const FindPlace shown = m_flipBook->findPlace();
    m_flipBook->hidePages();
    m_bottomBar->showDocumentBar(true);
    m_documentView->show();
    m_documentView->setZoomMode(zoom);
    if (zoom == ZoomMode::PageWidth) {
        // Two settings, so the view scrolls to the left page even when it was already current.
        m_document->setCurrentPageIndex(spread + 1);
        m_document->setCurrentPageIndex(spread);
    } else {
        // Starts at the spread's right page, but no further than two before lastPage. With
        // lastPage 40, spread 12 gives 13 and spread 39 gives 38.
        m_document->setCurrentPageIndex(std::min(spread + 1, m_flipBook->lastPage() - 2));
    }
    // The find goes on here, on the hit the flip book showed.
    if (finding) {
        m_documentView->showFindPanel();
        // Only a hit that was on screen is revealed; any other would pull the reader off the page
        // being read. With pages 12 to 13 shown, a hit on 13 is revealed and one on 20 is not.
        if (hit.isValid() && hit.page >= shown.firstShown && hit.page <= shown.lastShown)
            m_documentView->revealCurrentHit();
    }
    m_header->setModePressed(true);
}

void ReadingModes::showFlipBook()
{
    if (m_navigation)
        m_navigation->setDocumentMode(false);
    // Hidden, the view restarts the engine on the book: the page being read is taken first.
    int page = m_place.page();
    // The find goes on in the flip book, on the spread of the hit in view.
    const bool finding = m_documentView->findPanelVisible();
    if (finding && m_find && m_find->current().isValid()) {
        const FindPlace shown = m_documentView->findPlace();
        // Both ends count as in view. With pages 5 to 6 shown, a hit on 6 opens the flip book
        // there, while a hit on 30 leaves the page read.
        if (m_find->current().page >= shown.firstShown && m_find->current().page <= shown.lastShown)
            page = m_find->current().page;
    }
    m_bottomBar->showDocumentBar(false);
    m_documentView->hideFindPanel();
    m_documentView->hide();
    m_flipBook->showPages(page);
    if (finding)
        m_flipBook->showFind();
    m_header->setModePressed(false);
}

// Entering document mode this way sets ZoomMode::Pages again, whatever zoom was used there before.
void ReadingModes::toggleMode()
{
    if (flipBookShown())
        showDocumentMode(ZoomMode::Pages);
    else
        showFlipBook();
}

void ReadingModes::previous()
{
    if (flipBookShown())
        m_flipBook->previous();
    else
        m_documentView->previousPage();
}

void ReadingModes::next()
{
    if (flipBookShown())
        m_flipBook->next();
    else
        m_documentView->nextPage();
}

void ReadingModes::goToPage(int page)
{
    if (flipBookShown())
        m_flipBook->goToPage(page);
    else
        m_documentView->goToPage(page);
}

// Screen steps and zooms go to the document view untested, because keyAction gives them only when
// its context says document mode. Previous, Next and the full-screen actions fall to the default
// and do nothing here.
void ReadingModes::doKeyAction(KeyAction action)
{
    const bool flip = flipBookShown();
    switch (action) {
    case KeyAction::First: flip ? m_flipBook->first() : m_documentView->firstPage(); break;
    case KeyAction::Last: flip ? m_flipBook->last() : m_documentView->lastPage(); break;
    case KeyAction::ScreenUp: m_documentView->scrollByScreen(-1); break;
    case KeyAction::ScreenDown: m_documentView->scrollByScreen(1); break;
    case KeyAction::ZoomIn: m_documentView->zoomIn(); break;
    case KeyAction::ZoomOut: m_documentView->zoomOut(); break;
    case KeyAction::FitWidth: m_documentView->setZoomMode(ZoomMode::PageWidth); break;
    case KeyAction::Find:
    case KeyAction::FindNext:
    case KeyAction::FindPrevious: find(action); break;
    case KeyAction::ToggleOutline:
        if (m_outline->hasOutline())
            toggleOutline();
        break;
    case KeyAction::Back: back(); break;
    case KeyAction::Forward: forward(); break;
    default: break;
    }
}

// A place taken in the flip book carries just the spread number, so a later return to it in
// document mode has only the page to go by.
BookPlace ReadingModes::currentPlace() const
{
    if (flipBookShown())
        return {m_flipBook->currentSpread()};
    return m_documentView->place();
}

void ReadingModes::goToPlace(const BookPlace &place)
{
    if (flipBookShown())
        m_flipBook->goToPage(place.page);
    else
        m_documentView->goToPlace(place);
}

void ReadingModes::followLink(const LinkDestination &target)
{
    // Checked before the history is touched, so a link that leads nowhere leaves no entry for
    // Back.
    if (!m_document->isLoaded() || !target.leadsToPage())
        return;
    // Recorded before the move, or Back would lead to the link's own target. Pages chosen in the
    // outline go through goToPage and leave no entry.
    m_history.followed(currentPlace());
    if (flipBookShown())
        m_flipBook->goToPage(target.page);
    else
        m_documentView->followLink(target);
}

void ReadingModes::back()
{
    // The present place is handed over so that Forward can return to it. An empty answer means
    // there is nowhere to go, and the reader stays put.
    if (const std::optional<BookPlace> place = m_history.back(currentPlace()))
        goToPlace(*place);
}

void ReadingModes::forward()
{
    if (const std::optional<BookPlace> place = m_history.forward(currentPlace()))
        goToPlace(*place);
}

void ReadingModes::find(KeyAction step)
{
    if (flipBookShown()) {
        // With no text typed there is nothing to step to, so F3 opens the bar just as Ctrl+F does.
        if (step == KeyAction::Find || m_flipBook->findBar()->text()->text().isEmpty()) {
            m_flipBook->showFind();
            return;
        }
        // Text left from an earlier find is still good: one key press reopens the bar and makes
        // the step as well.
        if (!m_flipBook->findShown())
            m_flipBook->showFind();
        if (step == KeyAction::FindNext)
            m_flipBook->findBar()->findNext();
        else
            m_flipBook->findBar()->findPrevious();
        return;
    }
    if (step == KeyAction::Find || m_documentView->findText()->text().isEmpty()) {
        m_documentView->showFindPanel();
        return;
    }
    if (!m_documentView->findPanelVisible())
        m_documentView->showFindPanel();
    if (step == KeyAction::FindNext)
        m_documentView->findNext();
    else
        m_documentView->findPrevious();
}

void ReadingModes::toggleOutline()
{
    if (m_outline->isVisible()) {
        // Asked before hide(), since Qt takes the focus from a widget being hidden. If the focus
        // was elsewhere it is left alone.
        const bool hadFocus = m_outline->isAncestorOf(QApplication::focusWidget());
        m_outline->hide();
        if (hadFocus)
            m_flipBook->setFocus();
        return;
    }
    m_outline->show();
    m_outline->raise();
    m_outline->setFocus();
}

void ReadingModes::focusPageArea()
{
    if (flipBookShown())
        m_flipBook->setFocus();
    else
        m_documentView->view()->setFocus();
}

} // namespace tonquil
