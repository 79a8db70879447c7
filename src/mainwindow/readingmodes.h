// The two ways of reading the book, flip book and document mode, one shown at a time:
// what the keys, the bars and the outline ask for goes to the mode shown, and a mode that
// takes over starts at the page being read.
#pragma once

#include "book/readingplace.h"
#include "document/pagecolumn.h"
#include "links/linkhistory.h"
#include "links/pagelinks.h"
#include "mainwindow/readerkeys.h"

#include <QObject>

namespace tonquil {

class BottomBar;
class DocumentView;
class FindSession;
class FlipBookView;
class HeaderBar;
class NavigationFilter;
class OutlinePanel;
class PdfDocument;

class ReadingModes : public QObject
{
    Q_OBJECT
public:
    ReadingModes(PdfDocument *document, FlipBookView *flipBook, DocumentView *documentView, OutlinePanel *outline,
                 HeaderBar *header, BottomBar *bottomBar, QObject *parent);

    void setNavigation(NavigationFilter *navigation) { m_navigation = navigation; }
    // The reader's one find, which a mode change carries over with its current hit.
    void setFind(FindSession *find) { m_find = find; }
    ReadingPlace *place() { return &m_place; }

    bool flipBookShown() const;
    // The page a book in another language opens at: the nearest it has to this one.
    int pageForOtherBook() const;
    void openBook(int page);

    void showDocumentMode(ZoomMode zoom);
    void showFlipBook();
    void toggleMode();
    void previous();
    void next();
    void goToPage(int page);
    // Follows a link to a page of the book in the mode shown; Back returns to where the reader
    // was, Forward goes there again, in either mode.
    void followLink(const tonquil::LinkDestination &target);
    void back();
    void forward();
    const LinkHistory &history() const { return m_history; }
    // The keys' moves, zooms, finds and the outline; the window's own keys are not here.
    void doKeyAction(KeyAction action);
    // Shows the book's outline beside the pages, or hides it.
    void toggleOutline();
    // The page area of the mode shown takes the keys: nothing else holds the focus
    // unless the user tabs or clicks to it.
    void focusPageArea();

private:
    void wireBars();
    BookPlace currentPlace() const;
    void goToPlace(const BookPlace &place);
    // Find in the mode shown: opens its find bar, and steps to the next or previous hit.
    void find(KeyAction step);

    PdfDocument *m_document;
    FlipBookView *m_flipBook;
    DocumentView *m_documentView;
    OutlinePanel *m_outline;
    HeaderBar *m_header;
    BottomBar *m_bottomBar;
    NavigationFilter *m_navigation = nullptr;
    FindSession *m_find = nullptr;
    ReadingPlace m_place;
    LinkHistory m_history; // of the book open: a new book starts without one
};

} // namespace tonquil
