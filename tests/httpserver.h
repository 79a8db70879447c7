// A tiny HTTP/1.1 server on 127.0.0.1 for the tests of the online services; no network beyond this machine.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace testsupport {

class HttpServer
{
public:
    enum class Mode {
        Normal,   // the whole response, then the connection closes
        Hang,     // reads the request and never answers
        Truncate, // announces the whole body, sends half of it, closes
        Stall,    // sends half of the body, then holds the connection open without a byte more
    };
    struct Response
    {
        int status = 200;
        QByteArray body;
        Mode mode = Mode::Normal;
        QByteArray location; // for redirects
        bool contentLength = true; // false: the body's end is only the connection's end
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
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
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
                                 ? "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n"
                                 : QByteArray())
                          + "Connection: close\r\n\r\n";
        socket->write(head);
        if (request.method != "HEAD") {
            const bool half = response.mode == Mode::Truncate || response.mode == Mode::Stall;
            socket->write(half ? response.body.left(response.body.size() / 2) : response.body);
        }
        if (response.mode != Mode::Stall)
            socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QByteArray, Response> m_routes;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<Request> m_requests;
    QList<QPointer<QTcpSocket>> m_open;
};

} // namespace testsupport
