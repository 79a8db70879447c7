#include "pdf/pdfdestinations.h"

#include <qpdf/QPDFNameTreeObjectHelper.hh>

namespace tonquil {

namespace {

// A name that leads to a name, and so on: real books take one step, a damaged one may loop.
constexpr int mostDestinationHops = 8;

} // namespace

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
