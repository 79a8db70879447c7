/*
 * Finds a companion program through the install folder stored for its product and starts it, or
 * falls back to a download window. A click runs the whole chain: companionClick calls
 * launchCompanion, which takes the path and arguments from the two helpers, and the result decides
 * whether the window appears. The two descriptions are built on first use and shared as const
 * references.
 */
#include "services/companions.h"

#include "base/installpath.h"
#include "services/beatrell.h"
#include "services/kestrow.h"
#include "services/programlauncher.h"

#include <QFileInfo>

namespace tonquil {

static QString programName(const char *base)
{
#ifdef Q_OS_WIN
    return QString::fromLatin1(base) + QStringLiteral(".exe");
#else
    return QString::fromLatin1(base);
#endif
}

const CompanionProgram &kestrowCompanion()
{
    static const CompanionProgram c{QStringLiteral("NorvaneKestrow"), programName("Norvane_Kestrow"),
                                    QStringLiteral("NORVANETONQUILSINBEATRELL"), false};
    return c;
}

const CompanionProgram &beatrellCompanion()
{
    static const CompanionProgram c{QStringLiteral("NorvaneBeatrell"), programName("Norvane_DARedaruva"),
                                    QString(), true};
    return c;
}

QString companionProgramPath(const CompanionProgram &companion)
{
    const QString folder = storedInstallPath(companion.product);
    // An empty folder would name a file at the root of the disk: treat it as not installed.
    if (folder.isEmpty())
        return {};
    return withTrailingSeparator(folder) + companion.executable;
}

QStringList companionArguments(const CompanionProgram &companion)
{
    // An empty string in the list would still reach the program as an argument, so the list itself
    // must be empty.
    if (companion.parameters.isEmpty())
        return {};
    return {companion.parameters};
}

CompanionLaunch launchCompanion(const CompanionProgram &companion)
{
    const QString program = companionProgramPath(companion);
    // A folder left behind by an uninstall helps nobody: offer the installer again.
    if (program.isEmpty() || !QFileInfo(program).isFile())
        return CompanionLaunch::NotInstalled;
    return startProgram(program, companionArguments(companion)) ? CompanionLaunch::Started
                                                                : CompanionLaunch::StartFailed;
}

void companionClick(const CompanionProgram &companion, QDialog *downloadWindow)
{
    // StartFailed returns here too: the executable is present, so its installer is not offered.
    if (launchCompanion(companion) != CompanionLaunch::NotInstalled || !downloadWindow)
        return;
    if (companion.modalOffer) {
        // Returns only once the window is closed, unlike show below.
        downloadWindow->exec();
    } else {
        // The window may still be open from an earlier click; raising and activating it then
        // brings it forward.
        downloadWindow->show();
        downloadWindow->raise();
        downloadWindow->activateWindow();
    }
}

} // namespace tonquil
