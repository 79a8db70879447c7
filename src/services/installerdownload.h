// Fetches one installer into a file: secure transport only, time limits, an optional digest, no file left on failure.
#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <memory>

#include <QNetworkReply>
class QSaveFile;

namespace tonquil {

class InstallerDownload : public QObject
{
    Q_OBJECT
public:
    enum Outcome { Complete, Failed, DigestMismatch, Cancelled };
    Q_ENUM(Outcome)

    explicit InstallerDownload(QObject *parent = nullptr);
    ~InstallerDownload() override;

    // Starts fetching url into localFile; a non-empty expectedSha256 (32 raw
    // bytes) must match the whole file. False, and nothing started, while
    // another download runs or when the address is not a secure one.
    bool start(const QUrl &url, const QString &localFile, const QByteArray &expectedSha256 = {});
    bool isRunning() const { return m_reply != nullptr; }
    // Stops a running download at once and removes its partial file; finished() tells Cancelled.
    void cancel();

    // No byte for this long ends the download (the connection included).
    static int stallTimeoutMs;

Q_SIGNALS:
    // Bytes of the installer received so far and the total (0 when the server does not say); after every chunk.
    void progress(qint64 received, qint64 total);
    // The file exists at its place exactly when the outcome is Complete.
    void finished(tonquil::InstallerDownload::Outcome outcome);

private:
    void onReadyRead();
    void onFinished();
    void fail(Outcome outcome);
    qint64 announcedTotal() const;

    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<QSaveFile> m_file;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    QByteArray m_expected;
    qint64 m_received = 0;
    bool m_writeFailed = false;
};

} // namespace tonquil
