// Drives the real reader window with random input for a long run and checks, after every step,
// that the page counters, the shown spread and the link areas still agree with each other.
// Everything stays in the process: links and help documents go to a recorder, message boxes are
// answered. The exit status is non-zero when an invariant broke.
#include "base/messagebox.h"
#include "app/startup.h"
#include "controls/bitmapbutton.h"
#include "controls/transparentbutton.h"
#include "document/documentview.h"
#include "controls/pagebox.h"
#include "pdf/pdfdocument.h"
#include "flipbook/spreadmodel.h"
#include "links/urlopener.h"
#include "flipbook/pageturn.h"
#include "links/linklayer.h"
#include "mainwindow/mainwindow.h"
#include "services/helpwindow.h"
#include "settings/settingswindow.h"
#include "controls/imageswitch.h"
#include "flipbook/flipbookview.h"
#include "flipbook/turnsound.h"
#include "mainwindow/bottombar.h"
#include "mainwindow/buttonbar.h"
#include "mainwindow/headerbar.h"
#include "testsupport.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <unistd.h>

using namespace tonquil;

using testsupport::mainWindow;
using testsupport::settingsWindow;
using testsupport::control;

namespace {

// --- what a crash leaves behind: the step and the event it was in ---

char g_crashContext[512] = "before the first event\n";

// Runs inside a signal handler, possibly while the heap or stdio was in the middle of a change. It
// therefore formats nothing and hands the text prepared by setCrashContext straight to write().
void reportCrash(int signal)
{
    const char head[] = "\nCRASH: ";
    [[maybe_unused]] ssize_t n = write(STDERR_FILENO, head, sizeof head - 1);
    n = write(STDERR_FILENO, g_crashContext, std::strlen(g_crashContext));
    // With the default action restored, raising the signal again ends the process by that same
    // signal, so the shell sees a crash and not an ordinary exit, and a core dump is still
    // possible.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Must run before the input is sent, since the crash handler can only print what is already in the
// buffer. snprintf cuts an overlong event to the buffer size and still terminates it.
void setCrashContext(int step, quint32 seed, const QString &event)
{
    std::snprintf(g_crashContext, sizeof g_crashContext, "step %d, seed %u, event: %s\n", step, seed,
                  event.toUtf8().constData());
}

// --- memory of the process ---

long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    // Returns -1 here and when the field is missing. The peak check in run() stays quiet then: the
    // baseline is -1 too, and -1 is not greater than -1.
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The field is passed with its colon. For "VmHWM:   123456 kB" the part after the name is
        // trimmed to "123456 kB", and its first word gives 123456.
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

QString mib(long kb)
{
    return QString::number(kb / 1024.0, 'f', 1) + QStringLiteral(" MiB");
}

// --- Qt's own warnings: the first of each kind is shown, the rest only counted ---

QHash<QString, int> g_qtMessages;
// Filled by the install call in main(). countingHandler passes on through it whatever it lets out.
QtMessageHandler g_previousHandler = nullptr;

// Stands between Qt and the previous handler for the whole run. Debug and info messages are
// dropped without being counted.
void countingHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    // Warnings repeat with ever new details (a category's, or quoted search contexts): the rest is the kind.
    static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\""));
    // A named category is a kind by itself, whatever the text says. Otherwise quoted parts are
    // blanked, so messages about "a.bmp" and "b.bmp" with the same wording fall under one kind.
    const QString kind = context.category && std::strcmp(context.category, "default") != 0
            ? QString::fromLatin1(context.category)
            : QString(text).replace(quoted, QStringLiteral("\"…\""));
    // The old count is 0 only for the first message of a kind. A fatal message is passed on every
    // time, because the process aborts after it and the text would be lost.
    if (g_qtMessages[kind]++ == 0 || type == QtFatalMsg)
        g_previousHandler(type, context, text);
}

