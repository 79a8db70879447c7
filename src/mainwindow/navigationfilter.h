// The keys and the wheel of every window of the program, turned into page steps:
// Left and wheel-up go back, Right and wheel-down go on (in document mode the wheel is
// said as a wheel step of its own), Up and Down do nothing;
// the other keys of the reader (readerkeys.h) are said as actions.
#pragma once

#include "mainwindow/readerkeys.h"
#include "mainwindow/sidewayswheel.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>

class QEvent;
class QWidget;

namespace tonquil {

class NavigationFilter : public QObject
{
    Q_OBJECT
public:
    // Watches the whole application; steps only while enabled (a book is shown).
    explicit NavigationFilter(QObject *parent = nullptr);

    void setEnabled(bool enabled) { m_enabled = enabled; }
    // What the keys mean depends on the mode shown and on the window's state.
    void setDocumentMode(bool on) { m_documentMode = on; }
    void setFullScreen(bool on) { m_fullScreen = on; }
    // A panel of the reader's own (the book's outline, the find panel): the keys that move
    // through it while it has the focus, and the wheel over it, are its own.
    void leaveKeysTo(QWidget *panel);

    // Whether the event is one of the filter's, and so taken from its window.
    // The receiver, a window or a widget, decides some keys; none means the focused widget.
    bool handle(QEvent *event, QObject *receiver = nullptr);

Q_SIGNALS:
    void previousWanted();
    void nextWanted();
    // A wheel step in document mode, +1 on towards the book's end: the pages there may be
    // taller than the view, so it is not always a page step.
    void documentWheelStep(int direction);
    // Every other action of a key: first, last, a screen, full screen, zoom.
    void actionWanted(KeyAction action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool inOwnPanel(const QWidget *widget) const;

    QList<QPointer<QWidget>> m_panels;
    bool m_enabled = false;
    bool m_documentMode = false;
    bool m_fullScreen = false;
    SidewaysWheel m_sideways; // a touchpad's swipe across the flip book
    QElapsedTimer m_clock;
};

} // namespace tonquil
