// The hand tool: the left mouse button drags a scroll area's contents about, both ways.
#pragma once

#include <QObject>
#include <QPoint>

class QAbstractScrollArea;

namespace tonquil {

class HandTool : public QObject
{
    Q_OBJECT
public:
    // Works on the area's viewport and shows an open hand over it; the area owns the tool.
    explicit HandTool(QAbstractScrollArea *area);


protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void grab(QPoint at);
    void dragTo(QPoint at);
    void letGo();

    QAbstractScrollArea *m_area;
    QPoint m_last;
    bool m_dragging = false;
};

} // namespace tonquil
