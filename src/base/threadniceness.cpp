/*
 * On Linux, passes the calling thread's own id to setpriority(), so other threads keep their nice
 * values.
 */
#include "base/threadniceness.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace tonquil {

void setCurrentThreadNiceness(int niceness)
{
#ifdef Q_OS_LINUX
    setpriority(PRIO_PROCESS, gettid(), niceness);
#else
    Q_UNUSED(niceness);
#endif
}

} // namespace tonquil
