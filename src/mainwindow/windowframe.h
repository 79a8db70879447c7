// The main window's frame states: maximised, restored to where the user left it, and full
// screen, kept apart from what the window shows.
#pragma once

#include <QObject>
#include <QRect>

class QWidget;

namespace tonquil {

class WindowFrame : public QObject
{
    Q_OBJECT
public:
    explicit WindowFrame(QWidget *window);

    // The window's first placement: the whole available screen, with the normal size
    // centred on it kept for the first restore. Later starts place the normal size.
    void placeForStart(bool firstTime);
    // Maximised, as the window opens after the splash.
    void placeMaximized();

    // Full screen counts as maximised: the switch says so and does not undo it.
    bool looksMaximized() const;
    void maximize();
    void restoreNormalGeometry();
    void toggleMaximized();
    // F11: the whole screen, and back to the state before.
    void toggleFullScreen();
    // The maximise switch: each position asks only for what the window is not.
    void maximizeWanted();
    void restoreWanted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The restored window's place and size, as the user leaves them, for the next restore.
    void keepNormalGeometry();

    QWidget *m_window;
    QRect m_normalGeometry;
    bool m_maximizedBeforeFullScreen = true;
};

} // namespace tonquil
