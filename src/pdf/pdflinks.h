// The links a book itself carries on its pages, read with qpdf's library apart from the engine.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>

namespace tonquil {

// A link the book itself carries on a page: where it lies, in points from the top-left of
// the page as it is shown (its crop box, turned as the page is turned), and what it leads
// to: a page of the book, or an address.
struct PdfLink
{
    QRectF area;
    int page = -1; // counted from 0; -1 for an address
    QString address;
    friend bool operator==(const PdfLink &, const PdfLink &) = default;
};

// The links of a page, in the order its annotations list them, at most `most` of them.
// Links that lead nowhere this reader can go (another file, a program, a script), or that
// lie nowhere, are left out; a book qpdf cannot read has none.
QList<PdfLink> readPageLinks(const QByteArray &book, int page, int most = 2000);

} // namespace tonquil
