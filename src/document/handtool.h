// The hand tool: the left mouse button drags a scroll area's contents about, both ways.
// A press held with Shift is left to the area (document mode selects text with it), and a
// press let go where it was is a click, which the area may give a meaning (a link).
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

    bool dragging() const { return m_dragging; }

Q_SIGNALS:
    // The left button went down and up without the contents being dragged, at this viewport point.
    void clicked(QPoint at);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void grab(QPoint at);
    void dragTo(QPoint at);
    void letGo();

    QAbstractScrollArea *m_area;
    QPoint m_last;
    QPoint m_pressedAt;
    bool m_dragging = false;
    bool m_moved = false;
};

} // namespace tonquil
