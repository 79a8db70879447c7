// Measures what a reader of the flip book feels, on the demo book and on any PDFs given: the
// start to the first spread on a real window, the wait from a key to the first frame of a turn,
// far jumps against the bare engine, one paint of a page surface, the longest stall of the
// interface while pages turn back to back, and resident memory. It reports; it asserts nothing.
//
//   bench_flipbook [--json] [--width W] [--screen-only] [book.pdf ...]
//
// With --json each book gives one JSON object on a line of its own; figures that could not be
// measured are -1. Each book is measured in a fresh process. The start is that of the real
// program on an X display (an Xvfb of the bench's own when DISPLAY is unset); the rest runs in
// this program's window, W pixels wide (1920 unless given) at the shape of a 1920 × 1080 screen.
//
// The real program is also measured as its user meets it: on an Xvfb of each screen size with
// a window manager, its page-turn sound in place, input sent to the X server through XTest and
// timed to the first damage the server reports in the window's page area (its "screen" figures):
// for the start, that damage; for the trials after it, the first damage after which the page
// area's pixels differ from what it showed before the input.
// --screen-only gives those alone.
#include "base/messagebox.h"
#include "app/startup.h"
#include "book/database.h"
#include "flipbook/flipbookview.h"
#include "flipbook/pageturn.h"
#include "flipbook/spreadmodel.h"
#include "pdf/pdfdocument.h"
#include "mainwindow/bottombar.h"
#include "mainwindow/buttonbar.h"
#include "mainwindow/mainwindow.h"
#include "controls/transparentbutton.h"
#include "mainwindow/headerlayout.h"
#include "screenprobe.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPdfDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextStream>
#include <QThread>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

using namespace tonquil;

namespace {

constexpr int startRuns = 5;
constexpr int startTimeoutMs = 20000;
constexpr int turnStartTimeoutMs = 5000;
constexpr int turnEndTimeoutMs = 20000;
// Long enough for the pages ahead to be rendered before the next key.
constexpr int idleBetweenTurnsMs = 150;
constexpr int neighbourTurns = 24;
constexpr int farJumps = 7;
constexpr int spreadsBackToBack = 60;
constexpr int heartbeatMs = 5;
constexpr int defaultWidth = 1920;

// The real window, watched from outside.
const QList<QSize> screenSizes{{1920, 1080}, {3840, 2160}};
constexpr int screenStartQuietMs = 1500;
constexpr int screenNeighbourTurns = 40;
constexpr int screenDocumentVisits = 5;
// A trial's input waits for this long without damage, and at least this long after the last
// trial: time for the pages ahead to be rendered.
constexpr int screenSettleMs = 150;
constexpr int screenLookAheadMs = 300;
// A turn or a jump has ended once its page area has stayed this long without damage.
constexpr int screenTrialQuietMs = 400;
constexpr int screenTrialTimeoutMs = 10000;

// The height of a window as wide as `width` on a screen of 1920 × 1080's shape.
int windowHeight(int width)
{
    return qRound(width * 1080.0 / 1920.0);
}

struct Options
{
    bool json = false;
    bool screenOnly = false;
    int width = defaultWidth;
    QString screenFile; // the parent's screen figures, for the child to report beside its own
    QStringList pdfs;
    QString measured;    // the book this process measures in its window; empty in the parent
    double startMs = -1; // measured by the parent, reported by the child
    QString error;
};

Options readOptions(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const auto value = [&]() { return i + 1 < argc ? QString::fromLocal8Bit(argv[++i]) : QString(); };
        if (arg == QLatin1String("--json")) {
            options.json = true;
        } else if (arg == QLatin1String("--width")) {
            bool ok = false;
            options.width = value().toInt(&ok);
            if (!ok || options.width < 640 || options.width > 16384)
                options.error = QStringLiteral("--width wants a window width from 640 to 16384 pixels");
        } else if (arg == QLatin1String("--screen-only")) {
            options.screenOnly = true;
        } else if (arg == QLatin1String("--screen")) {
            options.screenFile = value();
        } else if (arg == QLatin1String("--measure")) {
            options.measured = value();
        } else if (arg == QLatin1String("--start-ms")) {
            options.startMs = value().toDouble();
        } else if (arg.startsWith(QLatin1String("--"))) {
            options.error = QStringLiteral("unknown option %1").arg(arg);
        } else {
            options.pdfs << arg;
        }
    }
    return options;
}

// -1 for a figure with no samples, so a missing measurement never reads as a fast one.
double median(QList<double> v)
{
    if (v.isEmpty())
        return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The nearest-rank percentile.
double percentile(QList<double> v, double fraction)
{
    if (v.isEmpty())
        return -1;
    std::sort(v.begin(), v.end());
    const qsizetype rank = qsizetype(std::ceil(fraction * v.size()));
    return v[std::clamp<qsizetype>(rank - 1, 0, v.size() - 1)];
}

double milliseconds(qint64 ns)
{
    return ns / 1e6;
}

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024.0;
    }
    return -1;
}

// The turn's length as PageTurn states it, where it does; else 30 steps of 10 ms each way.
template<typename Turn>
double nominalTurnMs(const Turn *turn)
{
    if constexpr (requires { turn->nominalDuration(); }) {
        const auto nominal = turn->nominalDuration();
        if constexpr (std::is_arithmetic_v<std::remove_cvref_t<decltype(nominal)>>)
            return double(nominal);
        else
            return std::chrono::duration<double, std::milli>(nominal).count();
    } else if constexpr (requires { Turn::nominalDurationMs; }) {
        return double(Turn::nominalDurationMs);
    } else {
        return 2 * 30 * 10;
    }
}

struct Figures
{
    QString book;
    int pages = 0;
    double pdfMiB = 0;
    double startMs = -1;
    double rawSpreadMs = -1;
    double neighbourFirstFrameMs = -1;
    double neighbourFirstFrameP95Ms = -1;
    double farJumpFirstFrameMs = -1;
    double turnDurationMs = -1;
    double turnNominalMs = -1;
    double framePaintMs = -1;
    double handPaintMs = -1; // a page surface painted while the hand holds the leaf
    double handPaintP95Ms = -1;
    double maxStallMs = -1;
    double rssStartMiB = -1;
    double rssAfterSpreadsMiB = -1;
    double rssInDocumentMiB = -1;    // a second into document mode
    double rssAfterDocumentMiB = -1; // back in the flip book after the visit
    // The real program on the real window, measured by the parent, one object per screen size.
    QJsonObject screen;
    QString loadAtStart;
    // For the readable report only.
    QSize window;
    int farJumpCount = 0;
    int neighbourTurnCount = 0;
    int paintCount = 0;
    int handPaintCount = 0;
};

