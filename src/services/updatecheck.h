// The once-per-run update check: connectivity test, version file fetch, the question, the product page.
#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <QNetworkReply>
class QWidget;

namespace tonquil {

// Where the local copy of the version file lives: beside the executable, or
// the per-user data folder when that folder cannot be written.
QString localVersionFilePath(const QString &folder);

class UpdateCheck : public QObject
{
    Q_OBJECT
public:
    // owner: the window that owns the question box.
    explicit UpdateCheck(QWidget *owner, QObject *parent = nullptr);

    // The check has been started in this run; set before any network access, never cleared.
    bool checkeada() const { return m_checkeada; }

    // The update step of the one-second timer: the first call starts the check
    // with the addresses of the settings store; Yes opens the product page.
    void onSecondTick();

    // Starts the check of OrigFile into DestFile without waiting; false when a
    // check already ran in this run. finished() tells the answer.
    bool descargarAct(const QUrl &OrigFile, const QString &DestFile);

    bool running() const { return m_reply != nullptr; }

    // Time limits: the connectivity test, and the version file (no byte for this long).
    static int connectivityTimeoutMs;
    static int fetchTimeoutMs;

Q_SIGNALS:
    // The check is over; accepted exactly when the user answered Yes.
    void finished(bool accepted);

private:
    void connectivityDone();
    void versionDataArrived();
    void fetchDone();
    void end(bool accepted);
    QNetworkReply *send(const QUrl &url, bool head, int timeoutMs);

    QPointer<QWidget> m_owner;
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    QTimer m_deadline;
    QUrl m_origFile;
    QString m_destFile;
    QByteArray m_received;
    bool m_tooBig = false;
    bool m_checkeada = false;
    bool m_openPageOnYes = false;
};

} // namespace tonquil
