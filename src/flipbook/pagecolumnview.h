// Document mode's column of pages: QPdfView that keeps the reader's place when the zoom,
// the fit or its own size changes. QPdfView alone keeps the pixel offset, which lands
// on another page once the pages change size.
#pragma once

#include "flipbook/pagecolumn.h"

#include <QPdfView>

namespace tonquil {

class PageColumnView : public QPdfView
{
    Q_OBJECT
public:
    explicit PageColumnView(QWidget *parent = nullptr);

    // Sets the zoom and brings the place being read back under the reading line. A zoom at
    // which a page's picture would pass the render bound falls back to the largest free zoom
    // within it (boundedColumnSettings), here and whenever the pages or the view's size change.
    void setZoom(tonquil::ZoomMode mode, qreal factor);

    qreal pixelsPerPoint() const { return m_pixelsPerPoint; }
    ColumnSettings columnSettings() const;
    // The column as the view lays it out now; empty without a ready document.
    ColumnLayout columnLayout() const;
    // The place under the reading line now.
    ReadingSpot readingSpot() const;

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyBoundedZoom();
    ReadingSpot spotFor(const ColumnSettings &settings) const;
    void restoreSpot();
    const QList<QSizeF> &pagePoints() const;

    // Scrolls made while the pages change size are not the reader's: the spot stays.
    int m_relayouts = 0;
    ReadingSpot m_spot;
    tonquil::ZoomMode m_wantedMode = tonquil::ZoomMode::None; // QPdfView's own start: free zoom at 100%
    qreal m_wantedZoom = 1.0;
    qreal m_boundedForRatio = 0; // the device pixel ratio the zoom was last bounded at
    bool m_rebindQueued = false;
    qreal m_pixelsPerPoint;
    mutable QList<QSizeF> m_points;
};

} // namespace tonquil
