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

namespace tonquil {

class WholeFileWriter;

class InstallerDownload : public QObject
{
    Q_OBJECT
public:
    // Unchecked: the whole body arrived as far as the connection tells, but neither a length
    // the server declared nor a configured digest shows that it is the whole installer.
    enum Outcome { Complete, Failed, DigestMismatch, Cancelled, Unchecked };
    Q_ENUM(Outcome)

    explicit InstallerDownload(QObject *parent = nullptr);
    ~InstallerDownload() override;

    // Starts fetching url into the entry name of the folder held open by folderFd (which
    // must stay open until finished()), streamed to the disk as it arrives; whatever has
    // the name already (a link included) is replaced, never written through. The file
    // ends executable by the user alone. It is Complete only when its completeness is
    // known: a non-empty expectedSha256 (32 raw bytes) matched the file as read back from
    // the disk, or, without one, the server declared a length and exactly that many bytes
    // arrived. False, and nothing started, while another download runs or when the
    // address is not a secure one.
    bool start(const QUrl &url, int folderFd, const QString &name, const QByteArray &expectedSha256 = {});
    // True from start() until finished(), the check of the saved file included.
    bool isRunning() const { return m_reply != nullptr || m_checking; }
    // Stops a running download at once and removes its file; finished() tells Cancelled.
    void cancel();

    // No byte for this long ends the download (the connection included).
    static int stallTimeoutMs;

Q_SIGNALS:
    // Bytes of the installer received so far and the total (0 when the server does not say); after every chunk.
    void progress(qint64 received, qint64 total);
    // The file exists at its place exactly when the outcome is Complete: a file of this
    // user's, mode 0700, the very one that was written and checked.
    void finished(tonquil::InstallerDownload::Outcome outcome);

private:
    void onReadyRead();
    void onFinished();
    void startCheck();
    void checkStep();
    void endReply();
    bool savedFileIsSound() const;
    void removeSavedFile();
    void fail(Outcome outcome);
    qint64 announcedTotal() const;

    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<WholeFileWriter> m_file;
    int m_folderFd = -1;
    QString m_name;
    QByteArray m_expected;
    QByteArray m_buffer;
    qint64 m_received = 0;

    // The committed file read back in steps through its own descriptor, so a large one
    // keeps the window responsive.
    bool m_checking = false;
    QTimer m_checkTimer;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    qint64 m_checked = 0;
};

} // namespace tonquil
