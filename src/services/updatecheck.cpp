#include "services/updatecheck.h"

#include "base/installpath.h"
#include "base/messagebox.h"
#include "base/savefile.h"
#include "base/writablefile.h"
#include "links/urlopener.h"
#include "services/servicesettings.h"
#include "services/versionfile.h"

#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QWidget>
#include <utility>

namespace tonquil {

int UpdateCheck::connectivityTimeoutMs = 3000;
int UpdateCheck::fetchTimeoutMs = 5000;

// The version file is a few lines; anything bigger is not one.
static constexpr qint64 maxVersionFileBytes = 64 * 1024;
static constexpr qint64 versionReadBufferBytes = 16 * 1024;

QString localVersionFilePath(const QString &folder)
{
    return writableFilePath(folder, QStringLiteral("vertonquil.txt"));
}

UpdateCheck::UpdateCheck(QWidget *owner, QObject *parent)
    : QObject(parent)
    , m_owner(owner)
{
    m_deadline.setSingleShot(true);
    // A server that trickles bytes never trips the transfer limit; this ends it anyway.
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        if (m_reply)
            m_reply->abort();
    });
}

void UpdateCheck::onSecondTick()
{
    if (m_checkeada)
        return;
    m_openPageOnYes = true;
    descargarAct(serviceUrl(servicekey::UpdateUrl), localVersionFilePath(executableFolder()));
}

bool UpdateCheck::descargarAct(const QUrl &OrigFile, const QString &DestFile)
{
    if (m_checkeada)
        return false;
    m_checkeada = true;
    m_origFile = OrigFile;
    m_destFile = DestFile;
    m_reply = send(serviceUrl(servicekey::ConnectivityUrl), true, connectivityTimeoutMs);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateCheck::connectivityDone);
    return true;
}

QNetworkReply *UpdateCheck::send(const QUrl &url, bool head, int timeoutMs)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    m_deadline.start(2 * timeoutMs);
    return head ? m_network.head(request) : m_network.get(request);
}

void UpdateCheck::connectivityDone()
{
    const bool online = m_reply->error() == QNetworkReply::NoError;
    m_reply->deleteLater();
    m_reply = nullptr;
    m_deadline.stop();
    if (!online)
        return end(false);
    QFile::remove(m_destFile);
    m_received.clear();
    m_tooBig = false;
    m_reply = send(m_origFile, false, fetchTimeoutMs);
    // A small buffer keeps the transfer from running far ahead of the limit below.
    m_reply->setReadBufferSize(versionReadBufferBytes);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxVersionFileBytes) {
            m_tooBig = true;
            m_reply->abort();
        }
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateCheck::versionDataArrived);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateCheck::fetchDone);
}

void UpdateCheck::versionDataArrived()
{
    if (m_tooBig)
        return;
    // One byte past the limit is enough to know the answer is no version file.
    m_received += m_reply->read(maxVersionFileBytes + 1 - m_received.size());
    if (m_received.size() > maxVersionFileBytes) {
        m_tooBig = true;
        m_received.clear();
        m_reply->abort(); // may finish the check at once: m_reply is gone after this
    }
}

void UpdateCheck::fetchDone()
{
    QNetworkReply *reply = m_reply;
    if (!m_tooBig && reply->isOpen()) {
        m_received += reply->read(maxVersionFileBytes + 1 - m_received.size());
        m_tooBig = m_received.size() > maxVersionFileBytes;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool fetched = !m_tooBig && reply->error() == QNetworkReply::NoError && status == 200;
    reply->deleteLater();
    m_reply = nullptr;
    m_deadline.stop();

    QByteArray bytes;
    if (fetched) {
        bytes = std::exchange(m_received, {});
        // The copy is only kept for the next run: a disk that cannot take it must not hide the news.
        QString error;
        if (!writeWholeFile(m_destFile, bytes, &error))
            qWarning("Cannot save the version file %s: %s", qPrintable(m_destFile), qPrintable(error));
    } else {
        m_received.clear();
        // A copy left from before (one that could not be deleted) is judged like a new one.
        QFile local(m_destFile);
        if (!local.open(QIODevice::ReadOnly))
            return end(false);
        bytes = local.read(maxVersionFileBytes);
    }
    const std::optional<QString> message = updateMessage(readVersionLines(bytes));
    if (!message)
        return end(false);
    const auto answer = showTitledMessage(m_owner, tr("New Update Available"),
                                          displayedUpdateMessage(*message),
                                          QMessageBox::Information, QMessageBox::Yes | QMessageBox::No);
    end(answer == QMessageBox::Yes);
}

void UpdateCheck::end(bool accepted)
{
    if (accepted && m_openPageOnYes)
        openExternal(serviceUrl(servicekey::ProductPageUrl));
    Q_EMIT finished(accepted);
}

} // namespace tonquil
