/*
 * Reads service addresses and installer digests from the user's settings store and judges whether
 * an installer address may be used. The URL and digest readers both go through serviceSetting, so
 * trimming and the fallback for blank values apply to both. No value is kept here between calls.
 */
#include "services/servicesettings.h"

#include <QHostAddress>
#include <QSettings>

namespace tonquil {

static QString defaultValue(QLatin1StringView key)
{
    if (key == QLatin1StringView(servicekey::UpdateUrl))
        return QStringLiteral("http://www.norvane.example/updates/vertonquil.txt");
    if (key == QLatin1StringView(servicekey::ProductPageUrl))
        return QStringLiteral("https://download.norvane.example/tonquil/");
    if (key == QLatin1StringView(servicekey::ConnectivityUrl))
        return QStringLiteral("http://www.example.com/");
    if (key == QLatin1StringView(servicekey::DownloadBaseUrl))
        return QStringLiteral("https://download.norvane.example");
    if (key == QLatin1StringView(servicekey::VideoChannelUrl))
        return QStringLiteral("https://video.example/vadivurirurirozoz");
    // Digest keys end here: without a default, an unset digest stays empty and expectedSha256 can
    // report that none is set.
    return {};
}

QString serviceSetting(const char *key)
{
    const QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Norvane"),
                          QStringLiteral("NorvaneTonquil"));
    const QString value = store.value(QLatin1StringView(key)).toString().trimmed();
    return value.isEmpty() ? defaultValue(QLatin1StringView(key)) : value;
}

QUrl serviceUrl(const char *key)
{
    return QUrl(serviceSetting(key), QUrl::StrictMode);
}

QByteArray expectedSha256(const char *key)
{
    const QString text = serviceSetting(key);
    if (text.isEmpty())
        return {};
    // toHex() writes lower case, so an upper-case digest would fail the comparison below without
    // this.
    const QByteArray hex = text.toLatin1().toLower();
    // The fallback text has 15 bytes and so can never equal a 32-byte SHA-256.
    const QByteArray raw = QByteArray::fromHex(hex);
    // fromHex skips what is not a hex digit; a real digest converts whole. A
    // digest that was set but is garbled must still stop the installer.
    return raw.size() == 32 && raw.toHex() == hex ? raw : QByteArrayLiteral("unusable digest");
}

bool isSecureInstallerUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https")
        return true;
    if (scheme != u"http")
        return false;
    const QString host = url.host().toLower();
    return host == u"localhost" || QHostAddress(host).isLoopback();
}

} // namespace tonquil
