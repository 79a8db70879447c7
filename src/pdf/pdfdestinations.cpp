#include "pdf/pdfdestinations.h"

#include <qpdf/QPDFNameTreeObjectHelper.hh>

#include <cmath>

namespace tonquil {

namespace {

// A name that leads to a name, and so on: real books take one step, a damaged one may loop.
constexpr int mostDestinationHops = 8;

} // namespace

PdfDestinations::PdfDestinations(QPDF &pdf, const PdfPageIndex &pages, ObjectStreamReader &objects)
    : m_pdf(pdf)
    , m_pages(pages)
    , m_objects(objects)
{
}

PdfDestination PdfDestinations::destinationOf(QPDFObjectHandle destination)
{
    return destinationOf(destination, 0);
}

PdfDestination PdfDestinations::destinationOfItem(QPDFObjectHandle item)
{
    item = m_objects.resolved(item);
    if (!item.isDictionary())
        return {};
    QPDFObjectHandle destination = m_objects.resolved(item.getKey("/Dest"));
    if (!destination.isNull())
        return destinationOf(destination);
    QPDFObjectHandle action = m_objects.resolved(item.getKey("/A"));
    if (action.isDictionary() && m_objects.resolved(action.getKey("/S")).isNameAndEquals("/GoTo"))
        return destinationOf(action.getKey("/D"));
    return {};
}

PdfDestination PdfDestinations::destinationOf(QPDFObjectHandle destination, int hops)
{
    if (hops > mostDestinationHops)
        return {};
    destination = m_objects.resolved(destination);
    if (destination.isName())
        return destinationOf(named(destination.getName().substr(1)), hops + 1);
    if (destination.isString())
        return destinationOf(named(destination.getUTF8Value()), hops + 1);
    if (destination.isDictionary()) // a named destination's value may wrap the array
        return destinationOf(destination.getKey("/D"), hops + 1);
    if (!destination.isArray() || destination.getArrayNItems() < 1)
        return {};
    PdfDestination found;
    // The page is known by its reference, without parsing it (and all its stream holds).
    QPDFObjectHandle page = destination.getArrayItem(0);
    if (page.isIndirect()) {
        found.page = m_pages.pageOf(page);
    } else if (page.isInteger()) {
        // Some writers name the page by its number, as a destination in another file does.
        const long long number = page.getIntValue();
        found.page = number >= 0 && number < m_pages.pageCount() ? int(number) : -1;
    }
    if (found.page < 0)
        return {};
    // The height the view's top goes to: [page /XYZ left top zoom], [page /FitH top],
    // [page /FitBH top], [page /FitR left bottom right top]; a null leaves it as it is.
    QPDFObjectHandle kind = destination.getArrayNItems() > 1 ? destination.getArrayItem(1) : QPDFObjectHandle::newNull();
    int topAt = -1;
    if (kind.isNameAndEquals("/XYZ"))
        topAt = 3;
    else if (kind.isNameAndEquals("/FitH") || kind.isNameAndEquals("/FitBH"))
        topAt = 2;
    else if (kind.isNameAndEquals("/FitR"))
        topAt = 5;
    if (topAt > 0 && topAt < destination.getArrayNItems()) {
        QPDFObjectHandle top = destination.getArrayItem(topAt);
        if (top.isNumber() && std::isfinite(top.getNumericValue()))
            found.top = top.getNumericValue();
    }
    return found;
}

QPDFObjectHandle PdfDestinations::named(const std::string &name)
{
    const auto known = m_names.find(name);
    if (known != m_names.end())
        return known->second;
    QPDFObjectHandle found = QPDFObjectHandle::newNull();
    QPDFObjectHandle root = m_pdf.getRoot();
    // The old way: a dictionary of names; the newer: a name tree of strings.
    QPDFObjectHandle dests = root.getKey("/Dests");
    if (dests.isDictionary() && dests.hasKey("/" + name))
        found = dests.getKey("/" + name);
    QPDFObjectHandle names = root.getKey("/Names");
    if (found.isNull() && names.isDictionary() && names.getKey("/Dests").isDictionary()) {
        try {
            QPDFNameTreeObjectHelper tree(names.getKey("/Dests"), m_pdf);
            tree.findObject(name, found);
        } catch (...) {
            // A damaged tree leads nowhere.
            found = QPDFObjectHandle::newNull();
        }
    }
    m_names.emplace(name, found);
    return found;
}

} // namespace tonquil