QJsonObject toJson(const Figures &f)
{
    const auto ms = [](double v) { return v < 0 ? -1.0 : std::round(v * 1000) / 1000; };
    const auto mib = [](double v) { return v < 0 ? -1.0 : std::round(v * 10) / 10; };
    return QJsonObject{
            {QStringLiteral("book"), f.book},
            {QStringLiteral("pages"), f.pages},
            {QStringLiteral("pdf_mib"), std::round(f.pdfMiB * 100) / 100},
            {QStringLiteral("start_ms"), ms(f.startMs)},
            {QStringLiteral("raw_spread_ms"), ms(f.rawSpreadMs)},
            {QStringLiteral("neighbour_turn_first_frame_ms"), ms(f.neighbourFirstFrameMs)},
            {QStringLiteral("neighbour_turn_first_frame_p95_ms"), ms(f.neighbourFirstFrameP95Ms)},
            {QStringLiteral("far_jump_first_frame_ms"), ms(f.farJumpFirstFrameMs)},
            {QStringLiteral("turn_duration_ms"), ms(f.turnDurationMs)},
            {QStringLiteral("turn_nominal_ms"), ms(f.turnNominalMs)},
            {QStringLiteral("frame_paint_ms"), ms(f.framePaintMs)},
            {QStringLiteral("hand_frame_paint_ms"), ms(f.handPaintMs)},
            {QStringLiteral("hand_frame_paint_p95_ms"), ms(f.handPaintP95Ms)},
            {QStringLiteral("max_stall_ms"), ms(f.maxStallMs)},
            {QStringLiteral("rss_start_mib"), mib(f.rssStartMiB)},
            {QStringLiteral("rss_after_spreads_mib"), mib(f.rssAfterSpreadsMiB)},
            {QStringLiteral("rss_after_document_mib"), mib(f.rssAfterDocumentMiB)},
            {QStringLiteral("load_at_start"), f.loadAtStart},
            {QStringLiteral("screen"), f.screen},
    };
}

// The screen figures of one book, a paragraph per screen size.
void printScreenFigures(const QJsonObject &screen, QTextStream &out)
{
    const auto ms = [](const QJsonValue &v) {
        return v.toDouble(-1) < 0 ? QStringLiteral("not measured") : QStringLiteral("%1 ms").arg(v.toDouble(), 0, 'f', 1);
    };
    const auto spread = [&](const QJsonValue &v) {
        const QJsonObject o = v.toObject();
        return QStringLiteral("median %1, 95th percentile %2 (n %3)")
                .arg(ms(o.value(QStringLiteral("median"))), ms(o.value(QStringLiteral("p95"))))
                .arg(o.value(QStringLiteral("n")).toInt());
    };
    const auto mib = [](const QJsonValue &v) {
        return v.toDouble(-1) < 0 ? QStringLiteral("not measured") : QStringLiteral("%1 MiB").arg(v.toDouble(), 0, 'f', 1);
    };
    for (auto it = screen.begin(); it != screen.end(); ++it) {
        const QJsonObject o = it.value().toObject();
        out << QStringLiteral("  real window on a %1 screen (window %2, page area %3), input sent to the first change of the page area:\n")
                       .arg(it.key(), o.value(QStringLiteral("window")).toString(), o.value(QStringLiteral("page_area")).toString());
        out << "    start, launch to the first page-area damage:         " << ms(o.value(QStringLiteral("start_ms")))
            << ", to the pages as they settle " << ms(o.value(QStringLiteral("start_settled_ms")))
            << QStringLiteral(" (median of %1)\n").arg(o.value(QStringLiteral("start_runs")).toInt());
        out << "    arrow key to the first change of the turn:           " << spread(o.value(QStringLiteral("turn_first_damage_ms"))) << "\n";
        out << "    the turn's length, first to last page-area damage:   " << spread(o.value(QStringLiteral("turn_length_ms"))) << "\n";
        out << "    far jump, Enter in the page box to the first change: " << spread(o.value(QStringLiteral("far_jump_ms"))) << "\n";
        out << "      the bare engine on the page each shows first:      " << spread(o.value(QStringLiteral("far_jump_bare_render_ms"))) << "\n";
        out << "      the jump beyond that render, jump by jump:         " << spread(o.value(QStringLiteral("far_jump_beyond_render_ms"))) << "\n";
        out << "    document mode, its button to the first change:       " << spread(o.value(QStringLiteral("document_open_ms"))) << "\n";
        out << "    back to the flip book, its button to the first change: " << spread(o.value(QStringLiteral("document_close_ms"))) << "\n";
        out << "    resident memory: " << mib(o.value(QStringLiteral("rss_mib_flipbook"))) << " after the turns, "
            << mib(o.value(QStringLiteral("rss_mib_document"))) << " in document mode, "
            << mib(o.value(QStringLiteral("rss_mib_after_document"))) << " back in the flip book\n";
    }
}

void printReadable(const Figures &f, QTextStream &out)
{
    const auto ms = [](double v) {
        return v < 0 ? QStringLiteral("not measured") : QStringLiteral("%1 ms").arg(v, 0, 'f', 2);
    };
    const auto mib = [](double v) {
        return v < 0 ? QStringLiteral("not measured") : QStringLiteral("%1 MiB").arg(v, 0, 'f', 1);
    };
    out << QStringLiteral("%1 (%2 pages, %3 MiB), window %4 × %5\n")
                   .arg(f.book).arg(f.pages).arg(f.pdfMiB, 0, 'f', 2).arg(f.window.width()).arg(f.window.height());
    out << "  process start to the first spread painted, real window: " << ms(f.startMs)
        << QStringLiteral(" (median of %1 starts)\n").arg(startRuns);
    out << "  key to the first frame of a neighbour turn:            median " << ms(f.neighbourFirstFrameMs)
        << ", 95th percentile " << ms(f.neighbourFirstFrameP95Ms) << QStringLiteral(" (%1 turns)\n").arg(f.neighbourTurnCount);
    out << "  far jump to the first frame:                           median " << ms(f.farJumpFirstFrameMs)
        << QStringLiteral(" (%1 jumps)\n").arg(f.farJumpCount);
    out << "  bare engine, the same two pages at the same size:      median " << ms(f.rawSpreadMs) << "\n";
    out << "  a neighbour turn from its start to its end:            median " << ms(f.turnDurationMs)
        << ", nominal " << ms(f.turnNominalMs) << "\n";
    out << "  one paint of a page surface during a turn:             median " << ms(f.framePaintMs)
        << QStringLiteral(" (%1 paints)\n").arg(f.paintCount);
    out << "  one paint of a page surface, the leaf held by hand:    median " << ms(f.handPaintMs)
        << ", 95th percentile " << ms(f.handPaintP95Ms) << QStringLiteral(" (%1 paints)\n").arg(f.handPaintCount);
    out << QStringLiteral("  longest stall of the interface, %1 spreads back to back: ").arg(spreadsBackToBack)
        << ms(f.maxStallMs) << "\n";
    out << "  resident memory: " << mib(f.rssStartMiB) << " after the start, " << mib(f.rssAfterSpreadsMiB)
        << QStringLiteral(" after the %1 spreads, ").arg(spreadsBackToBack) << mib(f.rssInDocumentMiB)
        << " a second into document mode, " << mib(f.rssAfterDocumentMiB) << " back in the flip book\n";
    printScreenFigures(f.screen, out);
    out.flush();
}

