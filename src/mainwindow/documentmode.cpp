// Document mode: the book as a scrolling column of pages, and the way between it and the flip book.
#include "mainwindow/mainform.h"

#include "controls/transparentbutton.h"
#include "flipbook/documentview.h"
#include "flipbook/numbers.h"
#include "flipbook/pagebox.h"
#include "flipbook/pdfdocument.h"
#include "flipbook/spreadmodel.h"
#include "mainwindow/buttonbar.h"

#include <QLabel>

using namespace tonquil;

// Builds the document bar and the scrolling view, both hidden at first. Panel3, doc, zhor,
// pageArea and pdf1 must exist before this runs, since it uses them as parents or signal senders.
void TMainForm::createDocumentModeControls()
{
    auto *bar = new ButtonBar({"pdoc", "Image3", QStringLiteral(":/artwork/pdoc.svg"),
                               {{"iflip", 8, 32, QStringLiteral("Flip Book")},
                                {"findtext", 52, 32, QStringLiteral("Find Keyword")},
                                {"ifirst", 99, 32, QStringLiteral("First Page")},
                                {"iprevious", 146, 32, QStringLiteral("Previous Page")},
                                {"idnext", 283, 32, QStringLiteral("Next Page")},
                                {"idlast", 329, 32, QStringLiteral("Last Page")},
                                {"idzoomout", 377, 32, QStringLiteral("Zoom Out")},
                                {"idzoomin", 423, 32, QStringLiteral("Zoom In")}},
                               "Edit2", QRect(182, 7, 97, 18)}, // the box fills the room between iprevious and idnext
                              Panel3);
    pdoc = bar;
    // The buttons are found by object name, so each name here must match its entry in the table
    // above; a mismatch gives null, and its connection below fails.
    iflip = bar->button("iflip");
    findtext = bar->button("findtext");
    ifirst = bar->button("ifirst");
    iprevious = bar->button("iprevious");
    idnext = bar->button("idnext");
    idlast = bar->button("idlast");
    idzoomout = bar->button("idzoomout");
    idzoomin = bar->button("idzoomin");
    connect(iflip, &QAbstractButton::clicked, this, [this] { flipClick(); });
    connect(findtext, &QAbstractButton::clicked, this, [this] { findtextClick(); });
    connect(ifirst, &QAbstractButton::clicked, this, [this] { firstClick(); });
    connect(iprevious, &QAbstractButton::clicked, this, [this] { priorClick(); });
    connect(idnext, &QAbstractButton::clicked, this, [this] { nextClick(); });
    connect(idlast, &QAbstractButton::clicked, this, [this] { lastClick(); });
    connect(idzoomout, &QAbstractButton::clicked, this, [this] { idzoomoutClick(); });
    connect(idzoomin, &QAbstractButton::clicked, this, [this] { idzoominClick(); });
    // doc is not a button of this bar, yet it shares flipClick with iflip: that method switches
    // whichever way is needed.
    connect(doc, &QAbstractButton::clicked, this, [this] { flipClick(); });
    connect(zhor, &QAbstractButton::clicked, this, [this] { zhorClick(); });

    documentPageBox = bar->pageBox();
    connect(documentPageBox, &PageBox::pageEntered, this, [this](const QString &text) { documentPageBoxEntered(text); });
    pdoc->hide();

    documentView = new DocumentView(pdf1, pageArea);
    documentView->hide();
    connect(pdf1, &PdfDocument::selectedPageChanged, this, [this](int page) { pdf1SelectedPageChanged(page); });
}

void TMainForm::prepareDocumentView()
{
    documentView->hide();
    documentView->setGeometry(pageArea->rect());
}

// Changes the controls and brings up the view, but leaves both page surfaces shown. Its callers
// hide them afterwards, and flipClick relies on their hidden state to know which mode is on.
void TMainForm::showDocumentMode()
{
    iprev->hide();
    inext->hide();
    pflip->hide();
    pdoc->show();
    documentView->setGeometry(pageArea->rect());
    documentView->show();
    // The surfaces are still shown at this point, so the view must be lifted above its siblings to
    // cover them.
    documentView->raise();
    hideLinks();
}

