#include "app/writablefile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace tonquil {

QString writableFilePath(const QString &folder, const QString &name)
{
    const QString beside = folder + name;
    const QFileInfo existing(beside);
    // Permission bits do not tell the whole story (read-only mounts, ACLs): try it.
    QTemporaryFile probe(folder + name + QStringLiteral("-XXXXXX.tmp"));
    if (probe.open() && (!existing.exists() || existing.isWritable()))
        return beside;
    const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(perUser);
    return perUser + u'/' + name;
}

} // namespace tonquil
