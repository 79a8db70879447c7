// One reader per user: a later start asks the running one to come forward, then exits.
#pragma once

#include <QObject>

class QLocalServer;
class QLocalSocket;

namespace tonquil {

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(QObject *parent = nullptr);

    // The name under which the running instance listens: the title, in the user's session.
    static QString serverName();

    // True when a running instance answered and was asked to restore itself.
    static bool askRunningInstanceToShow();

    // Starts listening for later starts. A stale name left by a crashed run is taken over.
    bool listen();

    // Whether the other end of a connection runs as this user; only such a peer is trusted.
    static bool peerIsThisUser(const QLocalSocket &socket);

Q_SIGNALS:
    void showRequested();

private:
    QLocalServer *m_server = nullptr;
};

} // namespace tonquil
