#include "services/installerdownload.h"

#include "services/servicesettings.h"

#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

namespace tonquil {

int InstallerDownload::stallTimeoutMs = 30000;

InstallerDownload::InstallerDownload(QObject *parent)
    : QObject(parent)
{
    m_network.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

InstallerDownload::~InstallerDownload()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    if (m_file)
        m_file->cancelWriting();
}

bool InstallerDownload::start(const QUrl &url, const QString &localFile, const QByteArray &expectedSha256)
{
    if (isRunning() || !isSecureInstallerUrl(url))
        return false;
    m_file = std::make_unique<QSaveFile>(localFile);
    // Written beside the target and renamed only when complete and verified.
    if (!m_file->open(QIODevice::WriteOnly)) {
        m_file.reset();
        return false;
    }
    m_expected = expectedSha256;
    m_hash.reset();
    m_received = 0;
    m_writeFailed = false;

    QNetworkRequest request(url);
    request.setTransferTimeout(stallTimeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    m_reply = m_network.get(request);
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
    const QByteArray chunk = m_reply->readAll();
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An error page is not an installer: keep it out of the file and the digest.
    if (status != 200 || m_writeFailed)
        return;
    m_received += chunk.size();
    m_hash.addData(chunk);
    if (m_file->write(chunk) != chunk.size())
        m_writeFailed = true;
    if (!chunk.isEmpty())
        Q_EMIT progress(m_received, announcedTotal());
}

qint64 InstallerDownload::announcedTotal() const
{
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() ? qMax<qint64>(length.toLongLong(), 0) : 0;
}

void InstallerDownload::cancel()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    fail(Cancelled);
}

void InstallerDownload::onFinished()
{
    QNetworkReply *reply = m_reply;
    if (reply->bytesAvailable() > 0)
        onReadyRead();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    const bool whole = !length.isValid() || length.toLongLong() == m_received;
    const bool ok = reply->error() == QNetworkReply::NoError && status == 200 && whole && !m_writeFailed;
    reply->deleteLater();
    m_reply = nullptr;
    if (!ok)
        return fail(Failed);
    if (!m_expected.isEmpty() && m_hash.result() != m_expected)
        return fail(DigestMismatch);
    if (!m_file->commit())
        return fail(Failed);
    m_file.reset();
    Q_EMIT finished(Complete);
}

void InstallerDownload::fail(Outcome outcome)
{
    m_file->cancelWriting();
    m_file->commit(); // removes the partial file
    m_file.reset();
    Q_EMIT finished(outcome);
}

} // namespace tonquil
