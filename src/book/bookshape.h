// The book's shape, which both modes read it by: page 0 is the blank half of the first
// spread, the last three pages are the back cover's, spreads are named by their even left
// page, and the counters count to the last page shown.
#pragma once

#include <QString>

namespace tonquil {

// The last spread the flip book reaches: the lone last page's spread when
// lastIndex is even, lastIndex - 1 when it is odd, 0 for books under four pages.
int lastSpread(int lastIndex);

// The spread to show for a wanted left page: even, and within the book.
int spreadInBook(int spreadPage, int lastIndex);

// Pages 0, 1, 2 and the last three pages are covers and get no spine shading.
bool isCoverPage(int page, int lastIndex);

// The highest page the flip book shows, the counters' total: the last spread's
// lone page when lastIndex is even, lastIndex itself when it is odd (every spread
// then shows two pages), and lastIndex for books of fewer than four pages.
int lastShownPage(int lastIndex);

// The flip-book counter, e.g. "0-1  /  240"; neither number passes the total.
QString flipCounterText(int spreadPage, int lastIndex);

// The pages document mode steps through with its keys, buttons and page box: from page 1
// (page 0 is the blank half of the first spread) to the book's last page, back pages
// included, as its scrolling shows them. A one-page book has only page 0.
struct DocumentRange
{
    int first = 0;
    int last = 0;
    int clamp(int page) const { return page < first ? first : (page > last ? last : page); }
    friend bool operator==(const DocumentRange &, const DocumentRange &) = default;
};
DocumentRange documentRange(int lastIndex);

// The document-view counter, e.g. "17  /  242": the page against the range's last page.
QString docCounterText(int page, int lastIndex);

} // namespace tonquil
