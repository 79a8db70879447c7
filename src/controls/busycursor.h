// The busy cursor over the program's windows while the reader makes the user wait.
// Work that holds the interface thread could not show it (the window system hears of a
// cursor only when the event loop runs): such work is kept short instead.
#pragma once

#include <QObject>
#include <QTimer>

namespace tonquil {

class BusyCursor : public QObject
{
    Q_OBJECT
public:
    // Waits shorter than this show no busy cursor, so quick steps do not flicker.
    static constexpr int defaultDelayMs = 200;

    explicit BusyCursor(QObject *parent = nullptr);
    ~BusyCursor() override;

    // A wait that runs with the event loop (a search, a render asked for): the cursor turns
    // busy once it has lasted the delay, and back when every begun wait has ended.
    void begin();
    void end();
    bool shown() const { return m_shown; }
    void setDelay(int ms) { m_delay.setInterval(ms); }

private:
    void show();

    QTimer m_delay;
    int m_waits = 0;
    bool m_shown = false;
};

} // namespace tonquil