// Falls back to the class name for widgets without an object name, so the event text always has
// something to call them. A null widget is accepted.
QString widgetName(const QWidget *w)
{
    if (!w)
        return QStringLiteral("nothing");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Where a user's click on w would land: the topmost widget under its centre.
struct Hit
{
    // The widget that receives the click, with the position in that widget's own coordinates. The
    // pointer is not guarded, so a Hit is meant to be used right after it is taken.
    QWidget *widget = nullptr;
    QPoint pos;
};

// QTest delivers a click to whichever widget it is given, even one that is covered. Looking the
// point up from the window first makes the click go to what lies on top, as a real one would.
Hit hitAt(QWidget *w, QPoint local)
{
    QWidget *window = w->window();
    const QPoint inWindow = w->mapTo(window, local);
    // childAt() skips hidden widgets and returns null where no child lies, including points
    // outside the window. The window itself is the target in that case.
    QWidget *top = window->childAt(inWindow);
    if (!top)
        top = window;
    return {top, top->mapFrom(window, inWindow)};
}

Hit hitAt(QWidget *w)
{
    return hitAt(w, w->rect().center());
}

// Empty when the click reaches the aimed widget or something inside it. Otherwise the event text
// names the widget that took the click, which explains a step that seems to have no effect.
QString landing(QWidget *aimed, const Hit &hit)
{
    if (hit.widget == aimed || aimed->isAncestorOf(hit.widget))
        return {};
    return QStringLiteral(" (landed on %1)").arg(widgetName(hit.widget));
}

void click(const Hit &hit)
{
    QTest::mouseClick(hit.widget, Qt::LeftButton, {}, hit.pos);
}

// All choices come from one generator, so a seed fixes the numbers drawn. Which events they become
// also depends on the window: drawKind() draws again when a kind does not fit the current state,
// so a change in the reader's behaviour can shift everything after it.
class Soak
{
public:
    Soak(quint32 seed, bool keepGoing)
        : m_seed(seed)
        , m_rng(seed)
        , m_keepGoing(keepGoing)
    {
    }

    // Runs the events; false when an invariant broke.
    bool run(int events);

    bool trace = false;
    int ran = 0;
    // The last step before the first violation. It stops moving once violations is above zero,
    // even if later steps are fine.
    int survived = 0;
    // Counts steps, not single findings: a step that breaks three rules adds one here and one to
    // each of three tallies.
    int violations = 0;
    // Each kind of violation: at how many steps, and where it was first seen.
    struct Tally
    {
        int count = 0;
        int firstStep = 0;
        QString firstEvent;
    };
    QMap<QString, Tally> tallies;
    // Keyed by the first word of the event text, which begin() cuts off. The wording of an event
    // therefore decides how it is grouped in the final report.
    QMap<QString, int> kinds;
    int linksOpened = 0;
    QStringList messages;
    // The step whose input raised the peak of resident memory the most, and by how much.
    long peakKb = 0;
    int peakStep = 0;
    long peakRiseKb = 0;
    QString peakEvent;

private:
    // A new kind needs a weight in drawKind() and a case in perform(), and one in applicable() if
    // it depends on the state of the window, because the default there is true.
    enum Kind { BarButton, MarginArrow, Link, ArrowKey, WheelBurst, TypePage, Resize, HeaderDoubleClick,
                ModeSwitch, Zoom, Find, Settings, Help };

    // Both ends are included, and low must not be above high.
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }
    // True for draws from 1 to percent out of 100: chance(20) holds for 1 to 20. 0 would never
    // hold and 100 always would.
    bool chance(int percent) { return uniform(1, 100) <= percent; }
    // The list must not be empty, since the range would then be 0 to -1. For links, applicable()
    // ensures this before link() is called.
    template<typename T>
    T pick(const QList<T> &items) { return items.at(uniform(0, int(items.size()) - 1)); }

    Kind drawKind();
    bool applicable(Kind kind) const;
    void perform(Kind kind);
    void begin(const QString &event);

    void barButton();
    void marginArrow();
    void link();
    void arrowKey();
    void wheelBurst();
    void typePage();
    void resize();
    void headerDoubleClick();
    void modeSwitch();
    void zoom();
    void find();
    void settings();
    void help();
    void clickAimed(const QString &what, QWidget *aimed);

    // Asks the widget each time and keeps no copy of the mode, so a switch that did not take place
    // cannot leave the driver with a wrong idea of it.
    bool docMode() const { return mainWindow()->documentView()->isVisible(); }
    QList<TransparentButton *> shownLinks() const;
    bool waitForTurnEnd();
    struct Violation
    {
        QString kind;
        QString detail;
    };
    QList<Violation> brokenInvariants() const;

    quint32 m_seed;
    std::mt19937 m_rng;
    bool m_keepGoing;
    // Counts from 1 during the run, and together with the seed it identifies an event in the
    // output.
    int m_step = 0;
    QString m_event;
};

