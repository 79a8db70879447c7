/*
 * Passes a start request to the replacement function when one is set, otherwise to a detached
 * process.
 */
#include "services/programlauncher.h"

#include <QProcess>

namespace tonquil {

static ProgramStarter &starter()
{
    // Built on first use, so static initialization order cannot matter.
    static ProgramStarter s;
    return s;
}

bool startProgram(const QString &program, const QStringList &arguments)
{
    if (program.isEmpty())
        return false;
    if (starter())
        return starter()(program, arguments);
    return QProcess::startDetached(program, arguments);
}

void setProgramStarter(ProgramStarter s)
{
    starter() = std::move(s);
}

} // namespace tonquil
