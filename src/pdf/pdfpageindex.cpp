#include "pdf/pdfpageindex.h"

namespace tonquil {

namespace {

// Deeper than any real page tree; a damaged one that nests on and on stops here.
constexpr int deepestPageNode = 64;

} // namespace

PdfPageIndex::PdfPageIndex(QPDF &pdf)
{
    QPDFObjectHandle root = pdf.getRoot().getKey("/Pages");
    walk(root, 0, true);
    // Counts that do not add up are not trusted: every node is read instead.
    QPDFObjectHandle count = root.getKey("/Count");
    if (!count.isInteger() || count.getIntValue() != static_cast<long long>(m_pages.size())) {
        m_pages.clear();
        m_seen.clear();
        walk(root, 0, false);
    }
    for (size_t i = 0; i < m_pages.size(); ++i)
        m_index.emplace(m_pages[i], int(i));
}

void PdfPageIndex::walk(QPDFObjectHandle node, int depth, bool trustCounts)
{
    if (depth > deepestPageNode || !node.isDictionary())
        return;
    if (node.isIndirect() && !m_seen.emplace(node.getObjGen(), true).second)
        return; // a node met before: a loop, or a page listed twice
    QPDFObjectHandle kids = node.getKey("/Kids");
    if (!kids.isArray()) {
        if (node.isIndirect())
            m_pages.push_back(node.getObjGen());
        return;
    }
    const int count = kids.getArrayNItems();
    QPDFObjectHandle pagesBelow = node.getKey("/Count");
    const bool pagesOnly = trustCounts && pagesBelow.isInteger() && pagesBelow.getIntValue() == count;
    for (int i = 0; i < count; ++i) {
        QPDFObjectHandle kid = kids.getArrayItem(i);
        if (pagesOnly && kid.isIndirect()) {
            if (m_seen.emplace(kid.getObjGen(), true).second)
                m_pages.push_back(kid.getObjGen());
        } else {
            walk(kid, depth + 1, trustCounts);
        }
    }
}

int PdfPageIndex::pageOf(QPDFObjectHandle object) const
{
    if (!object.isIndirect())
        return -1;
    if (const auto found = m_index.find(object.getObjGen()); found != m_index.end())
        return found->second;
    // A node with one page below it was counted as that page: it stands for it.
    QPDFObjectHandle node = object;
    for (int depth = 0; depth < deepestPageNode && node.isDictionary(); ++depth) {
        node = node.getKey("/Parent");
        if (!node.isIndirect())
            break;
        const auto parent = m_index.find(node.getObjGen());
        if (parent != m_index.end())
            return parent->second;
    }
    return -1;
}

} // namespace tonquil
