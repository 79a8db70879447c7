// Moves a borderless window by a drag on one of its surfaces, with any mouse button, until
// that button is released.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

namespace tonquil {

class WindowMover : public QObject
{
    Q_OBJECT
public:
    // AtPress moves from the press on; AfterDrag waits for the pointer to move a drag's
    // distance, so a double-click on the surface stays a double-click.
    enum class Start { AtPress, AfterDrag };

    // Watches presses on surface, which it moves its window by; a child of surface.
    WindowMover(QWidget *surface, Start start);

    // Whether the window follows the pointer here now (a move the window system does not run).
    bool following() const { return m_following; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void begin(QPoint pointer);
    void stop();

    QWidget *m_surface;
    Start m_start;
    Qt::MouseButton m_button = Qt::NoButton; // the button holding the window
    QPoint m_pressAt;
    QPoint m_windowAt;
    bool m_following = false;
};

} // namespace tonquil
