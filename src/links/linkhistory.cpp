#include "links/linkhistory.h"

namespace tonquil {

namespace {

void keep(QList<BookPlace> &places, const BookPlace &place)
{
    // Following a link on the page just returned to is one step, not two.
    if (!places.isEmpty() && places.last() == place)
        return;
    places.append(place);
    if (places.size() > LinkHistory::mostPlaces)
        places.removeFirst();
}

} // namespace

void LinkHistory::followed(const BookPlace &from)
{
    keep(m_back, from);
    m_forward.clear();
}

std::optional<BookPlace> LinkHistory::back(const BookPlace &here)
{
    if (m_back.isEmpty())
        return std::nullopt;
    keep(m_forward, here);
    return m_back.takeLast();
}

std::optional<BookPlace> LinkHistory::forward(const BookPlace &here)
{
    if (m_forward.isEmpty())
        return std::nullopt;
    keep(m_back, here);
    return m_forward.takeLast();
}

void LinkHistory::clear()
{
    m_back.clear();
    m_forward.clear();
}

} // namespace tonquil
