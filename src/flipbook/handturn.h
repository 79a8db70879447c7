// A page turned by hand: a press near a page's outer edge takes the leaf, the pointer sets how
// far it has turned, and letting go past the spine finishes the turn, before it returns it.
#pragma once

#include "flipbook/turngeometry.h"

namespace tonquil {

// The outer band of a page that takes the leaf: an eighth of the page's width, at least 8 px.
int handTurnBand(int pageWidth);

// The way a press at x (on the page surface) turns: the right page's outer band forward, the
// left page's back; None elsewhere.
TurnDirection handTurnAt(int x, int pageWidth, bool rightPage);

// How far the leaf has turned, 0 to 1, with the pointer at x (in the panel that holds both
// pages; spineX is the inner edge of the page pageWidth wide that the leaf was taken from: the
// spine, or the middle of a lone page): 0 at the outer edge the turn began from, 0.5 on the
// spine, 1 a page's width beyond it.
qreal handTurnProgress(TurnDirection direction, int x, int spineX, int pageWidth);

// Let go here, the leaf finishes its turn (past the spine), or goes back.
bool handTurnFinishes(qreal progress);

// The frame of the squeeze-and-stretch turn that a progress shows on a page `width` wide:
// the first half squeezes the page the turn began on, the second stretches the new one.
struct HandFrame
{
    TurnHalf half = TurnHalf::First;
    int offset = 0; // as turnFrameRect takes it: 0 the whole page, width none of it (first half)
    friend bool operator==(const HandFrame &, const HandFrame &) = default;
};
HandFrame handTurnFrame(qreal progress, int width);

// A swipe across the pages: its way, once the finger has gone far enough sideways and more
// sideways than up or down; None otherwise. A swipe to the left turns forward.
TurnDirection swipeDirection(int dx, int dy, int threshold);

} // namespace tonquil
