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
    connect(doc, &QAbstractButton::clicked, this, [this] { flipClick(); });
    connect(zhor, &QAbstractButton::clicked, this, [this] { zhorClick(); });

    auto *box = new PageBox(pdoc);
    box->setObjectName(QStringLiteral("Edit2"));
    box->setGeometry(182, 7, 97, 18); // the room between iprevious and idnext
    connect(box, &PageBox::pageEntered, this, [this](const QString &text) { documentPageBoxEntered(text); });
    documentPageBox = box;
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

void TMainForm::showDocumentMode()
{
    iprev->hide();
    inext->hide();
    pflip->hide();
    pdoc->show();
    documentView->setGeometry(pageArea->rect());
    documentView->show();
    documentView->raise();
    hideLinks();
}

void TMainForm::flipClick()
{
    if (!leftPage->isHidden()) {
        showDocumentMode();
        documentView->setZoomMode(ZoomMode::Pages);
        const int T = lastpag - 2;
        pdf1->setCurrentPageIndex(currentSpread + 1 > T ? T : currentSpread + 1);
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
    currentSpread = spreadInBook(pdf1->currentPageIndex(), lastpag);
    placeSurfacesForSpread();
    leftPage->show();
    rightPage->show();
    loadSpread(-1);
    // An unchanged spread is not reloaded: lay its links over the surfaces again.
    placeLinks();
    documentView->hide();
    setFlipPressed(false);
}

void TMainForm::zhorClick()
{
    showDocumentMode();
    documentView->setZoomMode(ZoomMode::PageWidth);
    // Two settings, so the view scrolls to the left page even when it was already current.
    pdf1->setCurrentPageIndex(currentSpread + 1);
    pdf1->setCurrentPageIndex(currentSpread);
    leftPage->hide();
    rightPage->hide();
    setFlipPressed(true);
}

void TMainForm::idzoominClick()
{
    const int factor = documentView->zoomFactor();
    documentView->setZoomMode(ZoomMode::None);
    documentView->setZoomFactor(factor + 20);
}

void TMainForm::idzoomoutClick()
{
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
    if (pdf1->isLoaded())
        documentPageBox->setCounterText(docCounterText(page, lastpag));
}

void TMainForm::documentPageBoxEntered(const QString &text)
{
    int n = readZeroPrefixedNumber(text);
    if (n == 0)
        n = 1;
    if (n > lastpag)
        n = lastpag;
    currentSpread = n;
    pdf1->setCurrentPageIndex(n);
    fondo->setFocus();
    documentPageBox->setCounterText(docCounterText(n, lastpag));
}