void TMainForm::flipClick()
{
    // isHidden tells whether the page was hidden explicitly, so the test also holds while the
    // whole window is not on screen, where isVisible would be false.
    if (!leftPage->isHidden()) {
        showDocumentMode();
        documentView->setZoomMode(ZoomMode::Pages);
        const int T = m_lastPage - 2;
        // Document mode opens on the page after m_currentSpread, but no further than two before
        // the last index. With m_lastPage at 100 the limit is 98: spread 50 opens page 51, and
        // spread 98 stays at 98.
        pdf1->setCurrentPageIndex(m_currentSpread + 1 > T ? T : m_currentSpread + 1);
        leftPage->hide();
        rightPage->hide();
        setFlipPressed(true);
        return;
    }
    iprev->show();
    inext->show();
    pflip->show();
    pdoc->hide();
    documentView->HideFindPanel();
    // The spread that holds the page being read; the back pages that only this
    // view shows land on the last spread the flip book has.
    m_currentSpread = spreadInBook(pdf1->currentPageIndex(), m_lastPage);
    placeSurfacesForSpread();
    leftPage->show();
    rightPage->show();
    loadSpread(-1);
    // An unchanged spread is not reloaded: lay its links over the surfaces again.
    placeLinks();
    // The view goes last, once the surfaces are placed, loaded and shown again, so no empty area
    // appears in between.
    documentView->hide();
    setFlipPressed(false);
}

// Only enters document mode, where flipClick goes both ways, and opens on m_currentSpread itself
// instead of the page after it.
void TMainForm::zhorClick()
{
    showDocumentMode();
    documentView->setZoomMode(ZoomMode::PageWidth);
    // Two settings, so the view scrolls to the left page even when it was already current.
    pdf1->setCurrentPageIndex(m_currentSpread + 1);
    pdf1->setCurrentPageIndex(m_currentSpread);
    leftPage->hide();
    rightPage->hide();
    setFlipPressed(true);
}

void TMainForm::idzoominClick()
{
    // The factor is read before the fitting mode is dropped, so the step starts from the value in
    // force at the click: 100 becomes 120.
    const int factor = documentView->zoomFactor();
    documentView->setZoomMode(ZoomMode::None);
    documentView->setZoomFactor(factor + 20);
}

void TMainForm::idzoomoutClick()
{
    // The same order as in idzoominClick, with a step down: 100 becomes 80.
    const int factor = documentView->zoomFactor();
    documentView->setZoomMode(ZoomMode::None);
    documentView->setZoomFactor(factor - 20);
}

void TMainForm::findtextClick()
{
    documentView->ShowFindPanel();
}

void TMainForm::pdf1SelectedPageChanged(int page)
{
    // The counter needs m_lastPage, which loadBook sets from a loaded book, so without one the box
    // is left as it is.
    if (pdf1->isLoaded())
        documentPageBox->setCounterText(docCounterText(page, m_lastPage));
}

void TMainForm::documentPageBoxEntered(const QString &text)
{
    int n = readZeroPrefixedNumber(text);
    // A typed 0 becomes 1, and a number past the end becomes the last index: with m_lastPage at
    // 100, 250 goes to 100.
    if (n == 0)
        n = 1;
    if (n > m_lastPage)
        n = m_lastPage;
    // This may be a page that does not begin a spread; flipClick works the spread out again with
    // spreadInBook on the way back.
    m_currentSpread = n;
    pdf1->setCurrentPageIndex(n);
    // Takes the keyboard focus out of the page box once the number has been used.
    fondo->setFocus();
    // Written here as well as in pdf1SelectedPageChanged, so the typed text is replaced even when
    // the page was already the current one.
    documentPageBox->setCounterText(docCounterText(n, m_lastPage));
}
