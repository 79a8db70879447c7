#include "pdf/pdfstructure.h"

#include <qpdf/QPDFNameTreeObjectHelper.hh>

namespace tonquil {

namespace {

// Deeper than any real page tree; a damaged one that nests on and on stops here.
constexpr int deepestPageNode = 64;
// A name that leads to a name, and so on: real books take one step, a damaged one may loop.
constexpr int mostDestinationHops = 8;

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

PdfDestinations::PdfDestinations(QPDF &pdf, const PdfPageIndex &pages)
    : m_pdf(pdf)
    , m_pages(pages)
{
}

int PdfDestinations::pageOf(QPDFObjectHandle destination)
{
    return pageOf(destination, 0);
}

int PdfDestinations::pageOfItem(QPDFObjectHandle item)
{
    if (!item.isDictionary())
        return -1;
    QPDFObjectHandle destination = item.getKey("/Dest");
    if (!destination.isNull())
        return pageOf(destination);
    QPDFObjectHandle action = item.getKey("/A");
    if (action.isDictionary() && action.getKey("/S").isNameAndEquals("/GoTo"))
        return pageOf(action.getKey("/D"));
    return -1;
}

int PdfDestinations::pageOf(QPDFObjectHandle destination, int hops)
{
    if (hops > mostDestinationHops)
        return -1;
    if (destination.isName())
        return pageOf(named(destination.getName().substr(1)), hops + 1);
    if (destination.isString())
        return pageOf(named(destination.getUTF8Value()), hops + 1);
    if (destination.isDictionary()) // a named destination's value may wrap the array
        return pageOf(destination.getKey("/D"), hops + 1);
    if (!destination.isArray() || destination.getArrayNItems() < 1)
        return -1;
    QPDFObjectHandle page = destination.getArrayItem(0);
    if (page.isInteger()) {
        // Some writers name the page by its number, as a destination in another file does.
        const long long number = page.getIntValue();
        return number >= 0 && number < m_pages.pageCount() ? int(number) : -1;
    }
    return m_pages.pageOf(page);
}

QPDFObjectHandle PdfDestinations::named(const std::string &name)
{
    if (!m_namesRead) {
        m_namesRead = true;
        QPDFObjectHandle root = m_pdf.getRoot();
        // The old way: a dictionary of names; the newer: a name tree of strings.
        QPDFObjectHandle dests = root.getKey("/Dests");
        if (dests.isDictionary()) {
            for (const std::string &key : dests.getKeys())
                m_names.emplace(key.substr(1), dests.getKey(key));
        }
        QPDFObjectHandle names = root.getKey("/Names");
        if (names.isDictionary() && names.getKey("/Dests").isDictionary()) {
            try {
                QPDFNameTreeObjectHelper tree(names.getKey("/Dests"), m_pdf);
                for (const auto &[key, value] : tree)
                    m_names.emplace(key, value);
            } catch (...) {
                // A damaged tree gives the names read before the damage.
            }
        }
    }
    const auto found = m_names.find(name);
    return found == m_names.end() ? QPDFObjectHandle::newNull() : found->second;
}

} // namespace tonquil
