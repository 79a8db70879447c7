#include "flipbook/spreadmodel.h"

#include "book/bookshape.h"

#include <algorithm>

namespace tonquil {

TurnDirection turnDirection(LoadMode mode)
{
    switch (mode) {
    case LoadMode::Refresh:
        return TurnDirection::None;
    case LoadMode::Forward:
    case LoadMode::Last:
    case LoadMode::GoToForward:
        return TurnDirection::Forward;
    case LoadMode::Back:
    case LoadMode::First:
    case LoadMode::GoToBackward:
        return TurnDirection::Backward;
    }
    return TurnDirection::None;
}

SpreadStep applyLoadMode(LoadMode mode, int fcurpage, int lastpag)
{
    SpreadStep step{fcurpage, false};
    switch (mode) {
    case LoadMode::Refresh:
    case LoadMode::GoToBackward:
    case LoadMode::GoToForward:
        break;
    case LoadMode::Back:
        if (fcurpage - 2 < 0)
            step.refused = true;
        else
            step.fcurpage = fcurpage - 2;
        break;
    case LoadMode::Forward:
        if (fcurpage + 2 > lastpag - 1)
            step.refused = true;
        else
            step.fcurpage = fcurpage + 2;
        break;
    case LoadMode::First:
        step.fcurpage = 0;
        break;
    case LoadMode::Last:
        // The last spread that turning on reaches; for an odd last index that is
        // lastpag - 1, one spread past lastpag - 2.
        step.fcurpage = lastSpread(lastpag);
        break;
    }
    // A spread is named by its left page, which is even.
    if (step.fcurpage % 2 != 0)
        step.fcurpage -= 1;
    if (step.fcurpage < 0)
        step.fcurpage = 0;
    return step;
}

SpreadPlacement placeSpread(int fcurpage, int lastpag, int leftWidth)
{
    SpreadPlacement out;
    out.rightX = leftWidth;
    if (lastpag < 3)
        return out;
    const int spread = spreadInBook(fcurpage, lastpag);
    if (spread == 0) {
        out.leftShown = false;
        out.rightX = leftWidth / 2;
    }
    if (spread == lastpag - 2) {
        out.rightShown = false;
        out.leftX = leftWidth / 2;
        out.rightX = leftWidth / 2;
        out.leftOnTop = true;
    }
    return out;
}

GoToPlan goToPage(int n, int fcurpage, int lastpag)
{
    n = std::max(0, std::min(n, lastpag));
    GoToPlan plan;
    if (n == 0) {
        plan = {0, LoadMode::GoToBackward};
    } else if (n % 2 == 0) {
        plan = {n, fcurpage > n ? LoadMode::GoToBackward : LoadMode::GoToForward};
    } else {
        plan = {n - 1, fcurpage < n ? LoadMode::GoToForward : LoadMode::GoToBackward};
    }
    // A spread without a right page would put the counter and the view out of
    // step, so such a target lands on the last spread.
    if (plan.fcurpage + 1 > lastpag && plan.fcurpage > 0) {
        const int last = std::max(0, lastpag - 2);
        plan = {last, fcurpage > last ? LoadMode::GoToBackward : LoadMode::GoToForward};
    }
    return plan;
}

} // namespace tonquil
