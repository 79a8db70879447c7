// Spread navigation: what each load does to the shown spread, the counters, the cover pages, go-to-page.
#pragma once

#include "flipbook/turngeometry.h"

#include <QString>

namespace tonquil {

enum class LoadMode {
    Refresh = -1,
    Back = 0,
    Forward = 1,
    First = 2,
    Last = 3,
    GoToBackward = 4,
    GoToForward = 5,
};

TurnDirection turnDirection(LoadMode mode);

struct SpreadStep
{
    int fcurpage = 0;
    bool refused = false; // a back/forward turn past either end of the book
    friend bool operator==(const SpreadStep &, const SpreadStep &) = default;
};

// The spread shown after a load; the result is always even and never negative.
SpreadStep applyLoadMode(LoadMode mode, int fcurpage, int lastpag);

// The last spread the flip book reaches: the lone last page's spread when
// lastpag is even, lastpag - 1 when it is odd, 0 for books under four pages.
int lastSpread(int lastpag);

// The spread to show for a wanted left page: even, and within the book.
int spreadInBook(int fcurpage, int lastpag);

// Where the two page surfaces stand for a spread and which of its pages shows.
// The first spread shows its right page alone and the last its left page
// alone, each centred on top of the other surface; books under four pages
// show their two pages side by side.
struct SpreadPlacement
{
    bool leftShown = true;  // page fcurpage is drawn
    bool rightShown = true; // page fcurpage + 1 is drawn
    int leftX = 0;          // in the panel that holds both surfaces
    int rightX = 0;
    bool leftOnTop = false; // else the right surface lies on top
    friend bool operator==(const SpreadPlacement &, const SpreadPlacement &) = default;
};
SpreadPlacement placeSpread(int fcurpage, int lastpag, int leftWidth);

// Pages 0, 1, 2 and the last three pages are covers and get no spine shading.
bool isCoverPage(int page, int lastpag);

// The highest page the flip book shows, the counters' total: the last spread's
// lone page when lastpag is even, lastpag itself when it is odd (every spread
// then shows two pages), and lastpag for books of fewer than four pages.
int lastShownPage(int lastpag);

// The flip-book counter, e.g. "0-1  /  240"; neither number passes the total.
QString flipCounterText(int fcurpage, int lastpag);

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
DocumentRange documentRange(int lastpag);

// The document-view counter, e.g. "17  /  242": the page against the range's last page.
QString docCounterText(int page, int lastpag);

struct GoToPlan
{
    int fcurpage = 0;
    LoadMode mode = LoadMode::GoToForward; // GoToBackward or GoToForward
    friend bool operator==(const GoToPlan &, const GoToPlan &) = default;
};

// The spread that shows page n (clamped into the book) and the way to turn there.
GoToPlan goToPage(int n, int fcurpage, int lastpag);

} // namespace tonquil
