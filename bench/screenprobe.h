// Watches the real program's window from outside, as the X server sees it: input is sent
// through XTest as a user's would be, and what the window shows afterwards is timed by the
// damage the server reports for it. Nothing here knows the program; the bench says what to
// send and which region of the window counts.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

struct _XDisplay; // Xlib's Display, kept out of the bench's other files

namespace tonquil {

// What the window showed after an input, in ms after the input was sent; -1 where nothing came.
struct DamageTimes
{
    double firstAnyMs = -1;    // the first damage anywhere in the window
    double firstRegionMs = -1; // the first damage meeting the region
    double lastRegionMs = -1;  // the last damage meeting the region before the window went quiet
    int regionBursts = 0;      // bursts of damage meeting the region, more than 3 ms apart
    int events = 0;
    // The first damage after which the region's pixels differ from what it showed before
    // the input (sampled on rows across it): a repaint that changes nothing does not count.
    double firstChangedMs = -1;

    double regionSpanMs() const { return firstRegionMs < 0 ? -1 : lastRegionMs - firstRegionMs; }
};

// The main window's damage from a program's start, in ms after the moment given as its start.
struct StartRecord
{
    unsigned long window = 0; // 0 when no main window showed up
    QSize size;
    double firstAnyMs = -1; // the first damage of any window created after the start
    struct Damage
    {
        double ms;
        QRect area;
    };
    QList<Damage> damage; // the main window's, in its coordinates
    // The main window's content at the last damage of each burst: rows across its whole
    // width at fixed heights, so a region named only afterwards can still be compared.
    struct Sample
    {
        double ms;
        QSize size;
        QList<int> ys;              // the window rows sampled
        QList<QList<quint32>> rows; // their pixels, 0xRRGGBB
    };
    QList<Sample> samples;

    // The first damage meeting the region, or -1.
    double firstMeeting(const QRect &region) const;
    // The first burst meeting the region after which the region's sampled content already
    // is what it settled on, or -1.
    double settledMeeting(const QRect &region) const;
};

class ScreenProbe
{
public:
    // Opens the display, e.g. ":99"; error() says why when it cannot.
    explicit ScreenProbe(const QString &display);
    ~ScreenProbe();
    ScreenProbe(const ScreenProbe &) = delete;
    ScreenProbe &operator=(const ScreenProbe &) = delete;

    bool isOpen() const { return m_display != nullptr; }
    QString error() const { return m_error; }

    static double nowMs(); // a monotonic clock, shared by every probe

    // Whether a window manager has named its check window on the root.
    bool windowManagerRunning();

    // --- a program's start ---
    // Every window created on the root from now on is followed: call just before the start.
    void watchNewWindows();
    // Follows the damage of the new windows until the main window (the largest mapped one
    // with a WM_CLASS and damage) has had none for `quietMs` once `ready` holds (a splash
    // shown while a large book loads is quiet too), until `timeoutMs` after `startMs`, or
    // until `running` says the program has ended.
    StartRecord followStart(double startMs, double quietMs, double timeoutMs, const std::function<bool()> &ready,
                            const std::function<bool()> &running);
    // Stops following the windows of a start that has been measured.
    void forgetWindows();

    // --- input on a window and what it shows ---
    // Follows this window's damage from now on (one window at a time).
    void watchWindow(unsigned long window);
    // Waits until the window has had no damage for `quietMs` (at most `limitMs`).
    void settle(double quietMs, double limitMs = 5000);
    // Sends `input`, then times the damage until the region has been damaged and the
    // window has stayed quiet for `quietMs` after it, or `timeoutMs` have passed.
    DamageTimes measure(const std::function<void()> &input, const QRect &region, double quietMs, double timeoutMs);

    // Input as a keyboard and a mouse give it, through XTest. Keys by their X names
    // ("Right", "Return", "5"); points in the watched window's coordinates.
    void sendKey(const char *name);
    void typeText(const QString &digitsAndLetters);
    void click(QPoint inWindow);
    // A click in two halves, for timing from the release, where a button acts.
    void press(QPoint inWindow);
    void release();
    void movePointer(QPoint inWindow);

private:
    struct Tracked;
    void track(unsigned long window);
    Tracked *tracked(unsigned long window);
    bool hasClass(Tracked *t);
    Tracked *mainWindow();
    bool waitForEvents(double ms);
    void sample(Tracked *t, double ms, StartRecord *record);
    QPoint onRoot(QPoint inWindow);
    // Rows across a region of the watched window, to tell whether it changed.
    QList<quint32> regionRows(const QRect &region);

    ::_XDisplay *m_display = nullptr;
    QString m_error;
    int m_damageEvent = 0;
    QList<Tracked *> m_tracked;
    unsigned long m_watched = 0;
    unsigned long m_watchedDamage = 0;
};

} // namespace tonquil
