/*
 * Times what a window on an X display shows, after a program's start or after synthetic input,
 * using DAMAGE events and rows of pixels read back from the server. Both uses share one connection
 * and its event queue, so the loops skip damage of windows they do not follow. For a start, call
 * watchNewWindows() before launching, then followStart(), whose record answers firstMeeting() and
 * settledMeeting() without asking the server again. For input, call watchWindow() first, because
 * points and regions are in that window's coordinates, then settle(), then measure() with a
 * callback that sends the keys or clicks.
 */
#include "screenprobe.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <poll.h>
#include <thread>

namespace tonquil {

namespace {

// Damage events closer than this belong to one frame.
constexpr double burstGapMs = 3;
// Rows sampled across the window at each burst of a start.
constexpr int sampledRowCount = 24;
// Rows sampled across a trial's region to tell whether it changed, and how many of their
// pixels must differ (a caret or a dithered pixel is not a change of page).
constexpr int sampledRows = 12;
// A total over all sampled rows, compared with >=: 20 differing pixels are a change, 19 are not.
constexpr qsizetype changedPixels = 20;
// Two pixels match when no channel differs by more than this (the server may dither).
constexpr int channelTolerance = 8;
// The share of a region's sampled pixels that must match the final content: of 1000 compared, 995
// are enough and 994 are not.
constexpr double settledMatch = 0.995;
// How long a click holds the button down, about as long as a hand does at its quickest.
constexpr int clickMs = 30;

// A window that goes away between an event and a request is no fault of the measurement.
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

bool meets(const QRect &a, const QRect &b)
{
    return a.intersects(b);
}

// Takes 0xRRGGBB values and compares channel by channel. 0x808080 matches 0x888888 (each channel
// differs by 8) but not 0x898080 (red differs by 9). The casts to int matter: an unsigned
// difference would wrap instead of going negative.
bool samePixel(quint32 p, quint32 q)
{
    return std::abs(int(p >> 16 & 255) - int(q >> 16 & 255)) <= channelTolerance
            && std::abs(int(p >> 8 & 255) - int(q >> 8 & 255)) <= channelTolerance
            && std::abs(int(p & 255) - int(q & 255)) <= channelTolerance;
}

} // namespace

// One window created on the root since watchNewWindows(). m_tracked owns these, and
// forgetWindows() deletes them, so a pointer from tracked() or mainWindow() must not be kept
// across that call.
struct ScreenProbe::Tracked
{
    Window window = 0;
    ::Damage damage = 0;
    int classKnown = -1; // -1 not asked yet, 0 none, 1 has one
    QSize size;
    // Stays -1 until the window is damaged; mainWindow() passes over windows that still have -1.
    double firstDamageMs = -1;
};

// The startMs given to followStart() must come from this clock, since the two are subtracted. A
// steady clock does not jump when the system time is set.
double ScreenProbe::nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ScreenProbe::ScreenProbe(const QString &display)
{
    m_display = XOpenDisplay(display.toLocal8Bit().constData());
    if (!m_display) {
        m_error = QStringLiteral("cannot open display %1").arg(display);
        return;
    }
    int damageError = 0, a = 0, b = 0, c = 0, d = 0, fixesEvent = 0, fixesError = 0;
    if (!XDamageQueryExtension(m_display, &m_damageEvent, &damageError))
        m_error = QStringLiteral("display %1 has no DAMAGE extension").arg(display);
    else if (!XTestQueryExtension(m_display, &a, &b, &c, &d))
        m_error = QStringLiteral("display %1 has no XTEST extension").arg(display);
    else if (!XFixesQueryExtension(m_display, &fixesEvent, &fixesError))
        m_error = QStringLiteral("display %1 has no XFIXES extension").arg(display);
    // An open display without one of the extensions counts as not open at all. With m_display
    // null, the other methods return early or do nothing, so callers may go on without checking
    // each call.
    if (!m_error.isEmpty()) {
        XCloseDisplay(m_display);
        m_display = nullptr;
        return;
    }
    // DAMAGE 1.1 reports rectangles only to clients that said which XFIXES they speak.
    int major = 0, minor = 0;
    XFixesQueryVersion(m_display, &major, &minor);
    XDamageQueryVersion(m_display, &major, &minor);
    // Xlib keeps one error handler for the whole process, and its default one exits the program.
    // With this one in place, a failed request shows only in the call's return value.
    XSetErrorHandler(ignoreErrors);
}

// The damage objects are destroyed while the connection they belong to is still open.
ScreenProbe::~ScreenProbe()
{
    forgetWindows();
    if (m_display) {
        if (m_watchedDamage)
            XDamageDestroy(m_display, m_watchedDamage);
        XCloseDisplay(m_display);
    }
}

bool ScreenProbe::windowManagerRunning()
{
    if (!m_display)
        return false;
    const Atom check = XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    // The call returns Success even when the root lacks the property, leaving the type None, so
    // the type and the count decide.
    const bool found = XGetWindowProperty(m_display, DefaultRootWindow(m_display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data)
                    == Success
            && type == XA_WINDOW && count == 1;
    if (data)
        XFree(data);
    return found;
}

// Returns true only if an event can be read without blocking. XPending comes first because it
// flushes queued requests and finds events Xlib has already read from the socket, which poll would
// not see.
bool ScreenProbe::waitForEvents(double ms)
{
    if (XPending(m_display))
        return true;
    pollfd descriptor{ConnectionNumber(m_display), POLLIN, 0};
    // Rounded up, so that a remainder of 0.4 ms waits 1 ms rather than turning the caller's loop
    // into a busy one. A negative wait becomes 0.
    const int ready = poll(&descriptor, 1, int(std::ceil(std::max(0.0, ms))));
    // The socket may have become readable for something other than an event, so the queue is asked
    // again.
    return ready > 0 && XPending(m_display) > 0;
}

// --- a program's start ------------------------------------------------------------------------

void ScreenProbe::watchNewWindows()
{
    if (!m_display)
        return;
    forgetWindows();
    XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
    // The round trip puts the new event mask into force before the caller starts the program, and
    // brings in whatever events were still on their way so that the loop below can drop them.
    XSync(m_display, False);
    // What came before the start is not the program's.
    while (XPending(m_display)) {
        XEvent event;
        XNextEvent(m_display, &event);
    }
}

void ScreenProbe::forgetWindows()
{
    if (!m_display)
        return;
    XSelectInput(m_display, DefaultRootWindow(m_display), NoEventMask);
    for (Tracked *t : std::as_const(m_tracked)) {
        // The window may be gone already, and its damage object with it; the errors that causes
        // end in ignoreErrors().
        XDamageDestroy(m_display, t->damage);
        XSelectInput(m_display, t->window, NoEventMask);
        delete t;
    }
    m_tracked.clear();
    XSync(m_display, False);
}

ScreenProbe::Tracked *ScreenProbe::tracked(unsigned long window)
{
    for (Tracked *t : std::as_const(m_tracked)) {
        if (t->window == window)
            return t;
    }
    return nullptr;
}

void ScreenProbe::track(unsigned long window)
{
    if (tracked(window))
        return;
    auto *t = new Tracked;
    t->window = window;
    // A window manager may reparent the window, after which the root no longer reports its
    // resizes; the window's own structure events still do. Selecting them before the size is read
    // below means a resize in between arrives as a ConfigureNotify.
    XSelectInput(m_display, window, StructureNotifyMask);
    // Raw rectangles are reported one by one without the client having to subtract the damage, and
    // nothing here does. At the other report levels events would hold back until it was
    // subtracted.
    t->damage = XDamageCreate(m_display, window, XDamageReportRawRectangles);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(m_display, window, &attributes))
        t->size = QSize(attributes.width, attributes.height);
    m_tracked << t;
}

bool ScreenProbe::hasClass(Tracked *t)
{
    if (t->classKnown < 0) {
        XClassHint hint{};
        if (XGetClassHint(m_display, t->window, &hint)) {
            t->classKnown = 1;
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        // Asked again later: a program names its window after creating it.
    }
    return t->classKnown == 1;
}

// Works the answer out afresh at each call, because a larger window may follow a splash. Windows
// without a WM_CLASS, as a window manager's frames usually are, do not qualify. On equal areas the
// window created first stays.
ScreenProbe::Tracked *ScreenProbe::mainWindow()
{
    Tracked *best = nullptr;
    for (Tracked *t : std::as_const(m_tracked)) {
        if (t->firstDamageMs < 0 || !hasClass(t))
            continue;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, t->window, &attributes) || attributes.map_state != IsViewable)
            continue;
        if (!best || qint64(t->size.width()) * t->size.height() > qint64(best->size.width()) * best->size.height())
            best = t;
    }
    return best;
}

