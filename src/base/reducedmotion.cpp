/*
 * Looks for a sign of switched-off animations in the GTK 3, GTK 4 and KDE settings files under the
 * given folder, in that order. The first sign found answers true; missing files and missing keys
 * count as no wish.
 */
#include "base/reducedmotion.h"

#include <QFileInfo>
#include <QSettings>

namespace tonquil {

namespace {

bool switchedOff(const QString &file, const QString &key)
{
    if (!QFileInfo(file).isFile())
        return false;
    const QSettings settings(file, QSettings::IniFormat);
    // A missing key gives an empty string, which matches none of the words below.
    const QString value = settings.value(key).toString().trimmed().toLower();
    return value == QLatin1String("false") || value == QLatin1String("0") || value == QLatin1String("no");
}

} // namespace

bool prefersReducedMotion(const QString &configHome)
{
    if (configHome.isEmpty())
        return false;
    for (const char *gtk : {"/gtk-3.0/settings.ini", "/gtk-4.0/settings.ini"}) {
        if (switchedOff(configHome + QLatin1String(gtk), QStringLiteral("Settings/gtk-enable-animations")))
            return true;
    }
    const QString kde = configHome + QStringLiteral("/kdeglobals");
    if (!QFileInfo(kde).isFile())
        return false;
    const QSettings settings(kde, QSettings::IniFormat);
    bool ok = false;
    const double factor = settings.value(QStringLiteral("KDE/AnimationDurationFactor")).toDouble(&ok);
    // Without ok, a missing or unreadable factor would convert to 0 and pass for "instant".
    return ok && factor == 0;
}

} // namespace tonquil
