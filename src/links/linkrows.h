// What both modes know of the book's link rows: where a page's rows come from, and what a
// row leads to.
#pragma once

#include "book/database.h"

#include <QList>
#include <functional>

namespace tonquil {

// The open book's link rows of one page.
using LinkSource = std::function<QList<LinkRow>(int page)>;

// A row whose target page is 2 or more jumps in the book; any other opens its address.
inline bool isPageLink(int targetPage)
{
    return targetPage >= 2;
}

} // namespace tonquil