// Appends one sample, or nothing if the size is unknown or a row cannot be read. It makes 24 image
// requests, each waiting for its reply, so followStart() calls it once for a batch of events, not
// for each event.
void ScreenProbe::sample(Tracked *t, double ms, StartRecord *record)
{
    if (t->size.isEmpty())
        return;
    StartRecord::Sample sample{ms, t->size, {}, {}};
    for (int k = 0; k < sampledRowCount; ++k) {
        // The middle of each of 24 equal bands: a height of 480 gives rows 10, 30, 50 and so on to
        // 470. Windows of equal size thus get the same rows, which settledMeeting() relies on.
        const int y = t->size.height() * (2 * k + 1) / (2 * sampledRowCount);
        XImage *image = XGetImage(m_display, t->window, 0, y, unsigned(t->size.width()), 1, AllPlanes, ZPixmap);
        if (!image)
            return; // not viewable yet: no sample at all rather than a partial one
        QList<quint32> row(t->size.width());
        for (int x = 0; x < t->size.width(); ++x)
            row[x] = quint32(XGetPixel(image, x, 0)) & 0xffffff;
        XDestroyImage(image);
        sample.ys << y;
        sample.rows << row;
    }
    record->samples << sample;
}

StartRecord ScreenProbe::followStart(double startMs, double quietMs, double timeoutMs,
                                     const std::function<bool()> &ready, const std::function<bool()> &running)
{
    StartRecord record;
    if (!m_display)
        return record;
    QList<std::pair<Window, StartRecord::Damage>> damage;
    double lastMainMs = -1;
    for (;;) {
        const double now = nowMs() - startMs;
        if (now > timeoutMs)
            break;
        // At most 50 ms, so that ready() and running() are asked again even when no event comes.
        double wait = std::min(timeoutMs - now, 50.0);
        if (lastMainMs >= 0) {
            // With quietMs 300 and the last main damage at 1000, at 1280 there are 20 ms left and
            // the wait shrinks to that. From 1300 on ready() decides, and while it says no the
            // loop keeps polling at the 50 ms wait.
            const double left = quietMs - (now - lastMainMs);
            if (left <= 0 && ready())
                break;
            if (left > 0)
                wait = std::min(wait, left);
        }
        if (!waitForEvents(wait)) {
            if (!running())
                break;
            continue;
        }
        Tracked *damaged = nullptr;
        double lastMs = -1;
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == CreateNotify) {
                track(event.xcreatewindow.window);
            } else if (event.type == ConfigureNotify) {
                if (Tracked *t = tracked(event.xconfigure.window))
                    t->size = QSize(event.xconfigure.width, event.xconfigure.height);
            } else if (event.type == m_damageEvent + XDamageNotify) {
                const auto *notify = reinterpret_cast<const XDamageNotifyEvent *>(&event);
                Tracked *t = tracked(notify->drawable);
                if (!t)
                    continue;
                // Taken when the event is read, on the clock startMs came from; the server's own
                // timestamp is not used.
                const double ms = nowMs() - startMs;
                if (record.firstAnyMs < 0)
                    record.firstAnyMs = ms;
                if (t->firstDamageMs < 0)
                    t->firstDamageMs = ms;
                // Kept for every followed window, since which one is the main window is settled
                // only at the end, where the others' damage is left out.
                damage.append({t->window, {ms, QRect(notify->area.x, notify->area.y, notify->area.width, notify->area.height)}});
                damaged = t;
                lastMs = ms;
            }
        }
        Tracked *main = mainWindow();
        if (damaged && main && damaged == main) {
            lastMainMs = lastMs;
            sample(main, lastMs, &record);
        }
    }
    if (Tracked *main = mainWindow()) {
        record.window = main->window;
        record.size = main->size;
        for (const auto &[window, d] : std::as_const(damage)) {
            if (window == main->window)
                record.damage << d;
        }
        // What it settled on, to compare the frames with.
        sample(main, nowMs() - startMs, &record);
    }
    return record;
}

