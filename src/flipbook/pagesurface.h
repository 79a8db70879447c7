// A page surface: a plain widget painted and followed by whoever owns it.
#pragma once

#include <QWidget>
#include <functional>

class QImage;
class QPainter;

namespace tonquil {

// Fills what a picture drawn over `covered` leaves bare of a surface of `area`'s size
// with the page area's colour.
void fillAround(QPainter &p, const QSizeF &area, const QRectF &covered);

// Draws `picture` squeezed or stretched sideways into `target` (its height unscaled), each
// column the nearest one of the picture, as squeezeRuns tells.
void drawSqueezed(QPainter &p, const QRect &target, const QImage &picture);
// How many columns at a picture's right or left edge are blank paper (the colour of the
// edge's first pixel) from top to bottom, counted up to `most`; a picture that is not of
// 32-bit pixels counts as blank.
int blankColumnsAtEdge(const QImage &picture, bool rightEdge, int most);
// The same as drawSqueezed with the squeeze taken by the `zone` outer columns only (logical pixels, at the
// right edge or the left), as edgeSqueezeSpans tells; evenly when the zone cannot take it.
void drawEdgeSqueezed(QPainter &p, const QRect &target, const QImage &picture, int zone, bool outerEdgeRight);

class PageSurface : public QWidget
{
    Q_OBJECT
public:
    // Its painter covers every pixel (see fillAround): nothing is painted beneath it.
    explicit PageSurface(QWidget *parent = nullptr);
    std::function<void(QPainter &)> onPaint;
    std::function<void(QMouseEvent *)> onMouseMove;
    // A press the owner takes (true) is not passed on; the release and the moves after it
    // go to the owner too.
    std::function<bool(QMouseEvent *)> onMousePress;
    std::function<void(QMouseEvent *)> onMouseRelease;
    std::function<void()> onLeave;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

} // namespace tonquil
