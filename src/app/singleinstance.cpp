#include "app/singleinstance.h"

#include "app/runtimefolder.h"
#include "base/messagebox.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace tonquil {

// One line each way. A later start sends "show <folder>", the folder percent-encoded so
// that no byte of a path can break the line; the running reader answers "same" or
// "other <its folder>". A line that is not one of these gets no answer.
static const QByteArray showCommand = "show ";
static const QByteArray sameAnswer = "same";
static const QByteArray otherAnswer = "other ";
// A folder path, percent-encoded, stays far below this.
constexpr qint64 longestLine = 16 * 1024;
constexpr int answerWaitMs = 5000;
// A later start writes its line as soon as it is connected: a peer silent this long is not
// waiting for anything, and is not held.
constexpr int silentPeerMs = 1000;

static QByteArray encodedFolder(const QString &folder)
{
    return QUrl::toPercentEncoding(folder);
}

// The folder of a received line, or empty when the line names none.
static QString decodedFolder(const QByteArray &encoded)
{
    if (encoded.isEmpty() || encoded.contains(' '))
        return {};
    const QString folder = QUrl::fromPercentEncoding(encoded);
    return QDir::isAbsolutePath(folder) ? folder : QString();
}

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{
}

QString SingleInstance::serverName(QStringList *refused)
{
    const QString title = QString::fromUtf16(applicationTitle);
#ifdef Q_OS_UNIX
    // A folder of the user's own: one reader per user, and no other user can hold the
    // name first. Without one there is no name: a bare one would lie in the shared folder.
    const QString folder = privateRuntimeFolder(QFile::encodeName(title).size(), refused);
    return folder.isEmpty() ? QString() : folder + u'/' + title;
#else
    Q_UNUSED(refused);
    // Elsewhere local server names are already private to the user's session.
    return title;
#endif
}

bool SingleInstance::peerIsThisUser(const QLocalSocket &socket)
{
#if defined(Q_OS_LINUX)
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == ::getuid();
#elif defined(Q_OS_UNIX)
    uid_t uid = 0;
    gid_t gid = 0;
    if (getpeereid(int(socket.socketDescriptor()), &uid, &gid) != 0)
        return false;
    return uid == ::getuid();
#else
    Q_UNUSED(socket);
    return true; // local server names are private to the user's session here
#endif
}

bool SingleInstance::sameFolder(const QString &a, const QString &b)
{
    const auto canonical = [](const QString &folder) {
        const QString resolved = QFileInfo(folder).canonicalFilePath();
        return resolved.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : resolved;
    };
    return canonical(a) == canonical(b);
}

std::optional<RunningReaderAnswer> SingleInstance::askRunningInstanceToShow(const QString &bookFolder)
{
    const QString name = serverName();
    if (name.isEmpty())
        return std::nullopt;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(1000))
        return std::nullopt;
    // Another user's socket under our name is no reader of ours: start normally.
    if (!peerIsThisUser(socket))
        return std::nullopt;
    socket.write(showCommand + encodedFolder(bookFolder) + '\n');
    socket.waitForBytesWritten(1000);
    // A reader busy with its start answers late; one that never does has still been asked to show.
    RunningReaderAnswer answer;
    QDeadlineTimer deadline(answerWaitMs);
    while (!socket.canReadLine() && socket.bytesAvailable() < longestLine && !deadline.hasExpired()
           && socket.state() == QLocalSocket::ConnectedState)
        socket.waitForReadyRead(int(deadline.remainingTime()));
    const QByteArray line = socket.readLine(longestLine).trimmed();
    if (line.startsWith(otherAnswer)) {
        answer.folder = decodedFolder(line.mid(otherAnswer.size()));
        answer.sameFolder = answer.folder.isEmpty();
    }
    socket.disconnectFromServer();
    return answer;
}

void SingleInstance::answer(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() >= longestLine)
            socket->abort(); // no line of ours is that long
        return;
    }
    const QByteArray line = socket->readLine(longestLine);
    const QString wanted = line.startsWith(showCommand) && line.endsWith('\n')
            ? decodedFolder(line.mid(showCommand.size()).chopped(1))
            : QString();
    if (wanted.isEmpty()) {
        socket->abort();
        return;
    }
    // The running reader comes forward either way: the user looks for it next.
    Q_EMIT showRequested();
    socket->write(sameFolder(wanted, m_bookFolder) ? sameAnswer + '\n'
                                                   : otherAnswer + encodedFolder(m_bookFolder) + '\n');
    socket->disconnectFromServer();
}

bool SingleInstance::listen(const QString &bookFolder)
{
    m_bookFolder = bookFolder;
    QStringList refused;
    const QString name = serverName(&refused);
    if (name.isEmpty()) {
        m_error = QStringLiteral("no private folder for the instance socket (%1)").arg(refused.join(QStringLiteral("; ")));
        return false;
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        // Nobody answered on the name, so it is left over from a run that crashed.
        QLocalServer::removeServer(name);
        if (!m_server->listen(name)) {
            m_error = name + QStringLiteral(": ") + m_server->errorString();
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            if (!peerIsThisUser(*socket)) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QTimer::singleShot(silentPeerMs, socket, [socket] {
                // Bytes the event loop has not taken in yet count as said.
                if (socket->state() == QLocalSocket::ConnectedState && socket->bytesAvailable() == 0
                    && !socket->waitForReadyRead(0))
                    socket->abort();
            });
            // A peer that never finishes its line is not kept waiting on forever.
            QTimer::singleShot(answerWaitMs, socket, [socket] { socket->abort(); });
        }
    });
    return true;
}

} // namespace tonquil
