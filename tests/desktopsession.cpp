/*
 * Runs the real reader under a real window manager and looks at its windows from outside, through
 * xdotool. start comes first, then freshHome before each test: environment, and with it both ways
 * of starting the reader, uses the folder that freshHome makes. The static helpers each run
 * xdotool once and turn its printed lines into ids, names or rectangles. Failures come back as
 * empty values, so callers have to check for them.
 */
#include "desktopsession.h"

#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace testsupport {

bool DesktopSession::start(QString *failure)
{
    // Checked up front so that the failure names the tool. Without xprop, for example, the wait
    // below would run its full 10 seconds and blame the window manager.
    for (const char *tool : {"xdotool", "openbox", "xprop"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            *failure = QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
            return false;
        }
    }
    // A real window manager: it stacks, focuses and decorates windows as users' desktops do.
    m_windowManager = std::make_unique<QProcess>();
    m_windowManager->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_windowManager->waitForStarted()) {
        *failure = QStringLiteral("openbox did not start");
        return false;
    }
    // A started process does not yet manage windows. A window manager that follows the EWMH
    // standard sets this root property once it is in charge, and xprop then prints a window id.
    const bool up = waitFor([] {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        xprop.waitForFinished(5000);
        return xprop.readAllStandardOutput().contains("window id");
    }, 10000);
    if (!up)
        *failure = QStringLiteral("the window manager never came up");
    return up;
}

void DesktopSession::stop()
{
    if (m_windowManager) {
        m_windowManager->terminate();
        // Waiting lets openbox end by itself; destroying a QProcess that still runs kills it.
        m_windowManager->waitForFinished(5000);
    }
}

void DesktopSession::freshHome()
{
    // Replacing the old folder deletes it with all its contents, so a reader from the previous
    // test should have ended by now.
    m_home = std::make_unique<QTemporaryDir>();
    m_install = m_home->path() + QStringLiteral("/install/");
    QDir().mkpath(m_install);
    // QSettings in native format keeps its file under the organization's name in XDG_CONFIG_HOME,
    // which environment points at this config folder.
    QDir().mkpath(m_home->path() + QStringLiteral("/config/Norvane"));
    QDir().mkpath(m_home->path() + QStringLiteral("/runtime"));
    // The XDG base directory specification wants the runtime folder open to its owner alone, mode
    // 0700.
    QFile::setPermissions(m_home->path() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The per-user settings store names the install folder, as an installer would.
    writeBytes(m_home->path() + QStringLiteral("/config/Norvane/NorvaneTonquil.conf"),
               "[General]\nInstallPath=" + QFile::encodeName(m_install)
                       + "\nConnectivityUrl=http://127.0.0.1:9/\nUpdateUrl=http://127.0.0.1:9/\n");
}

QProcessEnvironment DesktopSession::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A platform such as offscreen, inherited from the test run, would leave xdotool no window to
    // find.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home->path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home->path() + QStringLiteral("/data"));
    // A session of the test's own: a reader the user has open must not answer it.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home->path() + QStringLiteral("/runtime"));
    return env;
}

std::unique_ptr<QProcess> DesktopSession::startReader(const QProcessEnvironment &extra, const QStringList &arguments,
                                                      QProcess::ProcessChannelMode channels) const
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = environment();
    // Applied last, so extra can override the test's own folders; it can add or change a variable
    // but not remove one.
    for (const QString &key : extra.keys())
        env.insert(key, extra.value(key));
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(channels);
    // start returns before the reader is up; callers that depend on it wait themselves. The caller
    // owns the process, and dropping the pointer kills a reader still running.
    process->start(QStringLiteral(TONQUIL_READER_EXE), arguments);
    return process;
}

QString DesktopSession::startAndWaitForWindow(std::unique_ptr<QProcess> *reader, const QProcessEnvironment &extra) const
{
    QProcessEnvironment env = extra;
    env.insert(QStringLiteral("TONQUIL_SPLASH_PAUSE_MS"), QStringLiteral("0"));
    *reader = startReader(env);
    if (!(*reader)->waitForStarted())
        return {};
    QString window;
    waitFor([&] {
        // The main window by its name: a tooltip under a pointer that a test left over the
        // pages may show beside it before a slow (sanitized) start is seen.
        QStringList named;
        for (const QString &shown : visibleWindowsOf(**reader)) {
            if (nameOf(shown) == u"Tonquil")
                named.append(shown);
        }
        // Set anew on each poll, so none or two windows of that name count as not ready, and a
        // timeout returns an empty string instead of an old id.
        window = named.size() == 1 ? named.first() : QString();
        return !window.isEmpty();
    }, 60000); // a sanitized reader beside another sanitized test once took longer than 20 s
    return window;
}

QStringList DesktopSession::xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // The exit code is not looked at: a search that finds nothing prints nothing and gives an
    // empty list, just like a failed run.
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

QStringList DesktopSession::visibleWindowsOf(const QProcess &process)
{
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                    QString::number(process.processId())});
}

QRect DesktopSession::geometryOf(const QString &window)
{
    QRect r;
    for (const QString &line : xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window})) {
        const QString key = line.section(u'=', 0, 0);
        const int value = line.section(u'=', 1).toInt();
        // moveLeft and moveTop keep the size, so the order of the lines does not matter. X=10 and
        // WIDTH=800 give a left edge of 10 and a width of 800 either way round.
        if (key == u"X") r.moveLeft(value);
        else if (key == u"Y") r.moveTop(value);
        else if (key == u"WIDTH") r.setWidth(value);
        else if (key == u"HEIGHT") r.setHeight(value);
    }
    return r;
}

QString DesktopSession::nameOf(const QString &window)
{
    // value(0) gives an empty name when xdotool printed nothing, for example because the window
    // has gone.
    return xdotool({QStringLiteral("getwindowname"), window}).value(0);
}

} // namespace testsupport
