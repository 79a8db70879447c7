// The book's structure as qpdf's library reads it, apart from the rendering engine: which
// object is which page, and which page a destination leads to.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>

namespace tonquil {

// The pages of a book by their objects, read through the page tree's counts: a node that
// counts as many pages as it has kids holds pages only, known by their references without
// parsing them. Parsing every page of a long book parses nearly every object of it, which
// on a 2,415-page manual takes a second and 160 MB.
class PdfPageIndex
{
public:
    explicit PdfPageIndex(QPDF &pdf);

    int pageCount() const { return int(m_pages.size()); }
    // The page an object is, counted from 0; -1 when it is no page of the book.
    int pageOf(QPDFObjectHandle object) const;

private:
    void walk(QPDFObjectHandle node, int depth, bool trustCounts);

    std::vector<QPDFObjGen> m_pages;
    std::map<QPDFObjGen, int> m_index;
    std::map<QPDFObjGen, bool> m_seen; // the tree's nodes, so a loop ends
};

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
