// Where the book's destinations lead, as qpdf's library reads them apart from the engine.
#pragma once

#include "pdf/pdfpageindex.h"

#include <map>
#include <optional>
#include <string>

namespace tonquil {

// Where a destination leads: a page, counted from 0 (-1 for none of this book), and the
// height on it that the destination names, in the page's own space (y up), when it names one.
struct PdfDestination
{
    int page = -1;
    std::optional<double> top;
    friend bool operator==(const PdfDestination &, const PdfDestination &) = default;
};

// The pages the book's destinations lead to: an explicit one, a name, or an action's.
class PdfDestinations
{
public:
    PdfDestinations(QPDF &pdf, const PdfPageIndex &pages, ObjectStreamReader &objects);

    // The page a destination leads to, counted from 0; -1 when it leads to no page of this
    // book (another file, a name the book does not hold, a damaged entry).
    int pageOf(QPDFObjectHandle destination) { return destinationOf(destination).page; }
    PdfDestination destinationOf(QPDFObjectHandle destination);
    // Where an outline entry or a link annotation leads through /Dest or a GoTo action.
    int pageOfItem(QPDFObjectHandle item) { return destinationOfItem(item).page; }
    PdfDestination destinationOfItem(QPDFObjectHandle item);

private:
    PdfDestination destinationOf(QPDFObjectHandle destination, int hops);
    QPDFObjectHandle named(const std::string &name);

    QPDF &m_pdf;
    const PdfPageIndex &m_pages;
    ObjectStreamReader &m_objects;
    // Names are looked up one at a time in the book's name tree (a long manual holds tens of
    // thousands), and kept once found.
    std::map<std::string, QPDFObjectHandle> m_names;
};

} // namespace tonquil
