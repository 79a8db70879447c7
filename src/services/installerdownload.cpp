#include "services/installerdownload.h"

#include "base/savefile.h"
#include "services/servicesettings.h"

#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tonquil {

int InstallerDownload::stallTimeoutMs = 30000;

// What the network may hold ahead of the disk, and the size of each read.
static constexpr qint64 readBufferBytes = 512 * 1024;
static constexpr qsizetype chunkBytes = 1024 * 1024;

InstallerDownload::InstallerDownload(QObject *parent)
    : QObject(parent)
{
    m_network.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    m_checkTimer.setInterval(0);
    connect(&m_checkTimer, &QTimer::timeout, this, &InstallerDownload::checkStep);
}

InstallerDownload::~InstallerDownload()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    if (m_checking)
        removeSavedFile();
}

bool InstallerDownload::start(const QUrl &url, int folderFd, const QString &name, const QByteArray &expectedSha256)
{
    if (isRunning() || !isSecureInstallerUrl(url))
        return false;
    // An installer left from an earlier run must never be the one started.
    if (::unlinkat(folderFd, QFile::encodeName(name).constData(), 0) != 0 && errno != ENOENT)
        return false;
    m_file = std::make_unique<WholeFileWriter>(folderFd, name);
    if (!m_file->open(0600)) {
        m_file.reset();
        return false;
    }
    m_folderFd = folderFd;
    m_name = name;
    m_expected = expectedSha256;
    m_received = 0;
    m_buffer.resize(chunkBytes);

    QNetworkRequest request(url);
    request.setTransferTimeout(stallTimeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    m_reply = m_network.get(request);
    // Bounded, so the network waits for the disk instead of piling the file up in memory.
    m_reply->setReadBufferSize(readBufferBytes);
    connect(m_reply, &QNetworkReply::redirected, this, [this](const QUrl &target) {
        // A secure address must not hand the installer over to an insecure one.
        if (isSecureInstallerUrl(target))
            Q_EMIT m_reply->redirectAllowed();
        else
            m_reply->abort();
    });
    // Progress comes from the bytes read here: the reply's own progress signal is rate-limited
    // and waits for the next chunk, so a download that stalls would never show what arrived.
    connect(m_reply, &QNetworkReply::readyRead, this, &InstallerDownload::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &InstallerDownload::onFinished);
    return true;
}

void InstallerDownload::onReadyRead()
{
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An error page is not an installer: read to keep the transfer going, keep none of it.
    const bool keep = status == 200;
    qint64 arrived = 0;
    while (m_reply->bytesAvailable() > 0) {
        const qint64 n = m_reply->read(m_buffer.data(), m_buffer.size());
        if (n <= 0)
            break;
        if (!keep)
            continue;
        if (!m_file->write(m_buffer.constData(), n)) {
            // A full disk ends the download now rather than after the rest of the file.
            qWarning("Cannot save the installer %s: %s", qPrintable(m_name), qPrintable(m_file->errorString()));
            endReply();
            return fail(Failed);
        }
        m_received += n;
        arrived += n;
    }
    if (arrived > 0)
        Q_EMIT progress(m_received, announcedTotal());
}

qint64 InstallerDownload::announcedTotal() const
{
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() ? qMax<qint64>(length.toLongLong(), 0) : 0;
}

void InstallerDownload::endReply()
{
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void InstallerDownload::cancel()
{
    if (m_reply) {
        endReply();
        return fail(Cancelled);
    }
    if (m_checking)
        fail(Cancelled);
}

void InstallerDownload::onFinished()
{
    if (m_reply->bytesAvailable() > 0)
        onReadyRead();
    if (!m_reply)
        return; // the last chunk could not be written
    QNetworkReply *reply = m_reply;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // A connection that just ends may have been cut anywhere: only a declared length
    // met exactly, or the digest checked below, tells that the installer is whole. Bytes
    // past a declared length never reach us (the network layer stops the body there), so
    // a length declared too short is caught by the digest alone.
    const bool lengthMet = length.isValid() && length.toLongLong() == m_received;
    const bool ok = reply->error() == QNetworkReply::NoError && status == 200 && (lengthMet || !length.isValid());
    reply->deleteLater();
    m_reply = nullptr;
    if (ok && !lengthMet && m_expected.isEmpty())
        return fail(Unchecked);
    if (!ok || !m_file->commit()) {
        if (m_file && !m_file->errorString().isEmpty())
            qWarning("Cannot save the installer %s: %s", qPrintable(m_name), qPrintable(m_file->errorString()));
        return fail(Failed);
    }
    startCheck();
}

bool InstallerDownload::savedFileIsSound() const
{
    // Judged on the file that was written, through its own descriptor, and on the entry
    // that now has the name: both must be that file, the user's, for the user alone.
    struct stat file;
    struct stat entry;
    return ::fstat(m_file->committedHandle(), &file) == 0
           && ::fstatat(m_folderFd, QFile::encodeName(m_name).constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0
           && S_ISREG(file.st_mode) && file.st_uid == ::geteuid() && (file.st_mode & 07777) == 0700
           && file.st_size == m_received && entry.st_dev == file.st_dev && entry.st_ino == file.st_ino;
}

void InstallerDownload::removeSavedFile()
{
    ::unlinkat(m_folderFd, QFile::encodeName(m_name).constData(), 0);
}

void InstallerDownload::startCheck()
{
    m_checking = true;
    // Executable by the user alone, set on the very file written.
    if (::fchmod(m_file->committedHandle(), 0700) != 0 || !savedFileIsSound())
        return fail(Failed);
    if (m_expected.isEmpty())
        return checkStep();
    m_hash.reset();
    m_checked = 0;
    m_checkTimer.start();
}

void InstallerDownload::checkStep()
{
    if (!m_expected.isEmpty()) {
        ssize_t n;
        do
            n = ::pread(m_file->committedHandle(), m_buffer.data(), size_t(m_buffer.size()), m_checked);
        while (n < 0 && errno == EINTR);
        if (n > 0) {
            m_hash.addData(QByteArrayView(m_buffer.constData(), n));
            m_checked += n;
            return;
        }
        m_checkTimer.stop();
        if (n < 0 || m_checked != m_received)
            return fail(Failed);
        if (m_hash.result() != m_expected)
            return fail(DigestMismatch);
    }
    if (!savedFileIsSound())
        return fail(Failed);
    m_checking = false;
    m_file.reset();
    m_buffer = QByteArray();
    Q_EMIT finished(Complete);
}

void InstallerDownload::fail(Outcome outcome)
{
    m_checkTimer.stop();
    if (m_checking)
        removeSavedFile(); // saved, but failed its check
    m_checking = false;
    m_file.reset(); // a file not yet committed goes with its writer
    m_buffer = QByteArray();
    Q_EMIT finished(outcome);
}

} // namespace tonquil