bool Soak::run(int events)
{
    for (m_step = 1; m_step <= events; ++m_step) {
        // An earlier step may have closed the window, and everything below uses it without a
        // further check. With keep-going the loss was reported as a violation one step before, and
        // the run ends here.
        if (!mainWindow()) {
            std::printf("The main window is gone before step %d.\n", m_step);
            return false;
        }
        perform(drawKind());
        ran = m_step;
        QList<Violation> broken;
        // The order matters: first the turn has to finish, then the events it left queued are
        // delivered, and only then are the counters compared. Checked earlier, the text boxes and
        // links could still belong to the spread before.
        if (!waitForTurnEnd())
            broken.append({QStringLiteral("turn never ended"), QStringLiteral("the page turn never ended")});
        QCoreApplication::processEvents();
        broken << brokenInvariants();
        if (!broken.isEmpty()) {
            ++violations;
            QSet<QString> kindsHere;
            // Several links can break the same rule at once. Five links outside their page add one
            // to that tally, and only the first one's detail can be printed.
            for (const Violation &v : broken) {
                if (kindsHere.contains(v.kind))
                    continue;
                kindsHere.insert(v.kind);
                Tally &tally = tallies[v.kind];
                // A kind seen before is only counted, so a long run stays readable.
                if (tally.count++ == 0) {
                    tally.firstStep = m_step;
                    tally.firstEvent = m_event;
                    std::printf("VIOLATION at step %d (seed %u) after \"%s\": %s\n", m_step, m_seed,
                                qPrintable(m_event), qPrintable(v.detail));
                }
            }
            std::fflush(stdout);
            if (!m_keepGoing)
                return false;
        } else if (violations == 0) {
            survived = m_step;
        }
        // VmHWM is the kernel's own high-water mark, so a short peak in the middle of a step is
        // caught although memory was given back by now. It is read after each step, which ties a
        // rise to the event just performed.
        if (const long hwm = statusKb("VmHWM:"); hwm > peakKb) {
            const long rise = hwm - peakKb;
            peakKb = hwm;
            // From 50 MiB, that is 51200 kB, a rise is printed at once: a peak going from 300000
            // to 360000 kB rises by 60000 and gets a line.
            if (rise >= 50 * 1024)
                std::printf("  step %d raised the peak by %s to %s: \"%s\"\n", m_step, qPrintable(mib(rise)),
                            qPrintable(mib(hwm)), qPrintable(m_event));
            if (rise > peakRiseKb) {
                peakRiseKb = rise;
                peakStep = m_step;
                peakEvent = m_event;
            }
        }
        // A regular reading of the current resident size shows slow growth, which the peak alone
        // would not tell apart from one large step.
        if (m_step % 500 == 0) {
            std::printf("  after %5d events: resident %s\n", m_step, qPrintable(mib(statusKb("VmRSS:"))));
            std::fflush(stdout);
        }
    }
    return violations == 0;
}

// Picks a kind in proportion to its weight. The weights add up to 96, so a bar button comes up in
// 18 of 96 draws before unsuitable kinds are thrown away.
Soak::Kind Soak::drawKind()
{
    // Page movement dominates, as it does when someone reads; windows and settings are rarer.
    static const QList<QPair<Kind, int>> weights = {
        {BarButton, 18}, {MarginArrow, 8}, {Link, 8}, {ArrowKey, 12}, {WheelBurst, 8}, {TypePage, 10},
        {Resize, 7}, {HeaderDoubleClick, 3}, {ModeSwitch, 8}, {Zoom, 6}, {Find, 4}, {Settings, 2}, {Help, 2},
    };
    int total = 0;
    for (const auto &w : weights)
        total += w.second;
    for (;;) {
        int r = uniform(1, total);
        for (const auto &w : weights) {
            // Subtracts weights until the draw is used up. A draw of 20 leaves 2 after BarButton's
            // 18, then drops to -6 at MarginArrow's 8, so MarginArrow is chosen.
            if ((r -= w.second) <= 0) {
                if (applicable(w.first))
                    return w.first;
                // An unsuitable kind leads to a fresh draw and not to its neighbour, which would
                // otherwise come up too often. The outer loop ends because kinds such as BarButton
                // are suitable in either mode.
                break;
            }
        }
    }
}

// Keeps out events whose target is not on screen: margin arrows belong to the flip book, zoom and
// find to the document view, and a link click needs at least one visible link.
bool Soak::applicable(Kind kind) const
{
    switch (kind) {
    case MarginArrow: return !docMode();
    case Link: return !shownLinks().isEmpty();
    case Zoom:
    case Find: return docMode();
    default: return true;
    }
}

// Each event calls this once, after all its random choices and before its first input. The text
// then describes the whole event even if the input hangs or crashes.
void Soak::begin(const QString &event)
{
    m_event = event;
    setCrashContext(m_step, m_seed, event);
    // Printed before the input, so a run that hangs shows where.
    if (trace) {
        std::printf("step %d: %s\n", m_step, qPrintable(event));
        std::fflush(stdout);
    }
    // Takes the text up to the first space: "zoom idzoomin x3" is counted under "zoom".
    ++kinds[event.section(u' ', 0, 0)];
}

void Soak::perform(Kind kind)
{
    switch (kind) {
    case BarButton: barButton(); break;
    case MarginArrow: marginArrow(); break;
    case Link: link(); break;
    case ArrowKey: arrowKey(); break;
    case WheelBurst: wheelBurst(); break;
    case TypePage: typePage(); break;
    case Resize: resize(); break;
    case HeaderDoubleClick: headerDoubleClick(); break;
    case ModeSwitch: modeSwitch(); break;
    case Zoom: zoom(); break;
    case Find: find(); break;
    case Settings: settings(); break;
    case Help: help(); break;
    }
}

// The hit is worked out before begin() so that the text can say where the click will land. The
// same hit is then used for the click.
void Soak::clickAimed(const QString &what, QWidget *aimed)
{
    const Hit hit = hitAt(aimed);
    begin(what + u' ' + widgetName(aimed) + landing(aimed, hit));
    click(hit);
}

void Soak::barButton()
{
    MainWindow *m = mainWindow();
    // The two modes have separate button sets, and only the set of the current mode is offered.
    const QList<QWidget *> buttons = docMode()
            ? QList<QWidget *>{control<TransparentButton>("ifirst"), control<TransparentButton>("iprevious"), control<TransparentButton>("idnext"), control<TransparentButton>("idlast")}
            : QList<QWidget *>{control<TransparentButton>("first"), control<TransparentButton>("prior"), control<TransparentButton>("next"), control<TransparentButton>("last")};
    clickAimed(QStringLiteral("bar"), pick(buttons));
}

