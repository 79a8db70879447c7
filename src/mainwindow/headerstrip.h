// The header strip: a drag moves the window, a double-click maximises or restores it.
#pragma once

#include <QPoint>
#include <QWidget>
#include <functional>

class HeaderStrip : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    std::function<void()> onDrag;
    std::function<void()> onDoubleClick;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QPoint m_pressAt;
    bool m_pressed = false;
};
