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

int pageShownPastSpine(int spreadPage, TurnDirection direction)
{
    return direction == TurnDirection::Forward ? spreadPage : spreadPage + 1;
}

SpreadStep applyLoadMode(LoadMode mode, int spreadPage, int lastIndex)
{
    SpreadStep step{spreadPage, false};
    switch (mode) {
    case LoadMode::Refresh:
    case LoadMode::GoToBackward:
    case LoadMode::GoToForward:
        break;
    case LoadMode::Back:
        if (spreadPage - 2 < 0)
            step.refused = true;
        else
            step.spreadPage = spreadPage - 2;
        break;
    case LoadMode::Forward:
        if (spreadPage + 2 > lastIndex - 1)
            step.refused = true;
        else
            step.spreadPage = spreadPage + 2;
        break;
    case LoadMode::First:
        step.spreadPage = 0;
        break;
    case LoadMode::Last:
        // The last spread that turning on reaches; for an odd last index that is
        // lastIndex - 1, one spread past lastIndex - 2.
        step.spreadPage = lastSpread(lastIndex);
        break;
    }
    // A spread is named by its left page, which is even.
    if (step.spreadPage % 2 != 0)
        step.spreadPage -= 1;
    if (step.spreadPage < 0)
        step.spreadPage = 0;
    return step;
}

SpreadPlacement placeSpread(int spreadPage, int lastIndex, int leftWidth)
{
    SpreadPlacement out;
    out.rightX = leftWidth;
    if (lastIndex < 3)
        return out;
    const int spread = spreadInBook(spreadPage, lastIndex);
    if (spread == 0) {
        out.leftShown = false;
        out.rightX = leftWidth / 2;
    }
    if (spread == lastIndex - 2) {
        out.rightShown = false;
        out.leftX = leftWidth / 2;
        out.rightX = leftWidth / 2;
        out.leftOnTop = true;
    }
    return out;
}

GoToPlan goToPage(int n, int spreadPage, int lastIndex)
{
    n = std::max(0, std::min(n, lastIndex));
    GoToPlan plan;
    if (n == 0) {
        plan = {0, LoadMode::GoToBackward};
    } else if (n % 2 == 0) {
        plan = {n, spreadPage > n ? LoadMode::GoToBackward : LoadMode::GoToForward};
    } else {
        plan = {n - 1, spreadPage < n ? LoadMode::GoToForward : LoadMode::GoToBackward};
    }
    // A spread without a right page would put the counter and the view out of
    // step, so such a target lands on the last spread.
    if (plan.spreadPage + 1 > lastIndex && plan.spreadPage > 0) {
        const int last = std::max(0, lastIndex - 2);
        plan = {last, spreadPage > last ? LoadMode::GoToBackward : LoadMode::GoToForward};
    }
    return plan;
}

} // namespace tonquil
