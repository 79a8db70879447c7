// Where the book's destinations lead, as qpdf's library reads them apart from the engine.
#pragma once

#include "pdf/pdfpageindex.h"

#include <map>
#include <string>

namespace tonquil {

// The pages the book's destinations lead to: an explicit one, a name, or an action's.
class PdfDestinations
{
public:
    PdfDestinations(QPDF &pdf, const PdfPageIndex &pages);

    // The page a destination leads to, counted from 0; -1 when it leads to no page of this
    // book (another file, a name the book does not hold, a damaged entry).
    int pageOf(QPDFObjectHandle destination);
    // The page an outline entry or a link annotation leads to through /Dest or a GoTo action.
    int pageOfItem(QPDFObjectHandle item);

private:
    int pageOf(QPDFObjectHandle destination, int hops);
    QPDFObjectHandle named(const std::string &name);

    QPDF &m_pdf;
    const PdfPageIndex &m_pages;
    // The book's named destinations, read all at once when the first one is asked for.
    bool m_namesRead = false;
    std::map<std::string, QPDFObjectHandle> m_names;
};

} // namespace tonquil
