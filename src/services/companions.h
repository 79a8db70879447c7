// The maker's companion programs: where they are installed and how the header buttons start them.
#pragma once

#include <QString>
#include <QStringList>

class QDialog;

namespace tonquil {

struct CompanionProgram
{
    QString product;    // settings store name under Norvane, holding "InstallPath"
    QString executable; // file name inside the install folder
    QString parameters; // the command-line text; empty means no argument at all
    bool modalOffer;    // the download window blocks the main window
};

// The video saver, started from `savevid`; its download window is KestrowWindow.
const CompanionProgram &kestrowCompanion();
// The mixer, started from `norvanedj`; its download window is BeatrellWindow.
const CompanionProgram &beatrellCompanion();

// The executable's full path, or empty when no install folder is recorded.
QString companionProgramPath(const CompanionProgram &companion);

// The program's arguments: the parameter text as one argument, or none.
QStringList companionArguments(const CompanionProgram &companion);

enum class CompanionLaunch { Started, StartFailed, NotInstalled };

// Starts the companion when its executable is there; NotInstalled when the
// store has no folder for it or the executable is missing from that folder.
CompanionLaunch launchCompanion(const CompanionProgram &companion);

// A header button's click: start the companion, else offer its download
// window (the video saver's modeless, the mixer's modal), when there is one.
void companionClick(const CompanionProgram &companion, QDialog *downloadWindow);

} // namespace tonquil