void Soak::marginArrow()
{
    clickAimed(QStringLiteral("margin"), chance(50) ? static_cast<QWidget *>(control<TransparentButton>("iprev")) : control<TransparentButton>("inext"));
}

QList<TransparentButton *> Soak::shownLinks() const
{
    QList<TransparentButton *> shown;
    for (const auto *pool : {&mainWindow()->flipBook()->links()->pool(tonquil::LinkLayer::Side::Left), &mainWindow()->flipBook()->links()->pool(tonquil::LinkLayer::Side::Right)}) {
        for (TransparentButton *b : *pool) {
            // isVisible() is also false when a parent is hidden, so a link counts only while it is
            // really shown.
            if (b && b->isVisible())
                shown.append(b);
        }
    }
    return shown;
}

void Soak::link()
{
    // Relies on applicable() having seen a visible link just before. No events are processed in
    // between, so the list cannot have become empty.
    TransparentButton *button = pick(shownLinks());
    const Hit hit = hitAt(button);
    // A tag of 2 or more is reported as a page, so a tag of 5 reads "page 5". For smaller tags the
    // hint text is used.
    const QString target = button->tag >= 2 ? QStringLiteral("page %1").arg(button->tag) : button->hint();
    begin(QStringLiteral("link to %1%2").arg(target, landing(button, hit)));
    click(hit);
}

void Soak::arrowKey()
{
    static const QList<QPair<Qt::Key, QString>> keys = {
        {Qt::Key_Left, QStringLiteral("Left")}, {Qt::Key_Right, QStringLiteral("Right")},
        {Qt::Key_Up, QStringLiteral("Up")}, {Qt::Key_Down, QStringLiteral("Down")}};
    const auto key = pick(keys);
    // Sends the key where a keyboard would, to the focused widget. After typing or searching this
    // may be a text field, in which case the arrow moves a cursor there.
    QWidget *to = QApplication::focusWidget() ? QApplication::focusWidget() : mainWindow();
    begin(QStringLiteral("key %1 to %2").arg(key.second, widgetName(to)));
    QTest::keyClick(to, key.first);
}

void Soak::wheelBurst()
{
    QWidget *target = docMode() ? mainWindow()->documentView()->view()->viewport()
                                : (chance(50) ? static_cast<QWidget *>(mainWindow()->flipBook()->leftSurface()) : mainWindow()->flipBook()->rightSurface());
    const int count = uniform(1, 8);
    const int direction = chance(50) ? 1 : -1;
    // Each notch is drawn first, so the burst reads the same in the report as it runs.
    QList<int> deltas;
    // One direction is drawn for the burst, and about 15 in 100 notches go against it. With
    // direction -1 and a factor of 2, a regular notch is -240 and a reversed one 240.
    for (int i = 0; i < count; ++i)
        deltas << (chance(85) ? direction : -direction) * 120 * uniform(1, 2);
    QStringList shown;
    for (int d : deltas)
        shown << QString::number(d);
    begin(QStringLiteral("wheel on %1: %2").arg(widgetName(target), shown.join(u' ')));
    for (int d : deltas) {
        const QPointF at(target->width() / 2.0, target->height() / 3.0);
        // Sent back to back, so later notches arrive while the first turn runs.
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, d), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
        // The event is handled before sendEvent() returns. If that took the window down, target is
        // gone as well and the rest of the burst must not be sent.
        if (!mainWindow())
            return;
    }
}

void Soak::typePage()
{
    PageBox *box = docMode() ? mainWindow()->bottomBar()->documentBar()->pageBox() : mainWindow()->bottomBar()->flipBar()->pageBox();
    // lastPage() is an index counted from 0. With a value of 9 there are ten pages, and the first
    // case types 0 to 12, which covers zero, the valid numbers and two past the end.
    const int last = mainWindow()->flipBook()->lastPage();
    QString text;
    switch (uniform(0, 5)) {
    case 0:
    case 1: text = QString::number(uniform(0, last + 3)); break;
    // Leading zeros, such as "007", test that the number is read and not the text compared.
    case 2: text = QStringLiteral("00") + QString::number(uniform(0, last)); break;
    // 2147483648 is one more than a signed 32-bit integer can hold, and the longer number is far
    // beyond it. The other two lie below the first page number.
    case 3: text = pick(QStringList{QStringLiteral("999999999999"), QStringLiteral("2147483648"),
                                    QStringLiteral("-3"), QStringLiteral("0")}); break;
    case 4: text = pick(QStringList{QStringLiteral("abc"), QStringLiteral("1a2"), QStringLiteral(" 7"),
                                    QStringLiteral("+4")}); break;
    default: break; // nothing typed at all
    }
    const bool enter = chance(75);
    const Hit hit = hitAt(box);
    begin(QStringLiteral("type \"%1\" + %2 in %3%4")
                  .arg(text, enter ? QStringLiteral("Enter") : QStringLiteral("Escape"), widgetName(box),
                       landing(box, hit)));
    // The click goes to whatever covers the box, but the keys below go to the box directly. Text
    // is therefore entered even when the click landed elsewhere, and the event text tells the two
    // cases apart.
    click(hit);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, enter ? Qt::Key_Return : Qt::Key_Escape);
}

