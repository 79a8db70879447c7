// Thin handles along the edges and corners of the frameless window, which let the
// window manager resize it as it would a framed one; hidden while the window fills
// the screen.
#pragma once

#include <QList>
#include <QWidget>

namespace tonquil {

class ResizeGrip : public QWidget
{
    Q_OBJECT
public:
    ResizeGrip(Qt::Edges edges, QWidget *window);
    Qt::Edges edges() const { return m_edges; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    Qt::Edges m_edges;
};

class ResizeGrips
{
public:
    static constexpr int thickness = 5;
    static constexpr int corner = 8;

    // Made over the window's edges; the window owns them.
    explicit ResizeGrips(QWidget *window);
    // Lays them along the window's edges, on top, shown only for a window that can be resized.
    void place();
    const QList<ResizeGrip *> &grips() const { return m_grips; }

private:
    QWidget *m_window;
    QList<ResizeGrip *> m_grips;
};

} // namespace tonquil
