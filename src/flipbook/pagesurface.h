// A page surface: a plain widget painted and followed by whoever owns it.
#pragma once

#include <QWidget>
#include <functional>

class QPainter;

namespace tonquil {

class PageSurface : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    std::function<void(QPainter &)> onPaint;
    std::function<void(QMouseEvent *)> onMouseMove;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};

} // namespace tonquil