void Soak::resize()
{
    // Now and then below the window's minimum, which the window must hold.
    const bool tiny = chance(20);
    // The two ranges meet at 660 by 420 without overlapping: a tiny size is below that in both
    // directions, any other size is at or above it in both.
    const QSize size = tiny ? QSize(uniform(60, 659), uniform(40, 419)) : QSize(uniform(660, 2000), uniform(420, 1300));
    begin(QStringLiteral("resize to %1x%2").arg(size.width()).arg(size.height()));
    mainWindow()->resize(size);
}

void Soak::headerDoubleClick()
{
    HeaderBar *header = mainWindow()->header();
    // A spot of the strip itself, not of the logo, the buttons or the language box.
    QPoint spot(header->width() / 2, 20);
    // Random spots are tried until one has no child widget under it. After 50 misses, as in a very
    // narrow header, the middle of the strip is used whatever lies there. The max() keeps the
    // range valid at zero width.
    for (int tries = 0; tries < 50; ++tries) {
        const QPoint p(uniform(0, std::max(0, header->width() - 1)), uniform(2, 38));
        if (!header->childAt(p)) {
            spot = p;
            break;
        }
    }
    const Hit hit = hitAt(header, spot);
    begin(QStringLiteral("double-click header at %1,%2%3").arg(spot.x()).arg(spot.y()).arg(landing(header, hit)));
    QTest::mouseDClick(hit.widget, Qt::LeftButton, {}, hit.pos);
}

void Soak::modeSwitch()
{
    MainWindow *m = mainWindow();
    // This switch is offered in both modes, the others only in the mode they belong to.
    QList<QWidget *> switches{control<BitmapButton>("flip")};
    if (docMode())
        switches << control<TransparentButton>("iflip");
    else
        switches << control<TransparentButton>("doc") << control<TransparentButton>("zhor");
    clickAimed(QStringLiteral("mode"), pick(switches));
}

void Soak::zoom()
{
    QWidget *button = chance(50) ? static_cast<QWidget *>(control<TransparentButton>("idzoomin")) : control<TransparentButton>("idzoomout");
    const int times = uniform(1, 4);
    // Looked up once, so all clicks of the burst go to the same place even if the layout moves
    // between them.
    const Hit hit = hitAt(button);
    begin(QStringLiteral("zoom %1 x%2%3").arg(widgetName(button)).arg(times).arg(landing(button, hit)));
    for (int i = 0; i < times; ++i)
        click(hit);
}

void Soak::find()
{
    static const QStringList words{QStringLiteral("tempo"), QStringLiteral("beat"), QStringLiteral("chapter"),
                                   QStringLiteral("mezcla"), QStringLiteral("the"), QStringLiteral("zzqxj")};
    const QString word = pick(words);
    // With 0 the word is typed but never submitted. Higher values press Enter again with the same
    // word in the field.
    const int returns = uniform(0, 3);
    const bool escape = chance(40);
    const Hit hit = hitAt(control<TransparentButton>("findtext"));
    begin(QStringLiteral("find \"%1\" + Enter x%2%3%4")
                  .arg(word).arg(returns).arg(escape ? QStringLiteral(" + Escape") : QString())
                  .arg(landing(control<TransparentButton>("findtext"), hit)));
    click(hit);
    // Fetched after the click, and the keys are sent to it directly, so typing does not depend on
    // the click having moved the focus.
    QLineEdit *field = mainWindow()->documentView()->findText();
    QTest::keyClicks(field, word);
    for (int i = 0; i < returns; ++i)
        QTest::keyClick(field, Qt::Key_Return);
    if (escape)
        QTest::keyClick(field, Qt::Key_Escape);
}

void Soak::settings()
{
    // The window is modal: what happens inside it is decided now and done from a timer.
    const bool changeLanguage = chance(80);
    const bool save = chance(50);
    begin(QStringLiteral("settings %1, then %2")
                  .arg(changeLanguage ? QStringLiteral("switching the language") : QStringLiteral("unchanged"),
                       save ? QStringLiteral("Save") : QStringLiteral("closed")));
    bool seen = false;
    QTimer poll;
    poll.setInterval(5);
    // Runs inside the modal window's own event loop, while the click below has not yet returned.
    // It captures locals by reference, which holds because the timer is itself a local of this
    // function.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!settingsWindow() || !settingsWindow()->isVisible())
            return;
        // Stopped before anything else: the clicks below may run an event loop of their own, and
        // another tick would then act on the window a second time.
        poll.stop();
        seen = true;
        if (changeLanguage) {
            // Switches between the two entries: index 0 becomes 1, and 1 becomes 0.
            const int other = 1 - settingsWindow()->languageList->currentIndex();
            settingsWindow()->languageList->setCurrentIndex(other);
            // Setting the index from code does not emit activated(), which Qt reserves for a
            // choice made by the user. It is emitted by hand so that the handlers of a real choice
            // run.
            Q_EMIT settingsWindow()->languageList->activated(other);
        }
        if (save)
            QTest::mouseClick(settingsWindow()->saveButton, Qt::LeftButton);
        else
            settingsWindow()->close();
    });
    poll.start();
    click(hitAt(control<BitmapButton>("bconfig")));
    // Needed when the window never appeared. The timer would otherwise still be running after the
    // click has returned.
    poll.stop();
    if (!seen)
        std::printf("note at step %d: the settings window did not open\n", m_step);
}