// ---------------------------------------------------------------------------------------------
// The parent: an install folder per book, the starts of the real program, one child per book.

void stopProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

bool writeDatabase(const QString &file, const QByteArray &pdf)
{
    bool ok;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(file);
        ok = db.open();
        QSqlQuery q(db);
        for (const QString &statement : BookDatabase::schema())
            ok = ok && q.exec(statement);
        q.prepare(QStringLiteral("INSERT INTO datab (id, libro, language, tipo) VALUES (3, ?, 'English', 'E')"));
        q.addBindValue(pdf);
        ok = ok && q.exec();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return ok;
}

// An Xvfb of the given size started here, which `server` then runs until the end; its display,
// or empty, with a note saying what goes unmeasured, when none could be started.
QString startXvfb(QProcess &server, QSize size, const char *unmeasured)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        std::fprintf(stderr, "No Xvfb: %s.\n", unmeasured);
        return {};
    }
    server.setStandardOutputFile(QProcess::nullDevice());
    server.setStandardErrorFile(QProcess::nullDevice());
    const QString geometry = QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height());
    for (int n = 99; n < 160; ++n) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
        if (QFileInfo::exists(socket) || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            continue;
        const QString display = QStringLiteral(":%1").arg(n);
        server.start(xvfb, {display, QStringLiteral("-screen"), QStringLiteral("0"), geometry,
                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!server.waitForStarted(5000))
            break;
        QDeadlineTimer ready(10000);
        while (!QFileInfo::exists(socket) && server.state() == QProcess::Running && !ready.hasExpired())
            QThread::msleep(20);
        if (QFileInfo::exists(socket) && server.state() == QProcess::Running)
            return display;
        // Another server took the number meanwhile: try the next one.
        stopProcess(server);
    }
    std::fprintf(stderr, "Xvfb could not be started: %s.\n", unmeasured);
    return {};
}

// A screen of one size for the real program: its own Xvfb with a window manager on it, as
// the program meets it on a desktop (it maximises itself through the window manager).
struct ScreenServer
{
    QSize size;
    QString display; // empty when there is none
    std::unique_ptr<QProcess> xvfb = std::make_unique<QProcess>();
    std::unique_ptr<QProcess> windowManager = std::make_unique<QProcess>();

    QString name() const { return QStringLiteral("%1x%2").arg(size.width()).arg(size.height()); }
};

void startScreen(ScreenServer &screen)
{
    const QByteArray unmeasured = QStringLiteral("the %1 screen figures are not measured (-1)").arg(screen.name()).toLocal8Bit();
    screen.display = startXvfb(*screen.xvfb, screen.size, unmeasured.constData());
    if (screen.display.isEmpty())
        return;
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (openbox.isEmpty()) {
        std::fprintf(stderr, "No openbox: the %s screen runs without a window manager.\n", qPrintable(screen.name()));
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), screen.display);
    screen.windowManager->setProcessEnvironment(environment);
    screen.windowManager->setStandardOutputFile(QProcess::nullDevice());
    screen.windowManager->setStandardErrorFile(QProcess::nullDevice());
    screen.windowManager->start(openbox, {QStringLiteral("--sm-disable")});
    ScreenProbe probe(screen.display);
    const QDeadlineTimer ready(10000);
    while (probe.isOpen() && !probe.windowManagerRunning() && !ready.hasExpired()
           && screen.windowManager->state() != QProcess::NotRunning)
        QThread::msleep(20);
    if (!probe.isOpen() || !probe.windowManagerRunning())
        std::fprintf(stderr, "openbox did not come up on %s: the %s screen runs without a window manager.\n",
                     qPrintable(screen.display), qPrintable(screen.name()));
}

void stopScreen(ScreenServer &screen)
{
    stopProcess(*screen.windowManager);
    stopProcess(*screen.xvfb);
}

// The machine's load averages over 1, 5 and 15 minutes, as the kernel gives them.
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readAll()).split(QLatin1Char(' ')).mid(0, 3).join(QLatin1Char(' '));
}

double residentMiBOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (pid <= 0 || !status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024.0;
    }
    return -1;
}

QJsonObject spreadOf(const QList<double> &samples)
{
    const auto ms = [](double v) { return v < 0 ? -1.0 : std::round(v * 100) / 100; };
    return QJsonObject{{QStringLiteral("median"), ms(median(samples))},
                       {QStringLiteral("p95"), ms(percentile(samples, 0.95))},
                       {QStringLiteral("n"), int(samples.size())}};
}

QList<int> farJumpTargets(int lastPage);

// Where the bottom bar's controls lie in a window of this size, as the bottom bar and its
// flip and document bars lay them out: the bar 41 pixels high at the window's foot, the
// navigation bar 477 wide, 5 down in it.
struct BottomBarPoints
{
    QPoint documentButton; // "doc" on the flip bar
    QPoint flipButton;     // "iflip" on the document bar
    QPoint pageBox;        // the flip bar's page box
    QPoint rest;           // over the header's title picture, where hovering shows nothing
};

BottomBarPoints bottomBarPoints(QSize window)
{
    const int barLeft = tonquil::bottomBarLeft(window.width(), 477);
    const int y = window.height() - 41 + 5;
    return {QPoint(barLeft + 53 + 16, y + 16), QPoint(barLeft + 8 + 16, y + 16), QPoint(barLeft + 183 + 48, y + 7 + 9),
            QPoint(96, 20)};
}