double StartRecord::firstMeeting(const QRect &region) const
{
    for (const Damage &d : damage) {
        if (meets(d.area, region))
            return d.ms;
    }
    return -1;
}

// Compares each sample with the last one, which followStart() takes after the loop. That one
// matches itself, so a region that was damaged and is crossed by a sampled row gets the final
// sample's time at the latest.
double StartRecord::settledMeeting(const QRect &region) const
{
    if (samples.isEmpty())
        return -1;
    const Sample &last = samples.last();
    const auto matchesLast = [&](const Sample &s) {
        // A different size means different rows and widths, so the indexes below would not line
        // up. It also drops samples of a splash of another size.
        if (s.size != last.size)
            return false;
        qint64 compared = 0, same = 0;
        for (int k = 0; k < s.ys.size(); ++k) {
            if (s.ys[k] < region.top() || s.ys[k] > region.bottom())
                continue;
            for (int x = std::max(0, region.left()); x <= std::min(region.right(), int(s.rows[k].size()) - 1); ++x) {
                ++compared;
                same += samePixel(s.rows[k][x], last.rows[k][x]);
            }
        }
        // A region that no sampled row crosses has nothing to compare and never matches: at height
        // 480, one covering rows 11 to 29 lies between the samples at 10 and 30.
        return compared > 0 && double(same) / double(compared) >= settledMatch;
    };
    // Only frames that touched the region count; the samples were taken at each burst's end.
    for (const Sample &s : samples) {
        const bool touched = std::any_of(damage.begin(), damage.end(),
                                         [&](const Damage &d) { return d.ms <= s.ms && meets(d.area, region); });
        if (touched && matchesLast(s))
            return s.ms;
    }
    return -1;
}

