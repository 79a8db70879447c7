// One reader per user: a later start asks the running one to come forward and
// learns whether it reads the same book folder, then exits.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QLocalServer;
class QLocalSocket;

namespace tonquil {

// What the running reader answered a later start.
struct RunningReaderAnswer
{
    bool sameFolder = true;
    QString folder; // the running reader's book folder, when it reads another one
};

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(QObject *parent = nullptr);

    // The name under which the running instance listens: the title, in a private folder of
    // the user's (see privateRuntimeFolder). Empty when there is none; `refused` says why.
    static QString serverName(QStringList *refused = nullptr);

    // Asks a running reader to restore itself and tells it the book folder this
    // start wants. Empty when no reader of this user runs.
    static std::optional<RunningReaderAnswer> askRunningInstanceToShow(const QString &bookFolder);

    // Starts listening for later starts on behalf of a reader of `bookFolder`. A
    // stale name left by a crashed run is taken over. False when later starts cannot
    // find this one; errorString() says why.
    bool listen(const QString &bookFolder);
    QString errorString() const { return m_error; }

    // Whether two spellings name the same folder, links and "." or ".." resolved.
    static bool sameFolder(const QString &a, const QString &b);

    // Whether the other end of a connection runs as this user; only such a peer is trusted.
    static bool peerIsThisUser(const QLocalSocket &socket);

Q_SIGNALS:
    void showRequested();

private:
    void answer(QLocalSocket *socket);

    QLocalServer *m_server = nullptr;
    QString m_bookFolder;
    QString m_error;
};

} // namespace tonquil
