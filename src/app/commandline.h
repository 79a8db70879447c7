// What the command line asks of one run: read a book, or print help or the version and stop.
#pragma once

#include <QString>
#include <QStringList>

namespace tonquil {

struct CommandLineRequest
{
    enum class Action { Read, ShowHelp, ShowVersion, Refuse };
    Action action = Action::Read;
    QString bookFolder; // Read: a folder with its own datadb.db, or empty for the install folder
    QString text;       // ShowHelp, ShowVersion: for stdout; Refuse: why, for stderr
};

// Exit status of a command line the program refuses, as command-line tools use it.
inline constexpr int commandLineUsageStatus = 2;

// Exit status of a start that found a reader already open with another book folder.
inline constexpr int anotherBookOpenStatus = 1;

// What a start prints when a reader of another book folder is already open: both
// folders, and what to do about it. `program` is the name the program was started by.
QString anotherBookOpenMessage(const QString &program, const QString &openFolder, const QString &wantedFolder);

// Reads the arguments as given to main (the program's name first). Needs no
// application object, so help and version work without a display.
CommandLineRequest parseCommandLine(const QStringList &arguments);

} // namespace tonquil
