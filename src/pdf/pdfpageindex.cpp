#include "pdf/pdfpageindex.h"

namespace tonquil {

namespace {

// Deeper than any real page tree; a damaged one that nests on and on stops here.
constexpr int deepestPageNode = 64;

} // namespace

PdfPageIndex::PdfPageIndex(QPDF &pdf, ObjectStreamReader &objects)
    : m_pdf(pdf)
    , m_objects(objects)
{
    QPDFObjectHandle root = pdf.getRoot().getKey("/Pages");
    walk(root, 0, true);
    // Counts that do not add up are not trusted: every node is read instead.
    QPDFObjectHandle count = m_objects.resolved(m_objects.resolved(root).getKey("/Count"));
    if (!count.isInteger() || count.getIntValue() != static_cast<long long>(m_pages.size())) {
        m_pages.clear();
        m_seen.clear();
        walk(root, 0, false);
    }
    for (size_t i = 0; i < m_pages.size(); ++i)
        m_index.emplace(m_pages[i], int(i));
}

void PdfPageIndex::walk(QPDFObjectHandle reference, int depth, bool trustCounts)
{
    if (depth > deepestPageNode)
        return;
    QPDFObjectHandle node = m_objects.resolved(reference);
    if (!node.isDictionary())
        return;
    if (reference.isIndirect() && !m_seen.emplace(reference.getObjGen(), true).second)
        return; // a node met before: a loop, or a page listed twice
    QPDFObjectHandle kids = m_objects.resolved(node.getKey("/Kids"));
    if (!kids.isArray()) {
        if (reference.isIndirect())
            m_pages.push_back(reference.getObjGen());
        return;
    }
    const int count = kids.getArrayNItems();
    QPDFObjectHandle pagesBelow = m_objects.resolved(node.getKey("/Count"));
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
    for (int depth = 0; depth < deepestPageNode; ++depth) {
        QPDFObjectHandle resolved = m_objects.resolved(node);
        if (!resolved.isDictionary())
            break;
        node = resolved.getKey("/Parent");
        if (!node.isIndirect())
            break;
        const auto parent = m_index.find(node.getObjGen());
        if (parent != m_index.end())
            return parent->second;
    }
    return -1;
}

QPDFObjectHandle PdfPageIndex::attributeOf(int page, const std::string &key) const
{
    QPDFObjectHandle node = m_objects.resolved(m_pdf.getObject(objectOf(page)));
    for (int depth = 0; depth < deepestPageNode && node.isDictionary(); ++depth) {
        QPDFObjectHandle value = m_objects.resolved(node.getKey(key));
        if (!value.isNull())
            return value;
        node = m_objects.resolved(node.getKey("/Parent"));
    }
    return QPDFObjectHandle::newNull();
}

} // namespace tonquil
