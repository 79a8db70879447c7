// The pages of a book by their objects, as qpdf's library reads them apart from the engine.
#pragma once

#include <map>
#include <vector>

#include "pdf/objectstreamreader.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>

namespace tonquil {

// The pages of a book by their objects, read through the page tree's counts: a node that
// counts as many pages as it has kids holds pages only, known by their references without
// parsing them. Parsing every page of a long book parses nearly every object of it, which
// on a 2,415-page manual takes a second and 160 MB; the tree's own nodes are read one at a
// time out of their object streams for the same reason.
class PdfPageIndex
{
public:
    PdfPageIndex(QPDF &pdf, ObjectStreamReader &objects);

    int pageCount() const { return int(m_pages.size()); }
    // The object of a page, counted from 0, which must be one of the book's.
    QPDFObjGen objectOf(int page) const { return m_pages[size_t(page)]; }
    // The page an object is, counted from 0; -1 when it is no page of the book.
    int pageOf(QPDFObjectHandle object) const;
    // A page's own entry for `key` (/MediaBox, /CropBox, /Rotate), or the one of the nearest
    // node above it that has one; null when none has.
    QPDFObjectHandle attributeOf(int page, const std::string &key) const;

private:
    void walk(QPDFObjectHandle node, int depth, bool trustCounts);

    QPDF &m_pdf;
    ObjectStreamReader &m_objects;
    std::vector<QPDFObjGen> m_pages;
    std::map<QPDFObjGen, int> m_index;
    std::map<QPDFObjGen, bool> m_seen; // the tree's nodes, so a loop ends
};

} // namespace tonquil