// The real program on one screen, seen from outside: its starts, then on the last one the
// turns, far jumps and visits to document mode, each timed from the input sent to the X
// server to the first damage that changes the page area's pixels.
QJsonObject measureScreen(const ScreenServer &screen, const QString &pdfPath, int lastPage)
{
    const QString book = QFileInfo(pdfPath).fileName();
    const auto note = [&](const QString &what) {
        std::fprintf(stderr, "%s, %s screen: %s\n", qPrintable(book), qPrintable(screen.name()), qPrintable(what));
    };
    QJsonObject figures{{QStringLiteral("start_ms"), -1},
                        {QStringLiteral("start_settled_ms"), -1},
                        {QStringLiteral("start_runs"), 0},
                        {QStringLiteral("window"), QString()},
                        {QStringLiteral("page_area"), QString()},
                        {QStringLiteral("turn_first_damage_ms"), spreadOf({})},
                        {QStringLiteral("turn_length_ms"), spreadOf({})},
                        {QStringLiteral("far_jump_ms"), spreadOf({})},
                        {QStringLiteral("far_jump_bare_render_ms"), spreadOf({})},
                        {QStringLiteral("far_jump_beyond_render_ms"), spreadOf({})},
                        {QStringLiteral("document_open_ms"), spreadOf({})},
                        {QStringLiteral("document_close_ms"), spreadOf({})},
                        {QStringLiteral("rss_mib_flipbook"), -1},
                        {QStringLiteral("rss_mib_document"), -1},
                        {QStringLiteral("rss_mib_after_document"), -1}};
    if (screen.display.isEmpty())
        return figures;
    ScreenProbe probe(screen.display);
    if (!probe.isOpen()) {
        note(probe.error() + QStringLiteral(" (its figures -1)"));
        return figures;
    }

    static const QRegularExpression reported(QStringLiteral("page area (-?[0-9]+),(-?[0-9]+) ([0-9]+)x([0-9]+)"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), screen.display);
    environment.insert(QStringLiteral("TONQUIL_SPLASH_PAUSE_MS"), QStringLiteral("0"));
    environment.insert(QStringLiteral("TONQUIL_REPORT_START"), QStringLiteral("1"));
    // What the program says goes to a file: a pipe nobody reads while the window is driven
    // would fill up and stop the program in the middle of a write.
    QTemporaryFile log;
    if (!log.open()) {
        note(QStringLiteral("no file for the program's messages (its figures -1)"));
        return figures;
    }
    log.close();
    const auto said = [&] {
        QFile file(log.fileName());
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    };
    QProcess reader;
    reader.setProcessEnvironment(environment);
    reader.setStandardOutputFile(QProcess::nullDevice());
    reader.setStandardErrorFile(log.fileName());
    // No event loop runs here to tell QProcess of the program's end: it is asked.
    // A program that has ended stays a zombie until reaped: its state in /proc says so.
    const auto alive = [&] {
        if (reader.state() == QProcess::Running) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(reader.processId()));
            const QByteArray line = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
            const qsizetype end = line.lastIndexOf(')');
            if (line.isEmpty() || (end > 0 && line.mid(end + 2, 1) == "Z"))
                reader.waitForFinished(3000);
        }
        return reader.state() != QProcess::NotRunning; // starting counts
    };
    // Whether the program still runs; when it does not, how it ended and its last words.
    const auto stillRunning = [&] {
        if (alive())
            return true;
        note(QStringLiteral("the program ended (%1, code %2); its last messages:\n%3")
                     .arg(reader.exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed") : QStringLiteral("exited"))
                     .arg(reader.exitCode())
                     .arg(said().right(2000)));
        return false;
    };

    // The starts; the last one stays for the rest.
    QList<double> starts, settled;
    QRect pageArea;
    unsigned long window = 0;
    QSize windowSize;
    for (int run = 0; run < startRuns; ++run) {
        stopProcess(reader);
        const auto hasReported = [&] { return reported.match(said()).hasMatch(); };
        probe.watchNewWindows();
        const double launched = ScreenProbe::nowMs();
        reader.start(QStringLiteral(TONQUIL_READER), {});
        const StartRecord record = probe.followStart(launched, screenStartQuietMs, startTimeoutMs, hasReported,
                                                     alive);
        probe.forgetWindows();
        const QRegularExpressionMatch match = reported.match(said());
        if (!record.window || !match.hasMatch()) {
            if (stillRunning())
                note(record.window ? QStringLiteral("the program reported no page area within %1 s").arg(startTimeoutMs / 1000)
                                   : QStringLiteral("no main window showed within %1 s").arg(startTimeoutMs / 1000));
            stopProcess(reader);
            break;
        }
        pageArea = QRect(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                         match.captured(4).toInt());
        window = record.window;
        windowSize = record.size;
        starts << record.firstMeeting(pageArea);
        settled << record.settledMeeting(pageArea);
    }
    starts.removeAll(-1);
    settled.removeAll(-1);
    figures[QStringLiteral("start_ms")] = std::round(median(starts) * 10) / 10;
    figures[QStringLiteral("start_settled_ms")] = settled.isEmpty() ? -1 : std::round(median(settled) * 10) / 10;
    figures[QStringLiteral("start_runs")] = int(starts.size());
    figures[QStringLiteral("window")] = QStringLiteral("%1x%2").arg(windowSize.width()).arg(windowSize.height());
    figures[QStringLiteral("page_area")] = QStringLiteral("%1,%2 %3x%4")
                                                   .arg(pageArea.x()).arg(pageArea.y()).arg(pageArea.width()).arg(pageArea.height());
    // The starts that came before the program stopped still count.
    if (!window || !stillRunning()) {
        stopProcess(reader);
        return figures;
    }
    if (starts.isEmpty())
        note(QStringLiteral("no damage met the page area during the starts (start_ms -1)"));

    probe.watchWindow(window);
    const BottomBarPoints points = bottomBarPoints(windowSize);
    probe.movePointer(points.rest);
    double lastTrialEnd = ScreenProbe::nowMs();
    // One input, timed once the window has settled and the pages ahead have had their time.
    const auto trial = [&](const std::function<void()> &input) {
        if (!alive())
            return DamageTimes{};
        const double since = ScreenProbe::nowMs() - lastTrialEnd;
        if (since < screenLookAheadMs)
            QThread::msleep(ulong(screenLookAheadMs - since));
        probe.settle(screenSettleMs);
        const DamageTimes times = probe.measure(input, pageArea, screenTrialQuietMs, screenTrialTimeoutMs);
        lastTrialEnd = ScreenProbe::nowMs();
        return times;
    };

    // The spread shown, followed here as the program follows it, so that each far jump's
    // first page is known: the new right page going forward, the new left one going back.
    int spread = 0;
    const auto goTo = [&](int typed) {
        const tonquil::GoToPlan plan = tonquil::goToPage(typed, spread, lastPage);
        const bool forward = plan.spreadPage > spread;
        spread = plan.spreadPage;
        return forward ? spread + 1 : spread;
    };

    // Neighbour turns, Right and Left in turn, from an inner spread.
    if (lastPage >= 5) {
        probe.click(points.pageBox);
        probe.movePointer(points.rest);
        probe.typeText(QStringLiteral("4"));
        goTo(4);
        trial([&] { probe.sendKey("Return"); });
    }
    QList<double> turnFirst, turnLength;
    for (int i = 0; i < screenNeighbourTurns && lastPage >= 3; ++i) {
        const tonquil::SpreadStep step = tonquil::applyLoadMode(i % 2 ? tonquil::LoadMode::Back : tonquil::LoadMode::Forward,
                                                                spread, lastPage);
        if (!step.refused)
            spread = step.spreadPage;
        const DamageTimes times = trial([&] { probe.sendKey(i % 2 ? "Left" : "Right"); });
        if (times.firstChangedMs >= 0) {
            turnFirst << times.firstChangedMs;
            turnLength << times.lastRegionMs - times.firstChangedMs;
        }
    }
    if (turnFirst.size() < screenNeighbourTurns)
        note(QStringLiteral("%1 of %2 arrow keys changed the page area within %3 s")
                     .arg(turnFirst.size()).arg(screenNeighbourTurns).arg(screenTrialTimeoutMs / 1000));
    figures[QStringLiteral("turn_first_damage_ms")] = spreadOf(turnFirst);
    figures[QStringLiteral("turn_length_ms")] = spreadOf(turnLength);

    // Far jumps through the page box: a click in it, the number typed, then the timed Enter.
    // Each is set beside the bare engine drawing the page it shows first, at the size the
    // program draws it (half the page area, at the screen's scale of one), once the program
    // is idle again.
    tonquil::PdfDocument bare;
    {
        QFile file(pdfPath);
        if (file.open(QIODevice::ReadOnly) && bare.loadFromData(file.readAll()) && bare.engine())
            bare.engine()->render(0, QSize(64, 64)); // the engine's first use, which the program has had
    }
    QList<double> farJump, bareRender, beyondRender;
    const QList<int> targets = farJumpTargets(lastPage);
    for (int page : targets) {
        probe.click(points.pageBox);
        probe.movePointer(points.rest);
        probe.typeText(QString::number(page));
        const int firstPage = goTo(page);
        const DamageTimes times = trial([&] { probe.sendKey("Return"); });
        if (times.firstChangedMs < 0)
            continue;
        farJump << times.firstChangedMs;
        if (!bare.engine() || firstPage > bare.pageCount() - 1)
            continue;
        QThread::msleep(ulong(screenLookAheadMs));
        const QSize device = tonquil::renderedSize(bare.engine()->pagePointSize(firstPage), pageArea.width() / 2, 1.0).device;
        QElapsedTimer clock;
        clock.start();
        const QImage picture = bare.engine()->render(firstPage, device);
        const double ms = milliseconds(clock.nsecsElapsed());
        if (!picture.isNull()) {
            bareRender << ms;
            beyondRender << times.firstChangedMs - ms;
        }
    }
    if (farJump.size() < targets.size())
        note(QStringLiteral("%1 of %2 far jumps changed the page area").arg(farJump.size()).arg(targets.size()));
    figures[QStringLiteral("far_jump_ms")] = spreadOf(farJump);
    figures[QStringLiteral("far_jump_bare_render_ms")] = spreadOf(bareRender);
    figures[QStringLiteral("far_jump_beyond_render_ms")] = spreadOf(beyondRender);
    probe.settle(screenLookAheadMs);
    figures[QStringLiteral("rss_mib_flipbook")] = std::round(residentMiBOf(reader.processId()) * 10) / 10;

    // Document mode by its button on the flip bar, and back by the document bar's, each timed
    // from the button's release, where it acts; the pointer then leaves before a tooltip shows.
    QList<double> documentOpen, documentClose;
    for (int visit = 0; visit < screenDocumentVisits; ++visit) {
        probe.press(points.documentButton);
        const DamageTimes opened = trial([&] {
            probe.release();
            probe.movePointer(points.rest);
        });
        if (opened.firstChangedMs >= 0)
            documentOpen << opened.firstChangedMs;
        if (visit == 0) {
            // A second in, as a reader of the document would be.
            QThread::msleep(1000);
            probe.settle(screenSettleMs);
            figures[QStringLiteral("rss_mib_document")] = std::round(residentMiBOf(reader.processId()) * 10) / 10;
        }
        probe.press(points.flipButton);
        const DamageTimes closed = trial([&] {
            probe.release();
            probe.movePointer(points.rest);
        });
        if (closed.firstChangedMs >= 0)
            documentClose << closed.firstChangedMs;
    }
    if (documentOpen.size() < screenDocumentVisits || documentClose.size() < screenDocumentVisits)
        note(QStringLiteral("%1 of %2 visits to document mode changed the page area, %3 returns")
                     .arg(documentOpen.size()).arg(screenDocumentVisits).arg(documentClose.size()));
    figures[QStringLiteral("document_open_ms")] = spreadOf(documentOpen);
    figures[QStringLiteral("document_close_ms")] = spreadOf(documentClose);
    probe.settle(screenLookAheadMs);
    figures[QStringLiteral("rss_mib_after_document")] = std::round(residentMiBOf(reader.processId()) * 10) / 10;
    stillRunning();
    stopProcess(reader);
    return figures;
}

