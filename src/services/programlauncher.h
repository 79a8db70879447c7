// Starts another program as a separate process, never through a shell; tests watch it through a seam.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace tonquil {

// Starts the program with these arguments and does not wait for it; false when it could not start.
bool startProgram(const QString &program, const QStringList &arguments);

using ProgramStarter = std::function<bool(const QString &program, const QStringList &arguments)>;

// Replaces the real start (tests); an empty function restores it.
void setProgramStarter(ProgramStarter starter);

} // namespace tonquil
