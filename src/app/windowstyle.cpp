/*
 * Looks a style name up and sets its sheet on the whole application. The sheet is read from the
 * resources, so these must be registered before the first call.
 */
#include "app/windowstyle.h"

#include <QApplication>
#include <QFile>

namespace tonquil {

QString registeredStyleSheet(const QString &name)
{
    if (name.compare(QString::fromUtf16(programStyleName), Qt::CaseInsensitive) != 0)
        return {};
    QFile file(QStringLiteral(":/styles/DARedaruva.qss"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

std::optional<QString> applyWindowStyle(const QString &name)
{
    const QString sheet = registeredStyleSheet(name);
    // An unknown name, an unreadable file and an empty sheet all arrive here as an empty string.
    if (sheet.isEmpty())
        return QStringLiteral("Style '%1' not found").arg(name);
    qApp->setStyleSheet(sheet);
    return std::nullopt;
}

} // namespace tonquil
