// Document mode: the book as a scrolling column of pages, and the way between it and the flip book.
#include "mainwindow/mainform.h"

#include "controls/transparentbutton.h"
#include "flipbook/documentview.h"
#include "flipbook/numbers.h"
#include "flipbook/pagebox.h"
#include "flipbook/pdfdocument.h"
#include "flipbook/spreadmodel.h"

#include <QLabel>

using namespace tonquil;

// Builds both parts of document mode hidden: the pdoc bar on Panel3 and pdfView inside Layoutvirz.
// The mode switches only show and hide them afterwards, so this must have run before
// showDocumentMode, flipClick or anything that writes to Edit2.
void TMainForm::createDocumentModeControls()
{
    pdoc = new QWidget(Panel3);
    pdoc->setObjectName(QStringLiteral("pdoc"));
    pdoc->setGeometry(0, 5, 477, 33);
    auto *Image3 = new QLabel(pdoc);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setGeometry(0, -3, 477, 40);
    Image3->setPixmap(barPicture(QStringLiteral(":/artwork/pdoc.svg")));

    iflip = barButton(pdoc, "iflip", 8, 32, QStringLiteral("Flip Book"));
    findtext = barButton(pdoc, "findtext", 52, 32, QStringLiteral("Find Keyword"));
    ifirst = barButton(pdoc, "ifirst", 99, 32, QStringLiteral("First Page"));
    iprevious = barButton(pdoc, "iprevious", 146, 32, QStringLiteral("Previous Page"));
    idnext = barButton(pdoc, "idnext", 283, 32, QStringLiteral("Next Page"));
    idlast = barButton(pdoc, "idlast", 329, 32, QStringLiteral("Last Page"));
    idzoomout = barButton(pdoc, "idzoomout", 377, 32, QStringLiteral("Zoom Out"));
    idzoomin = barButton(pdoc, "idzoomin", 423, 32, QStringLiteral("Zoom In"));
    connect(iflip, &QAbstractButton::clicked, this, [this] { flipClick(); });
    connect(findtext, &QAbstractButton::clicked, this, [this] { findtextClick(); });
    connect(ifirst, &QAbstractButton::clicked, this, [this] { firstClick(); });
    connect(iprevious, &QAbstractButton::clicked, this, [this] { priorClick(); });
    connect(idnext, &QAbstractButton::clicked, this, [this] { nextClick(); });
    connect(idlast, &QAbstractButton::clicked, this, [this] { lastClick(); });
    connect(idzoomout, &QAbstractButton::clicked, this, [this] { idzoomoutClick(); });
    connect(idzoomin, &QAbstractButton::clicked, this, [this] { idzoominClick(); });
    // doc and iflip share one handler: flipClick works out which way to go from whether memo1 is
    // hidden, so neither button keeps a state of its own.
    connect(doc, &QAbstractButton::clicked, this, [this] { flipClick(); });
    connect(zhor, &QAbstractButton::clicked, this, [this] { zhorClick(); });

    auto *box = new PageBox(pdoc);
    box->setObjectName(QStringLiteral("Edit2"));
    box->setGeometry(182, 7, 97, 18); // the room between iprevious and idnext
    connect(box, &PageBox::pageEntered, this, [this](const QString &text) { Edit2KeyDown(text); });
    Edit2 = box;
    pdoc->hide();

    // Hidden from the start, because a DocumentView takes hold of the book only once it is shown.
    pdfView = new DocumentView(pdf1, Layoutvirz);
    pdfView->hide();
    connect(pdf1, &PdfDocument::selectedPageChanged, this, [this](int page) { pdf1SelectedPageChanged(page); });
}

void TMainForm::prepareDocumentView()
{
    pdfView->hide();
    pdfView->setGeometry(Layoutvirz->rect());
}

// Leaves memo1 and memo2 to its callers, which hide them after setting the page. The geometry is
// set again on each entry because no layout here makes pdfView follow Layoutvirz's size, and
// raise() puts it above the page surfaces that share that parent.
void TMainForm::showDocumentMode()
{
    iprev->hide();
    inext->hide();
    pflip->hide();
    pdoc->show();
    pdfView->setGeometry(Layoutvirz->rect());
    pdfView->show();
    pdfView->raise();
    hideLinks();
}

void TMainForm::flipClick()
{
    if (!memo1->isHidden()) {
        showDocumentMode();
        pdfView->setZoomMode(ZoomMode::Pages);
        // Opens at the spread's right page, but no further than lastpag - 2: with lastpag 240,
        // spread 16 opens page 17, while spread 238 would give 239 and is held at 238.
        const int T = lastpag - 2;
        pdf1->setCurrentPageIndex(Fcurpage + 1 > T ? T : Fcurpage + 1);
        memo1->hide();
        memo2->hide();
        setFlipPressed(true);
        return;
    }
    iprev->show();
    inext->show();
    pflip->show();
    pdoc->hide();
    pdfView->HideFindPanel();
    // The spread that holds the page being read; the back pages that only this
    // view shows land on the last spread the flip book has.
    Fcurpage = spreadInBook(pdf1->currentPageIndex(), lastpag);
    placeSurfacesForSpread();
    memo1->show();
    memo2->show();
    Carga(-1);
    // An unchanged spread is not reloaded: lay its links over the surfaces again.
    placeLinks();
    // Hiding the view makes it let go of the book and restart the engine, so this waits until the
    // page being read has been taken over and the spread loaded.
    pdfView->hide();
    setFlipPressed(false);
}

// Goes one way only: unlike flipClick it does not test which mode is on, and it ends on the
// spread's left page, fitted to the width.
void TMainForm::zhorClick()
{
    showDocumentMode();
    pdfView->setZoomMode(ZoomMode::PageWidth);
    // Two settings, so the view scrolls to the left page even when it was already current.
    pdf1->setCurrentPageIndex(Fcurpage + 1);
    pdf1->setCurrentPageIndex(Fcurpage);
    memo1->hide();
    memo2->hide();
    setFlipPressed(true);
}

void TMainForm::idzoominClick()
{
    // Read while the fitting mode is still set, so the step starts from the size on screen: a page
    // fitted at 85 percent goes to 105.
    const int factor = pdfView->zoomFactor();
    pdfView->setZoomMode(ZoomMode::None);
    pdfView->setZoomFactor(factor + 20);
}

void TMainForm::idzoomoutClick()
{
    const int factor = pdfView->zoomFactor();
    pdfView->setZoomMode(ZoomMode::None);
    pdfView->setZoomFactor(factor - 20);
}

void TMainForm::findtextClick()
{
    pdfView->ShowFindPanel();
}

void TMainForm::pdf1SelectedPageChanged(int page)
{
    if (pdf1->isLoaded())
        Edit2->setCounterText(docCounterText(page, lastpag));
}

// Turns what was typed into a page within the book: 0 becomes 1, and 300 with lastpag 240 becomes
// 240.
void TMainForm::Edit2KeyDown(const QString &text)
{
    int n = readZeroPrefixedNumber(text);
    if (n == 0)
        n = 1;
    if (n > lastpag)
        n = lastpag;
    // This may be either page of a spread, such as 17; flipClick works the spread out again from
    // pdf1 on the way back.
    Fcurpage = n;
    pdf1->setCurrentPageIndex(n);
    fondo->setFocus();
    // Written here directly, so the typed text gives way to the counter even if the page did not
    // change.
    Edit2->setCounterText(docCounterText(n, lastpag));
}
