// Spread navigation: what each load does to the shown spread, the counters, the cover pages, go-to-page.
#pragma once

#include "book/bookshape.h"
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

// The page of the spread turned to that the leaf shows only past the spine: a turn's first
// half uncovers the other one (the right page going forward, the left going back).
int pageShownPastSpine(int spreadPage, TurnDirection direction);

struct SpreadStep
{
    int spreadPage = 0;
    bool refused = false; // a back/forward turn past either end of the book
    friend bool operator==(const SpreadStep &, const SpreadStep &) = default;
};

// The spread shown after a load; the result is always even and never negative.
SpreadStep applyLoadMode(LoadMode mode, int spreadPage, int lastIndex);

// Where the two page surfaces stand for a spread and which of its pages shows.
// The first spread shows its right page alone and the last its left page
// alone, each centred on top of the other surface; books under four pages
// show their two pages side by side.
struct SpreadPlacement
{
    bool leftShown = true;  // page spreadPage is drawn
    bool rightShown = true; // page spreadPage + 1 is drawn
    int leftX = 0;          // in the panel that holds both surfaces
    int rightX = 0;
    bool leftOnTop = false; // else the right surface lies on top
    friend bool operator==(const SpreadPlacement &, const SpreadPlacement &) = default;
};
SpreadPlacement placeSpread(int spreadPage, int lastIndex, int leftWidth);

struct GoToPlan
{
    int spreadPage = 0;
    LoadMode mode = LoadMode::GoToForward; // GoToBackward or GoToForward
    friend bool operator==(const GoToPlan &, const GoToPlan &) = default;
};

// The spread that shows page n (clamped into the book) and the way to turn there.
GoToPlan goToPage(int n, int spreadPage, int lastIndex);

} // namespace tonquil