// --- input on a window and what it shows ------------------------------------------------------

void ScreenProbe::watchWindow(unsigned long window)
{
    if (!m_display)
        return;
    if (m_watchedDamage)
        XDamageDestroy(m_display, m_watchedDamage);
    m_watched = window;
    m_watchedDamage = XDamageCreate(m_display, window, XDamageReportRawRectangles);
    XSync(m_display, False);
}

// Quiet counts from the call, so an idle window costs quietMs; with quietMs 100, damage at 60
// moves the end to 160. The limit ends the wait on a window that keeps repainting, but it is
// checked between waits and can be overrun by up to one of them.
void ScreenProbe::settle(double quietMs, double limitMs)
{
    if (!m_display)
        return;
    const double begun = nowMs();
    double lastSeen = begun;
    while (nowMs() - lastSeen < quietMs && nowMs() - begun < limitMs) {
        if (!waitForEvents(quietMs - (nowMs() - lastSeen)))
            continue;
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == m_damageEvent + XDamageNotify)
                lastSeen = nowMs();
        }
    }
}

DamageTimes ScreenProbe::measure(const std::function<void()> &input, const QRect &region, double quietMs,
                                 double timeoutMs)
{
    DamageTimes times;
    if (!m_display || !m_watched)
        return times;
    // Read before the clock starts, so the image requests do not count in the times. Damage still
    // queued from earlier is not dropped, which is why settle() belongs before this call.
    const QList<quint32> before = regionRows(region);
    const double t0 = nowMs();
    // Time spent inside the callback counts: click() holds the button for 30 ms, whereas a
    // callback with only release() is timed from the release.
    input();
    double lastRegionEvent = -1;
    for (;;) {
        const double now = nowMs() - t0;
        if (now > timeoutMs)
            break;
        double wait = timeoutMs - now;
        // Until the region is damaged, only the timeout ends the loop. Afterwards quiet is
        // measured from the region's last damage, and damage elsewhere in the window does not
        // prolong it.
        if (times.lastRegionMs >= 0) {
            const double left = quietMs - (now - times.lastRegionMs);
            if (left <= 0)
                break;
            wait = std::min(wait, left);
        }
        if (!waitForEvents(wait))
            continue;
        bool regionMet = false;
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type != m_damageEvent + XDamageNotify)
                continue;
            const auto *notify = reinterpret_cast<const XDamageNotifyEvent *>(&event);
            if (notify->drawable != m_watched)
                continue;
            const double ms = nowMs() - t0;
            ++times.events;
            if (times.firstAnyMs < 0)
                times.firstAnyMs = ms;
            if (!meets(QRect(notify->area.x, notify->area.y, notify->area.width, notify->area.height), region))
                continue;
            if (times.firstRegionMs < 0)
                times.firstRegionMs = ms;
            // The gap is taken from the previous event in the region, not from the burst's
            // beginning: events at 10, 12, 14 and 16 ms are one burst, while 10, 11 and 14.5 are
            // two.
            if (lastRegionEvent < 0 || ms - lastRegionEvent > burstGapMs)
                ++times.regionBursts;
            lastRegionEvent = ms;
            times.lastRegionMs = ms;
            regionMet = true;
        }
        // The pixels are read once the events that came together are taken; the time is
        // the last event's, which may be a little early for the change it brought.
        if (regionMet && times.firstChangedMs < 0 && !before.isEmpty()) {
            // Compared with the content before the input, not with the previous batch, so small
            // changes add up until they reach the threshold.
            const QList<quint32> now = regionRows(region);
            qsizetype differing = 0;
            for (qsizetype i = 0; i < std::min(now.size(), before.size()); ++i)
                differing += now[i] != before[i];
            if (differing >= changedPixels)
                times.firstChangedMs = lastRegionEvent;
        }
    }
    return times;
}