void Soak::help()
{
    // 0 to 2 index the list of choices below, and 3 presses nothing. The event text counts from 1,
    // so index 0 is reported as "button 1".
    const int button = uniform(0, 3); // a document, the manual, the videos, or none
    const int close = uniform(0, 3);
    static const QStringList closings{QStringLiteral("its close button"), QStringLiteral("the OK message"),
                                      QStringLiteral("the Cancel message"), QStringLiteral("Escape")};
    begin(QStringLiteral("help window, pressing %1, closed by %2")
                  .arg(button == 3 ? QStringLiteral("nothing") : QStringLiteral("button %1").arg(button + 1),
                       closings.at(close)));
    bool seen = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        HelpWindow *form = nullptr;
        // The form is found by type among the top-level windows and must be visible, so the timer
        // keeps polling until it is really shown.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *f = qobject_cast<HelpWindow *>(w); f && f->isVisible())
                form = f;
        }
        if (!form)
            return;
        poll.stop();
        seen = true;
        const QList<TransparentButton *> choices{form->quickStartButton, form->manualButton,
                                                 form->videoChannelButton};
        // The choice is pressed before the window is closed, so one event covers both opening
        // something from the form and one of its four ways out.
        if (button < 3)
            QTest::mouseClick(choices.at(button), Qt::LeftButton);
        switch (close) {
        case 0: QTest::mouseClick(form->closeButton, Qt::LeftButton); break;
        case 1: HelpWindow::postCloseOk(form); break;
        case 2: HelpWindow::postCloseCancel(form); break;
        default: QTest::keyClick(form, Qt::Key_Escape); break;
        }
    });
    poll.start();
    click(hitAt(control<BitmapButton>("joyButton8")));
    poll.stop();
    if (!seen)
        std::printf("note at step %d: the help window did not open\n", m_step);
}

// Returns true as well when the window has gone, and leaves reporting that to brokenInvariants().
// The window is looked up on every pass because the events processed while waiting can close it.
bool Soak::waitForTurnEnd()
{
    QElapsedTimer clock;
    clock.start();
    // A generous bound: a turn on a loaded machine takes a second or two, never a minute.
    while (mainWindow() && !mainWindow()->flipBook()->picturesSettled()) {
        if (clock.elapsed() > 60000)
            return false;
        // qWait() processes events while it waits. A plain sleep would stop the very timers the
        // page turn needs to finish.
        QTest::qWait(5);
    }
    return true;
}