// The real program on the display, from its start to its first spread painted as it reports
// it itself; -1 when it reports nothing within the time allowed.
double startOnce(const QString &display)
{
    static const QRegularExpression reported(
            QStringLiteral("first spread painted ([0-9]+(?:\\.[0-9]+)?) ms after process start"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("TONQUIL_SPLASH_PAUSE_MS"), QStringLiteral("0"));
    environment.insert(QStringLiteral("TONQUIL_REPORT_START"), QStringLiteral("1"));
    QProcess reader;
    reader.setProcessEnvironment(environment);
    reader.setStandardOutputFile(QProcess::nullDevice());
    reader.setReadChannel(QProcess::StandardError);
    reader.start(QStringLiteral(TONQUIL_READER), {});
    if (!reader.waitForStarted(5000)) {
        std::fprintf(stderr, "%s could not be started.\n", TONQUIL_READER);
        return -1;
    }
    QByteArray said;
    double ms = -1;
    const QDeadlineTimer deadline(startTimeoutMs);
    while (ms < 0 && !deadline.hasExpired()) {
        if (reader.state() == QProcess::Running)
            reader.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        said += reader.readAllStandardError();
        const QRegularExpressionMatch match = reported.match(QString::fromLocal8Bit(said));
        if (match.hasMatch())
            ms = match.captured(1).toDouble();
        else if (reader.state() != QProcess::Running)
            break;
    }
    stopProcess(reader);
    return ms;
}

double medianStart(const QString &display, const QString &pdfPath)
{
    if (display.isEmpty())
        return -1;
    QList<double> starts;
    for (int run = 0; run < startRuns; ++run) {
        const double ms = startOnce(display);
        if (ms < 0) {
            // The program does not report its start: more runs would only wait as long.
            std::fprintf(stderr, "%s: the program reported no first spread painted within %d s (start_ms -1).\n",
                         qPrintable(QFileInfo(pdfPath).fileName()), startTimeoutMs / 1000);
            return -1;
        }
        starts << ms;
    }
    return median(starts);
}

int runBooks(const Options &options)
{
    // The demo book always, so every run has a figure to compare with the last.
    QStringList pdfs{QStringLiteral(TONQUIL_DEMO_BOOK)};
    for (const QString &pdf : options.pdfs) {
        if (QFileInfo(pdf) != QFileInfo(pdfs.first()))
            pdfs << pdf;
    }
    std::vector<ScreenServer> screens;
    for (const QSize &size : screenSizes) {
        screens.emplace_back().size = size;
        startScreen(screens.back());
    }
    // The program's own clock for its start: on the session's display where there is one,
    // else on the first screen of the bench's own.
    QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        display = screens.front().display;
    if (display.isEmpty() && !options.screenOnly)
        std::fprintf(stderr, "No display: the start is not measured (start_ms -1).\n");
    const QString load = loadAverage();
    if (!options.json)
        std::printf("machine load at the start (1, 5, 15 minutes): %s\n", qPrintable(load));
    std::fflush(stdout);
    int failures = 0;
    for (const QString &pdfPath : pdfs) {
        QFile file(pdfPath);
        QTemporaryDir install;
        if (!file.open(QIODevice::ReadOnly) || !writeDatabase(install.filePath(QStringLiteral("datadb.db")), file.readAll())) {
            std::fprintf(stderr, "%s: cannot be read, or no database could be written\n", qPrintable(pdfPath));
            ++failures;
            continue;
        }
        // The page-turn sound too: the real program loads and plays it on every turn.
        for (const char *name : {"derecha4.bmp", "izquierda4.bmp", "flipsound.mp3"})
            QFile::copy(QStringLiteral(TONQUIL_DEMO_DIR "/") + QString::fromLatin1(name),
                        install.filePath(QString::fromLatin1(name)));
        {
            // The same store the real program and the child read: the environment names it.
            QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Norvane"),
                            QStringLiteral("NorvaneTonquil"));
            store.setValue(QStringLiteral("InstallPath"), install.path());
            // No update check over the network while measuring.
            store.setValue(QStringLiteral("ConnectivityUrl"), QStringLiteral("http://127.0.0.1:9/"));
        }
        int lastPage = -1;
        {
            QPdfDocument pdf;
            if (pdf.load(pdfPath) == QPdfDocument::Error::None)
                lastPage = pdf.pageCount() - 1;
        }
        QJsonObject screenFigures;
        for (const ScreenServer &screen : std::as_const(screens))
            screenFigures.insert(screen.name(), measureScreen(screen, pdfPath, lastPage));
        if (options.screenOnly) {
            QTextStream out(stdout);
            const QString book = QFileInfo(pdfPath).fileName();
            const double pdfMiB = QFileInfo(pdfPath).size() / 1048576.0;
            if (options.json) {
                const QJsonObject object{{QStringLiteral("book"), book},
                                         {QStringLiteral("pages"), lastPage + 1},
                                         {QStringLiteral("pdf_mib"), std::round(pdfMiB * 100) / 100},
                                         {QStringLiteral("load_at_start"), load},
                                         {QStringLiteral("screen"), screenFigures}};
                out << QJsonDocument(object).toJson(QJsonDocument::Compact) << "\n";
            } else {
                out << QStringLiteral("%1 (%2 pages, %3 MiB)\n").arg(book).arg(lastPage + 1).arg(pdfMiB, 0, 'f', 2);
                printScreenFigures(screenFigures, out);
            }
            out.flush();
            continue;
        }
        const double startMs = medianStart(display, pdfPath);
        QTemporaryFile screenFile;
        if (screenFile.open()) {
            screenFile.write(QJsonDocument(QJsonObject{{QStringLiteral("load_at_start"), load},
                                                       {QStringLiteral("screen"), screenFigures}})
                                     .toJson(QJsonDocument::Compact));
            screenFile.close();
        }

        // A fresh process per book, so its memory figures hold that book alone.
        QStringList arguments{QStringLiteral("--measure"), pdfPath, QStringLiteral("--start-ms"),
                              QString::number(startMs, 'f', 3), QStringLiteral("--width"),
                              QString::number(options.width), QStringLiteral("--screen"), screenFile.fileName()};
        if (options.json)
            arguments << QStringLiteral("--json");
        QProcess measuring;
        measuring.setProcessChannelMode(QProcess::ForwardedChannels);
        measuring.start(QCoreApplication::applicationFilePath(), arguments);
        measuring.waitForFinished(-1);
        if (measuring.exitStatus() != QProcess::NormalExit || measuring.exitCode() != 0)
            ++failures;
    }
    for (ScreenServer &screen : screens)
        stopScreen(screen);
    return failures == 0 ? 0 : 1;
}

