// A tiny HTTP/1.1 server on 127.0.0.1 for the tests of the online services; no network beyond this machine.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace testsupport {

class HttpServer
{
public:
    enum class Mode {
        Normal,   // the whole response, then the connection closes
        Hang,     // reads the request and never answers
        Truncate, // announces the whole body (when it announces a length), sends half of it, closes
        Stall,    // sends half of the body, then holds the connection open without a byte more
    };
    struct Response
    {
        int status = 200;
        QByteArray body;
        Mode mode = Mode::Normal;
        QByteArray location; // for redirects
        bool contentLength = true; // false: the body's end is only the connection's end
        // From 0 up: the body is `body` repeated to this many bytes, made as the client
        // takes it, so a huge answer never sits in memory (Normal mode only).
        qint64 generatedSize = -1;
        // From 0 up: this many bytes of the body, then the rest a moment later, so the
        // client sees the end in a read of its own (Normal mode only).
        qsizetype pauseAfter = -1;
        int pauseMs = 100; // how long that pause lasts
        // From 0 up: the Content-Length sent, whatever the body's real size (with contentLength).
        qint64 declaredLength = -1;
    };
    struct Request
    {
        QByteArray method;
        QByteArray path;
    };

    HttpServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                m_open.append(socket);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { onData(socket); });
                QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket](qint64 n) {
                    m_sent += n;
                    pump(socket);
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    m_streams.remove(socket);
                    socket->deleteLater();
                });
            }
        });
    }
    ~HttpServer()
    {
        for (const QPointer<QTcpSocket> &s : m_open)
            delete s.data();
    }

    bool listening() const { return m_server.isListening(); }
    QUrl url(const QString &path = QStringLiteral("/")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    // What a path answers; unknown paths answer 404.
    void route(const QByteArray &path, Response response) { m_routes.insert(path, std::move(response)); }
    const QList<Request> &requests() const { return m_requests; }
    int count(const QByteArray &method) const
    {
        int n = 0;
        for (const Request &r : m_requests)
            n += r.method == method;
        return n;
    }

    // Bytes handed to the system on all connections, heads included.
    qint64 sentBytes() const { return m_sent; }

    // A port on 127.0.0.1 where nothing listens.
    static quint16 closedPort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        return probe.serverPort(); // closed again when probe goes
    }

private:
    void onData(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> first = buffer.left(buffer.indexOf("\r\n")).split(' ');
        m_buffers.remove(socket);
        Request request{first.value(0), first.value(1)};
        m_requests.append(request);
        const Response response = m_routes.value(request.path, Response{404, "not here", Mode::Normal});
        if (response.mode == Mode::Hang)
            return;
        const QByteArray reason = response.status == 200 ? "OK" : "Error";
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason + "\r\n"
                          + "Content-Type: application/octet-stream\r\n"
                          + (response.location.isEmpty() ? QByteArray() : "Location: " + response.location + "\r\n")
                          + (response.contentLength
                                 ? "Content-Length: "
                                           + QByteArray::number(response.declaredLength >= 0 ? response.declaredLength
                                                                                             : bodySize(response))
                                           + "\r\n"
                                 : QByteArray())
                          + "Connection: close\r\n\r\n";
        socket->write(head);
        if (response.generatedSize >= 0) {
            if (request.method == "HEAD" || response.body.isEmpty()) {
                socket->disconnectFromHost();
                return;
            }
            // A window of whole blocks from which any stretch of the endless body is one slice.
            QByteArray window = response.body;
            while (window.size() < pieceBytes + response.body.size())
                window += response.body;
            m_streams.insert(socket, {window, response.body.size(), 0, response.generatedSize});
            pump(socket);
            return;
        }
        if (request.method != "HEAD" && response.mode == Mode::Normal && response.pauseAfter >= 0) {
            socket->write(response.body.left(response.pauseAfter));
            const QByteArray rest = response.body.mid(response.pauseAfter);
            QTimer::singleShot(response.pauseMs, socket, [socket, rest] {
                socket->write(rest);
                socket->disconnectFromHost();
            });
            return;
        }
        if (request.method != "HEAD") {
            const bool half = response.mode == Mode::Truncate || response.mode == Mode::Stall;
            socket->write(half ? response.body.left(response.body.size() / 2) : response.body);
        }
        if (response.mode != Mode::Stall)
            socket->disconnectFromHost();
    }

    struct Stream
    {
        QByteArray window;
        qsizetype period;
        qint64 offset;
        qint64 remaining;
    };
    static constexpr qsizetype pieceBytes = 256 * 1024;

    static qint64 bodySize(const Response &response)
    {
        return response.generatedSize >= 0 ? response.generatedSize : response.body.size();
    }

    // Keeps about a megabyte queued on a streaming connection; the rest waits for the client.
    void pump(QTcpSocket *socket)
    {
        auto it = m_streams.find(socket);
        if (it == m_streams.end())
            return;
        Stream &stream = *it;
        while (stream.remaining > 0 && socket->bytesToWrite() < 4 * pieceBytes) {
            const qsizetype size = qsizetype(qMin<qint64>(pieceBytes, stream.remaining));
            socket->write(stream.window.constData() + stream.offset % stream.period, size);
            stream.offset += size;
            stream.remaining -= size;
        }
        if (stream.remaining == 0 && socket->bytesToWrite() == 0) {
            m_streams.erase(it);
            socket->disconnectFromHost();
        }
    }

    QTcpServer m_server;
    QHash<QByteArray, Response> m_routes;
    QHash<QTcpSocket *, Stream> m_streams;
    qint64 m_sent = 0;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<Request> m_requests;
    QList<QPointer<QTcpSocket>> m_open;
};

} // namespace testsupport