// Compares what the widgets show with what the model says and changes nothing. It expects a
// finished turn, and collects all findings instead of stopping at the first.
QList<Soak::Violation> Soak::brokenInvariants() const
{
    QList<Violation> broken;
    MainWindow *m = mainWindow();
    if (!m)
        return {{QStringLiteral("window gone"), QStringLiteral("the main window is gone")}};
    const int last = m->flipBook()->lastPage();
    if (m->flipBook()->pagesShown()) {
        // The expected text is computed from the spread and the last page, then compared with the
        // box. This also catches typed text that was left standing after Enter or Escape.
        const QString counter = tonquil::flipCounterText(m->flipBook()->currentSpread(), last);
        if (m->bottomBar()->flipBar()->pageBox()->text() != counter)
            broken.append({QStringLiteral("Edit1 counter"), QStringLiteral("Edit1 shows \"%1\", the spread %2 of lastIndex %3 wants \"%4\"")
                              .arg(m->bottomBar()->flipBar()->pageBox()->text()).arg(m->flipBook()->currentSpread()).arg(last).arg(counter)});
        // A spread is named by its even page. With a last index of 9 the accepted values are 0, 2,
        // 4, 6 and 8.
        if (m->flipBook()->currentSpread() % 2 != 0 || m->flipBook()->currentSpread() < 0 || m->flipBook()->currentSpread() > last)
            broken.append({QStringLiteral("Fcurpage"),
                           QStringLiteral("Fcurpage %1 is odd or outside [0, %2]").arg(m->flipBook()->currentSpread()).arg(last)});
        // This rectangle starts at 0,0, while the links and page surfaces give their geometry
        // relative to their parent. The comparisons hold as long as both are placed directly in
        // the page area.
        const QRect area = m->flipBook()->pageArea()->rect();
        for (const auto &[pool, surface] : {std::pair{&m->flipBook()->links()->pool(tonquil::LinkLayer::Side::Left), static_cast<QWidget *>(m->flipBook()->leftSurface())},
                                            std::pair{&m->flipBook()->links()->pool(tonquil::LinkLayer::Side::Right), static_cast<QWidget *>(m->flipBook()->rightSurface())}}) {
            for (TransparentButton *b : *pool) {
                if (!b->isVisible())
                    continue;
                // A link outside the whole area is reported only as that. The narrower check
                // against its own page is made for links that passed this one.
                if (!area.contains(b->geometry()))
                    broken.append({QStringLiteral("link outside the page area"),
                                   QStringLiteral("link \"%1\" at %2,%3 %4x%5 leaves the page area %6x%7")
                                      .arg(b->hint()).arg(b->x()).arg(b->y()).arg(b->width()).arg(b->height())
                                      .arg(area.width()).arg(area.height())});
                else if (!surface->geometry().contains(b->geometry()))
                    broken.append({QStringLiteral("link outside its page"),
                                   QStringLiteral("link \"%1\" at %2,%3 %4x%5 leaves its page %6 at %7,%8 %9x%10")
                                      .arg(b->hint()).arg(b->x()).arg(b->y()).arg(b->width()).arg(b->height())
                                      .arg(widgetName(surface)).arg(surface->x()).arg(surface->y())
                                      .arg(surface->width()).arg(surface->height())});
            }
        }
    } else {
        const int page = m->document()->currentPageIndex();
        const QString counter = tonquil::docCounterText(page, last);
        if (m->bottomBar()->documentBar()->pageBox()->text() != counter)
            broken.append({QStringLiteral("Edit2 counter"), QStringLiteral("Edit2 shows \"%1\", page %2 of lastIndex %3 wants \"%4\"")
                              .arg(m->bottomBar()->documentBar()->pageBox()->text()).arg(page).arg(last).arg(counter)});
        // A link of the flip book left on top would take clicks meant for the document view.
        for (TransparentButton *b : shownLinks()) {
            // A link that is visible but covered does no harm, so only one that is topmost at its
            // own centre is reported.
            QWidget *top = m->flipBook()->pageArea()->childAt(b->geometry().center());
            if (top == b)
                broken.append({QStringLiteral("link over the document view"),
                               QStringLiteral("link \"%1\" at %2,%3 lies over the document view")
                                       .arg(b->hint()).arg(b->x()).arg(b->y())});
        }
    }
    return broken;
}

} // namespace