// ---------------------------------------------------------------------------------------------
// The child: the reader in this process's window, on one book.

// Times each paint of the watched widgets, from its delivery to its return, while `when` holds.
class PaintTimingApplication : public QApplication
{
public:
    using QApplication::QApplication;

    void watchPaints(const QList<const QObject *> &widgets, std::function<bool()> when)
    {
        m_watched = widgets;
        m_when = std::move(when);
    }
    void stopWatching()
    {
        m_watched.clear();
        m_when = {};
    }
    QList<double> paintsMs;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !m_watched.contains(receiver) || !m_when())
            return QApplication::notify(receiver, event);
        QElapsedTimer clock;
        clock.start();
        const bool result = QApplication::notify(receiver, event);
        paintsMs << milliseconds(clock.nsecsElapsed());
        return result;
    }

private:
    QList<const QObject *> m_watched;
    std::function<bool()> m_when;
};

// Lets the event loop run for a while: pictures rendered ahead land, deferred work runs.
void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Follows the turns of the flip book: when the turn after the latest input started, drew its
// first frame and ended, on one clock.
class TurnWatch : public QObject
{
public:
    TurnWatch(tonquil::PageTurn *turn, const QElapsedTimer &clock)
        : m_clock(clock)
    {
        connect(turn, &tonquil::PageTurn::started, this, [this] {
            if (startedNs < 0)
                startedNs = m_clock.nsecsElapsed();
            m_loop.quit();
        });
        connect(turn, &tonquil::PageTurn::frameDrawn, this, [this] {
            if (firstFrameNs < 0)
                firstFrameNs = m_clock.nsecsElapsed();
        });
        connect(turn, &tonquil::PageTurn::finished, this, [this] {
            if (startedNs >= 0 && finishedNs < 0)
                finishedNs = m_clock.nsecsElapsed();
            m_loop.quit();
        });
    }

