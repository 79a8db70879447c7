// The reader's own settings store for its online services: addresses and installer digests.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace tonquil {

namespace servicekey {
inline constexpr char UpdateUrl[] = "UpdateUrl";
inline constexpr char ProductPageUrl[] = "ProductPageUrl";
inline constexpr char ConnectivityUrl[] = "ConnectivityUrl";
inline constexpr char DownloadBaseUrl[] = "DownloadBaseUrl";
inline constexpr char VideoChannelUrl[] = "VideoChannelUrl";
// Hex SHA-256 of each installer; when set, a download that does not match is thrown away.
inline constexpr char BeatrellInstallerSha256[] = "BeatrellInstallerSha256";
inline constexpr char KestrowInstallerSha256[] = "KestrowInstallerSha256";
} // namespace servicekey

// The value of a key of Norvane/NorvaneTonquil, or its default when unset or blank.
QString serviceSetting(const char *key);
QUrl serviceUrl(const char *key);

// The expected digest of an installer as 32 raw bytes; empty when none is set.
// A garbled value gives bytes that match no file, so nothing unchecked runs.
QByteArray expectedSha256(const char *key);

// Installers come only over HTTPS, or plain HTTP from this very machine.
bool isSecureInstallerUrl(const QUrl &url);

} // namespace tonquil