int main(int argc, char **argv)
{
    // Read before QApplication, which takes -display for itself.
    bool onScreen = false;
    for (int i = 1; i < argc; ++i)
        onScreen = onScreen || std::strcmp(argv[i], "--on-screen") == 0;
    // A platform chosen through the environment wins over the offscreen default. The variable has
    // to be set before QApplication is created, which reads it to load the platform plugin.
    if (!onScreen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testsupport::isolateUserFolders();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Norvane"));
    QCoreApplication::setApplicationName(QStringLiteral("NorvaneTonquil"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Sends random input to the reader and checks it after each step."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("events"), QStringLiteral("Number of events (default 10000)."));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Random seed."), QStringLiteral("n"));
    const QCommandLineOption dbOption(QStringLiteral("db"), QStringLiteral("Book database (default: the demo's)."),
                                      QStringLiteral("file"), QStringLiteral(TONQUIL_DEMO_DIR "/datadb.db"));
    const QCommandLineOption keepGoingOption(QStringLiteral("keep-going"),
                                             QStringLiteral("Go on after a violation."));
    const QCommandLineOption traceOption(QStringLiteral("trace"), QStringLiteral("Print every event."));
    const QCommandLineOption onScreenOption(QStringLiteral("on-screen"),
                                           QStringLiteral("Use the platform's display instead of offscreen."));
    parser.addOptions({seedOption, dbOption, keepGoingOption, traceOption, onScreenOption});
    // Ends the process itself for --help and for unknown options, so the code below sees only
    // valid ones.
    parser.process(app);

    const int events = parser.positionalArguments().isEmpty() ? 10000 : parser.positionalArguments().first().toInt();
    // A random seed is drawn when none is given. It is printed at the start and the end, so the
    // same draws can be repeated with --seed.
    const quint32 seed = parser.isSet(seedOption) ? parser.value(seedOption).toUInt()
                                                  : quint32(std::random_device{}());
    const QString database = parser.value(dbOption);
    if (!QFileInfo(database).isFile()) {
        std::fprintf(stderr, "No book database at %s\n", qPrintable(database));
        // Status 2 means the run could not begin, as opposed to 1 for a broken invariant.
        return 2;
    }

    // A copy of the install folder, so the run writes its settings nowhere that lasts.
    QTemporaryDir installDir;
    const QString bookFolder = testsupport::makeInstallFolder(installDir.path());
    // The picture and sound files are taken from the folder of the chosen database. The database
    // itself is copied under a fixed name, whatever it was called.
    const QString source = QFileInfo(database).absolutePath() + u'/';
    QFile::copy(database, bookFolder + QStringLiteral("datadb.db"));
    for (const char *name : {"derecha4.bmp", "izquierda4.bmp", "flipsound.mp3"})
        QFile::copy(source + QString::fromLatin1(name), bookFolder + QString::fromLatin1(name));

    // Closing the last window must not make the application quit, which would also end the event
    // loops the driver uses for waiting. A missing window is noticed by run() itself.
    QApplication::setQuitOnLastWindowClosed(false);
    MainWindow::splashPauseMs = 0;
    // Declared before the reader and the handlers below, which hold a reference to it. It outlives
    // the reader, so messages raised during shutdown still have a place to go.
    Soak soak(seed, parser.isSet(keepGoingOption));
    soak.trace = parser.isSet(traceOption);
    // Answers at once, without showing a box, so nothing blocks the run. No is tried before
    // Cancel: a box with Yes, No and Cancel gets No, one with OK and Cancel gets Cancel, and one
    // with OK alone gets OK.
    tonquil::setMessageHandler([&soak](const tonquil::MessageRequest &request) {
        soak.messages.append(request.text);
        // Questions are declined, so no download or program starts.
        if (request.buttons & QMessageBox::No)
            return QMessageBox::No;
        if (request.buttons & QMessageBox::Cancel)
            return QMessageBox::Cancel;
        return QMessageBox::Ok;
    });
    // Only counts the request. The URL is dropped and nothing is started outside the process.
    tonquil::setExternalOpener([&soak](const QUrl &) { ++soak.linksOpened; });
    g_previousHandler = qInstallMessageHandler(countingHandler);
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE})
        std::signal(signal, reportCrash);

    std::printf("soak: %d events, seed %u, platform %s, scale %s, book database %s\n", events, seed,
                qPrintable(QGuiApplication::platformName()),
                qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR") ? "1" : qgetenv("QT_SCALE_FACTOR").constData(),
                qPrintable(database));
    QElapsedTimer clock;
    clock.start();
    auto reader = std::make_unique<tonquil::Reader>();
    if (!reader->start() || !mainWindow()) {
        // The message boxes were answered without being seen, so their texts are printed here as
        // the likely reason for the failed start.
        std::printf("The reader did not start; messages: %s\n", qPrintable(soak.messages.join(QStringLiteral(" | "))));
        return 2;
    }
    QCoreApplication::processEvents();
    const long startKb = statusKb("VmRSS:");
    // Sets the baseline after startup. Without it the whole memory of the loaded reader would
    // count as a rise caused by step 1.
    soak.peakKb = statusKb("VmHWM:");
    std::printf("  at the start: resident %s, %d pages, window %dx%d\n", qPrintable(mib(startKb)),
                mainWindow()->flipBook()->lastPage() + 1, mainWindow()->width(), mainWindow()->height());
    std::fflush(stdout);

    const bool clean = soak.run(events);
    const double seconds = clock.elapsed() / 1000.0;
    // Read while the reader still exists, so it compares with the figure taken at the start.
    const long endKb = statusKb("VmRSS:");
    // Taken down before the report is printed. A crash in here is still caught by the handler and
    // carries the context of the last event.
    reader.reset();

    // With keep-going and a first violation at step 41 of 100, this reports 100 run and 40
    // survived.
    std::printf("soak %s: %d of %d events run, %d survived before any violation, %d step(s) with violations, "
                "seed %u, %.1f s\n",
                clean ? "passed" : "FAILED", soak.ran, events, soak.survived, soak.violations, seed, seconds);
    std::printf("  resident: start %s, end %s, peak %s; the biggest rise, %s, at step %d after \"%s\"\n",
                qPrintable(mib(startKb)), qPrintable(mib(endKb)), qPrintable(mib(statusKb("VmHWM:"))),
                qPrintable(mib(soak.peakRiseKb)), soak.peakStep, qPrintable(soak.peakEvent));
    for (auto it = soak.tallies.cbegin(); it != soak.tallies.cend(); ++it)
        std::printf("  violation \"%s\": %d time(s), first at step %d after \"%s\"\n", qPrintable(it.key()),
                    it->count, it->firstStep, qPrintable(it->firstEvent));
    QStringList mix;
    for (auto it = soak.kinds.cbegin(); it != soak.kinds.cend(); ++it)
        mix << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    std::printf("  events: %s\n", qPrintable(mix.join(QStringLiteral(", "))));
    // The set removes repeated texts, so the two figures tell many boxes with one message from
    // many different messages.
    std::printf("  links and documents opened: %d; message boxes answered: %lld (%lld distinct)\n", soak.linksOpened,
                qlonglong(soak.messages.size()), qlonglong(QSet<QString>(soak.messages.cbegin(), soak.messages.cend()).size()));
    for (const QString &text : QSet<QString>(soak.messages.cbegin(), soak.messages.cend()))
        std::printf("    message: %s\n", qPrintable(QString(text).replace(u'\n', u' ')));
    std::printf("  Qt warnings: %lld kinds\n", qlonglong(g_qtMessages.size()));
    // Only invariants decide the status. Qt warnings and settings or help windows that did not
    // open are printed but do not fail the run.
    return clean ? 0 : 1;
}
