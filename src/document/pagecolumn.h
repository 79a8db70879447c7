// Document mode's column of pages: where each page stands, and the reader's place in it.
#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>

namespace tonquil {

// The view's zoom modes: free zoom, page width fills the view, a whole page fits.
enum class ZoomMode { None, PageWidth, Pages };

struct ColumnSettings
{
    ZoomMode mode = ZoomMode::None;
    qreal zoom = 1.0; // free zoom only
    qreal pixelsPerPoint = 96.0 / 72.0; // the screen's logical dpi / 72
    QSize viewport;
    QMargins margins = {6, 6, 6, 6};
    int spacing = 3;
};

struct ColumnLayout
{
    QList<QRect> pages; // in the column's coordinates, which the scroll bars' values address
    QSize size;
};

// A page's size on screen, in whole logical pixels; a page with a size keeps at least one each way.
QSize pageSizeInColumn(QSizeF points, const ColumnSettings &settings);

// Pages one under the other, centred across; points holds every page's size.
ColumnLayout layOutColumn(const QList<QSizeF> &points, const ColumnSettings &settings);

// The view asks the engine for each page it paints at its size on screen times the ratio.
// Whether every page's picture would stay within the render bound.
bool columnFitsRenderBound(const QList<QSizeF> &points, const ColumnSettings &settings, qreal devicePixelRatio);

// The largest free zoom at which every page's picture stays within the render bound
// (infinite for a column without pages).
qreal largestBoundedZoom(const QList<QSizeF> &points, qreal pixelsPerPoint, qreal devicePixelRatio);

// The settings to give the view: the wanted ones when every picture fits the render bound.
// Otherwise free zoom at the wanted zoom, or for a fit at the smallest zoom the fit gives a
// page, held to the largest bounded zoom: one outsized page makes the whole column smaller.
ColumnSettings boundedColumnSettings(const QList<QSizeF> &points, const ColumnSettings &wanted,
                                     qreal devicePixelRatio);

// The view calls current the page under a line at 40% of the view's height.
int readingLineOffset(int viewportHeight);

// The page the reading line at column height y lies on; a line in the gap after a page
// belongs to the next page, one past the last page to the last. -1 for no pages.
int pageUnderLine(const ColumnLayout &layout, int y);

// The first and last page that show between column heights top and bottom (inclusive);
// {-1, -2} when none does, so a loop from first to last runs no step.
struct PageRange
{
    int first = -1;
    int last = -2;
};
PageRange pagesBetween(const ColumnLayout &layout, int top, int bottom);

// The place being read: the fraction of the page's height under the reading line
// and of its width under the view's centre. Either may lie off the page. A reader
// whose page shows its top, above the reading line, reads from that top: topInView
// says how far below the view's top it stands (-1: the top is out of view).
struct ReadingSpot
{
    int page = -1;
    qreal down = 0;
    qreal across = 0.5;
    int topInView = -1;
};

ReadingSpot readingSpotAt(int page, QRect pageRect, QPoint scroll, QSize viewport);

// The scroll position that brings the spot back: under the reading line, or, for a
// page read from its top, that top where it stood. The line is kept on the page, so
// the view goes on calling that page current.
QPoint scrollForReadingSpot(const ReadingSpot &spot, QRect pageRect, QSize viewport);

// Where a wheel step takes the column. A page that fits the view is a page step, its
// neighbour shown from the top. A taller page scrolls a screen at a time and gives way
// to the next page only from its end, and to the previous page only from its top; a
// tall previous page then shows its end, so nothing is skipped either way.
struct WheelStep
{
    enum class Kind { Nothing, Scroll, ShowPage };
    Kind kind = Kind::Nothing;
    int scrollY = 0; // Scroll: the column height at the view's top
    int page = -1;   // ShowPage: the page shown from its top
    friend bool operator==(const WheelStep &, const WheelStep &) = default;
};
// direction: +1 towards the book's end, -1 back; pages firstPage to lastPage are reachable.
WheelStep wheelStep(const ColumnLayout &layout, QMargins margins, int current, int scrollY, int viewportHeight,
                    int direction, int firstPage, int lastPage);

} // namespace tonquil