QList<quint32> ScreenProbe::regionRows(const QRect &region)
{
    QList<quint32> pixels;
    if (!m_display || !m_watched || region.isEmpty())
        return pixels;
    for (int k = 0; k < sampledRows; ++k) {
        // The middles of 12 equal bands: a region at y 100 and 120 high gives rows 105, 115 and so
        // on to 215. One less than 12 high has some rows read twice, and their pixels count twice.
        const int y = region.y() + region.height() * (2 * k + 1) / (2 * sampledRows);
        XImage *image = XGetImage(m_display, m_watched, region.x(), y, unsigned(region.width()), 1, AllPlanes, ZPixmap);
        if (!image)
            continue;
        for (int x = 0; x < region.width(); ++x)
            pixels.append(quint32(XGetPixel(image, x, 0) & 0xffffff));
        XDestroyImage(image);
    }
    return pixels;
}

// XTest sends key codes, so the name goes to a symbol and then to a key of the current layout. A
// name that is unknown or on no key sends nothing.
void ScreenProbe::sendKey(const char *name)
{
    if (!m_display)
        return;
    const KeySym symbol = XStringToKeysym(name);
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(m_display, symbol);
    if (!code)
        return;
    // A symbol on the shifted level of its key needs shift held, as a user would.
    const bool shifted = XkbKeycodeToKeysym(m_display, code, 0, 0) != symbol
            && XkbKeycodeToKeysym(m_display, code, 0, 1) == symbol;
    const KeyCode shift = XKeysymToKeycode(m_display, XK_Shift_L);
    if (shifted)
        XTestFakeKeyEvent(m_display, shift, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    if (shifted)
        XTestFakeKeyEvent(m_display, shift, False, CurrentTime);
    XFlush(m_display);
}

// Letters and digits are their own X key names; punctuation goes by words such as "comma", so
// other characters are skipped.
void ScreenProbe::typeText(const QString &digitsAndLetters)
{
    for (const QChar c : digitsAndLetters) {
        if (c.isDigit() || (c.isLetter() && c.unicode() < 128))
            sendKey(QString(c).toLatin1().constData());
    }
}

// Asks the server each time, because the window may have moved. Callers check the display and the
// watched window first.
QPoint ScreenProbe::onRoot(QPoint inWindow)
{
    int x = inWindow.x(), y = inWindow.y();
    Window child = 0;
    XTranslateCoordinates(m_display, m_watched, DefaultRootWindow(m_display), inWindow.x(), inWindow.y(), &x, &y, &child);
    return {x, y};
}

void ScreenProbe::movePointer(QPoint inWindow)
{
    if (!m_display || !m_watched)
        return;
    const QPoint at = onRoot(inWindow);
    // Screen -1 means the one the pointer is on.
    XTestFakeMotionEvent(m_display, -1, at.x(), at.y(), CurrentTime);
    XFlush(m_display);
}

void ScreenProbe::press(QPoint inWindow)
{
    if (!m_display || !m_watched)
        return;
    // A button event carries no position of its own and lands where the pointer is, so the move
    // has to go first.
    movePointer(inWindow);
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    XFlush(m_display);
}

void ScreenProbe::release()
{
    if (!m_display)
        return;
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    XFlush(m_display);
}

void ScreenProbe::click(QPoint inWindow)
{
    press(inWindow);
    // A press and a release in the same instant click nothing in the program's toolkit.
    std::this_thread::sleep_for(std::chrono::milliseconds(clickMs));
    release();
}

} // namespace tonquil