    // The signals from now on belong to the input about to be given.
    void arm() { startedNs = firstFrameNs = finishedNs = -1; }

    // Runs the event loop until the armed turn has ended; false, with a note, when it did not
    // start within 5 s or did not end.
    bool waitForEnd(const QString &what)
    {
        if (!runUntil([this] { return startedNs >= 0; }, turnStartTimeoutMs)) {
            std::fprintf(stderr, "%s: no turn started within %d s\n", qPrintable(what), turnStartTimeoutMs / 1000);
            ++failures;
            return false;
        }
        if (!runUntil([this] { return finishedNs >= 0; }, turnEndTimeoutMs)) {
            std::fprintf(stderr, "%s: the turn did not end within %d s\n", qPrintable(what), turnEndTimeoutMs / 1000);
            ++failures;
            return false;
        }
        return true;
    }

    qint64 startedNs = -1;
    qint64 firstFrameNs = -1;
    qint64 finishedNs = -1;
    int failures = 0;

private:
    bool runUntil(const std::function<bool()> &done, int ms)
    {
        QTimer limit;
        limit.setSingleShot(true);
        connect(&limit, &QTimer::timeout, &m_loop, &QEventLoop::quit);
        limit.start(ms);
        while (!done() && limit.isActive())
            m_loop.exec();
        return done();
    }

    const QElapsedTimer &m_clock;
    QEventLoop m_loop;
};

// Spreads in the second half of the book, visited alternately from its two ends so each
// jump is far from the last; the neighbour turns and the spreads turned back to back start
// near the front.
QList<int> farJumpTargets(int lastPage)
{
    const int from = std::max(8, lastPage / 2);
    const int to = lastPage - 3;
    QList<int> pages;
    for (int i = 0; i < farJumps && from <= to; ++i) {
        const int page = (from + (to - from) * i / (farJumps - 1)) & ~1;
        if (page >= from - 1 && (pages.isEmpty() || page - pages.last() >= 4))
            pages << page;
    }
    QList<int> order;
    for (int i = 0; i < pages.size(); ++i)
        order << pages[i % 2 ? (pages.size() + i) / 2 : i / 2];
    return order;
}

// The bare engine on the two pages the flip book shows, at the sizes the flip book asks for.
double rawSpreadMs(QPdfDocument *engine, const tonquil::FlipBookView *book)
{
    QElapsedTimer clock;
    clock.start();
    const int spread = book->currentSpread();
    for (const auto &[page, surface] : {std::pair{spread, book->leftSurface()}, std::pair{spread + 1, book->rightSurface()}}) {
        const QSize device = tonquil::renderedSize(engine->pagePointSize(page), surface->width(),
                                                   surface->devicePixelRatioF()).device;
        const QImage picture = engine->render(page, device);
        Q_UNUSED(picture);
    }
    return milliseconds(clock.nsecsElapsed());
}

