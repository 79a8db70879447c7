#include "app/singleinstance.h"

#include "app/messagebox.h"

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

QString SingleInstance::serverName()
{
#ifdef Q_OS_UNIX
    // The session's own runtime folder (XDG_RUNTIME_DIR, else a private folder
    // that Qt makes for the user's uid): one reader per session, out of other users' reach.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!folder.isEmpty())
        return folder + u'/' + QString::fromUtf16(applicationTitle);
#endif
    // Elsewhere local server names are already private to the user's session.
    return QString::fromUtf16(applicationTitle);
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
    QLocalSocket socket;
    socket.connectToServer(serverName());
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
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(serverName())) {
        // Nobody answered on the name, so it is left over from a run that crashed.
        QLocalServer::removeServer(serverName());
        if (!m_server->listen(serverName()))
            return false;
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
            // A peer that never finishes its line is not kept waiting on forever.
            QTimer::singleShot(answerWaitMs, socket, [socket] { socket->abort(); });
        }
    });
    return true;
}

} // namespace tonquil
