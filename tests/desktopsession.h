// The end-to-end tests' desktop: a real window manager on the test's display, the real
// reader started in folders of the test's own, and its windows seen through xdotool.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

class DesktopSession
{
public:
    // Starts the window manager; false, with the reason, when the desktop cannot be had.
    bool start(QString *failure);
    void stop();

    // A fresh home for one test: settings store, data, runtime folder and an install
    // folder that the settings store names; the update check's servers answer nothing.
    void freshHome();
    QString home() const { return m_home->path(); }
    QString installFolder() const { return m_install; }

    QProcessEnvironment environment() const;
    std::unique_ptr<QProcess> startReader(const QProcessEnvironment &extra = {}, const QStringList &arguments = {},
                                          QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel) const;
    // Starts the reader without the splash's pause and waits for its main window; empty on failure.
    QString startAndWaitForWindow(std::unique_ptr<QProcess> *reader, const QProcessEnvironment &extra = {}) const;

    // Asks the X server through xdotool; the windows are those a user would see.
    static QStringList xdotool(const QStringList &arguments);
    static QStringList visibleWindowsOf(const QProcess &process);
    static QRect geometryOf(const QString &window);
    static QString nameOf(const QString &window);

private:
    std::unique_ptr<QProcess> m_windowManager;
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_install;
};

} // namespace testsupport