// Posts a key as the window system would deliver it: the arrows turn pages.
void postKey(QWidget *target, Qt::Key key)
{
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

// The arrow that turns to an unseen neighbour: forward while the book goes on, back near its end.
Qt::Key neighbourKey(const tonquil::FlipBookView *book, bool *forward)
{
    if (*forward && book->currentSpread() + 3 > book->lastPage())
        *forward = false;
    else if (!*forward && book->currentSpread() - 2 < 2)
        *forward = true;
    return *forward ? Qt::Key_Right : Qt::Key_Left;
}

int measureInWindow(PaintTimingApplication &app, const Options &options)
{
    const QString pdfPath = options.measured;
    Figures f;
    f.book = QFileInfo(pdfPath).fileName();
    f.pdfMiB = QFileInfo(pdfPath).size() / 1048576.0;
    f.startMs = options.startMs;
    if (QFile screenFile(options.screenFile); !options.screenFile.isEmpty() && screenFile.open(QIODevice::ReadOnly)) {
        const QJsonObject parent = QJsonDocument::fromJson(screenFile.readAll()).object();
        f.screen = parent.value(QStringLiteral("screen")).toObject();
        f.loadAtStart = parent.value(QStringLiteral("load_at_start")).toString();
    }

    tonquil::Reader reader;
    if (!reader.start()) {
        std::fprintf(stderr, "%s: the reader could not open it\n", qPrintable(pdfPath));
        return 1;
    }
    MainWindow *m = reader.mainForm.get();
    // Maximised as it opens, and at the wanted size whatever screen the platform gives.
    m->setGeometry(0, 0, options.width, windowHeight(options.width));
    idle(500);
    f.window = m->size();
    f.rssStartMiB = residentMiB();

    tonquil::FlipBookView *book = m->flipBook();
    tonquil::PageTurn *turn = book->turn();
    f.pages = book->lastPage() + 1;
    f.turnNominalMs = nominalTurnMs(turn);
    QElapsedTimer clock;
    clock.start();
    TurnWatch watch(turn, clock);

    // Far jumps, and the bare engine on the very pages each lands on, from an engine of its own.
    QFile file(pdfPath);
    tonquil::PdfDocument rawDocument;
    if (file.open(QIODevice::ReadOnly))
        rawDocument.loadFromData(file.readAll());
    QList<double> farJump, raw;
    // From the book's first inner spread: the place a run left the book at may be a target,
    // and a jump to the spread shown does not turn.
    book->showSpread(std::min(2, book->lastPage()));
    idle(idleBetweenTurnsMs);
    for (int page : farJumpTargets(book->lastPage())) {
        watch.arm();
        const qint64 asked = clock.nsecsElapsed();
        book->goToPage(page);
        if (!watch.waitForEnd(QStringLiteral("%1, far jump to page %2").arg(f.book).arg(page)))
            break;
        if (watch.firstFrameNs >= 0)
            farJump << milliseconds(watch.firstFrameNs - asked);
        // After the pages rendered ahead, which would share the processor with it.
        idle(idleBetweenTurnsMs);
        raw << rawSpreadMs(rawDocument.engine(), book);
    }
    f.farJumpCount = farJump.size();
    f.farJumpFirstFrameMs = median(farJump);
    f.rawSpreadMs = median(raw);

    // Neighbour turns from the first inner spread, each after the previous one ended and the
    // interface has idled; the paints of the page surfaces are timed while a turn runs.
    book->showSpread(std::min(2, book->lastPage()));
    idle(300);
    app.watchPaints({book->leftSurface(), book->rightSurface()}, [turn] { return turn->running(); });
    QList<double> firstFrame, duration;
    bool forward = true;
    for (int i = 0; i < neighbourTurns && book->lastPage() >= 5; ++i) {
        const Qt::Key key = neighbourKey(book, &forward);
        watch.arm();
        const qint64 posted = clock.nsecsElapsed();
        postKey(book, key);
        if (!watch.waitForEnd(QStringLiteral("%1, neighbour turn %2").arg(f.book).arg(i + 1)))
            break;
        if (watch.firstFrameNs >= 0)
            firstFrame << milliseconds(watch.firstFrameNs - posted);
        duration << milliseconds(watch.finishedNs - watch.startedNs);
        idle(idleBetweenTurnsMs);
    }
    app.stopWatching();
    f.neighbourTurnCount = firstFrame.size();
    f.neighbourFirstFrameMs = median(firstFrame);
    f.neighbourFirstFrameP95Ms = percentile(firstFrame, 0.95);
    f.turnDurationMs = median(duration);
    f.paintCount = int(app.paintsMs.size());
    f.framePaintMs = median(app.paintsMs);

    // A leaf taken by hand at the right page's outer corner and pulled to the left page's edge
    // and back, a mouse move per 1 % of the way every 8 ms (a mouse reports at about 125 Hz):
    // each move paints the leaf where the pointer is.
    if (book->lastPage() >= 7) {
        book->showSpread(4);
        idle(500);
        tonquil::PageSurface *right = book->rightSurface();
        const int w = right->width();
        const auto mouse = [right](QEvent::Type type, QPoint at) {
            QMouseEvent event(type, at, right->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(right, &event);
        };
        app.paintsMs.clear();
        app.watchPaints({book->leftSurface(), right}, [turn] { return turn->heldByHand(); });
        const QPoint corner(w - 3, right->height() * 3 / 4);
        mouse(QEvent::MouseButtonPress, corner);
        for (int step = 1; step <= 200; ++step) {
            const int along = step <= 100 ? step : 200 - step;
            mouse(QEvent::MouseMove, corner - QPoint(2 * w * along / 100, 0));
            idle(8);
        }
        mouse(QEvent::MouseButtonRelease, corner);
        app.stopWatching();
        f.handPaintCount = int(app.paintsMs.size());
        f.handPaintMs = median(app.paintsMs);
        f.handPaintP95Ms = percentile(app.paintsMs, 0.95);
        idle(idleBetweenTurnsMs);
    }

    // Spreads turned back to back, as by a user holding the arrow key: the next key as soon as
    // a turn ends. A heartbeat on the interface thread shows its longest stall.
    qint64 lastBeat = 0;
    qint64 longestGap = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(heartbeatMs);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longestGap = std::max(longestGap, now - lastBeat);
        lastBeat = now;
    });
    heartbeat.start();
    lastBeat = clock.nsecsElapsed();
    int turned = 0;
    for (; turned < spreadsBackToBack && book->lastPage() >= 5; ++turned) {
        watch.arm();
        postKey(book, neighbourKey(book, &forward));
        if (!watch.waitForEnd(QStringLiteral("%1, spread %2 back to back").arg(f.book).arg(turned + 1)))
            break;
    }
    heartbeat.stop();
    if (turned > 0)
        f.maxStallMs = std::max(0.0, milliseconds(longestGap) - heartbeatMs);
    idle(idleBetweenTurnsMs);
    f.rssAfterSpreadsMiB = residentMiB();

    // A visit to document mode, by the flip bar's button, rendering for a second, and back.
    if (TransparentButton *documentButton = m->bottomBar()->flipBar()->button("doc")) {
        documentButton->click();
        idle(1000);
        f.rssInDocumentMiB = residentMiB();
        if (TransparentButton *flipButton = m->bottomBar()->documentBar()->button("iflip"))
            flipButton->click();
        idle(1000);
        f.rssAfterDocumentMiB = residentMiB();
    }

    QTextStream out(stdout);
    if (options.json)
        out << QJsonDocument(toJson(f)).toJson(QJsonDocument::Compact) << "\n";
    else
        printReadable(f, out);
    out.flush();
    return watch.failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const Options options = readOptions(argc, argv);
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "%s\nusage: bench_flipbook [--json] [--width W] [book.pdf ...]\n", qPrintable(options.error));
        return 2;
    }
    if (options.measured.isEmpty()) {
        // Settings, data and the single-instance socket of every program started from here
        // lie in a folder of the run's own, never the user's.
        QTemporaryDir home;
        for (const char *folder : {"config", "data", "cache", "runtime"})
            QDir().mkpath(home.filePath(QString::fromLatin1(folder)));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.filePath(QStringLiteral("runtime"))));
        QCoreApplication app(argc, argv);
        return runBooks(options);
    }

    // An offscreen screen of the window's size, so the window opens maximised at that size.
    QTemporaryFile screens;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && screens.open()) {
        const QJsonObject screen{{QStringLiteral("name"), QStringLiteral("bench")},
                                 {QStringLiteral("x"), 0},
                                 {QStringLiteral("y"), 0},
                                 {QStringLiteral("width"), options.width},
                                 {QStringLiteral("height"), windowHeight(options.width)},
                                 {QStringLiteral("logicalDpi"), 96},
                                 {QStringLiteral("logicalBaseDpi"), 96}};
        screens.write(QJsonDocument(QJsonObject{{QStringLiteral("screens"), QJsonArray{screen}}}).toJson());
        screens.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
    }
    PaintTimingApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    MainWindow::splashPauseMs = 0;
    tonquil::setMessageHandler([](const tonquil::MessageRequest &request) {
        std::fprintf(stderr, "%s\n", qPrintable(request.text));
        return QMessageBox::Ok;
    });
    return measureInWindow(app, options);
}
