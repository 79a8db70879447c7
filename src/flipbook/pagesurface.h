// A page surface: a plain widget painted and followed by whoever owns it.
#pragma once

#include <QWidget>
#include <functional>

class QPainter;

namespace tonquil {

// Fills what a picture drawn over `covered` leaves bare of a surface of `area`'s size
// with the page area's colour.
void fillAround(QPainter &p, const QSizeF &area, const QRectF &covered);

class PageSurface : public QWidget
{
    Q_OBJECT
public:
    // Its painter covers every pixel (see fillAround): nothing is painted beneath it.
    explicit PageSurface(QWidget *parent = nullptr);
    std::function<void(QPainter &)> onPaint;
    std::function<void(QMouseEvent *)> onMouseMove;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};

} // namespace tonquil
