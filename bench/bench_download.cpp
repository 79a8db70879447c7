// Downloads a large installer from a server on 127.0.0.1 through the real InstallerDownload and
// reports resident memory before, at its peak and after, and the time taken. It asserts nothing.
//   bench_download [size in bytes, K/M/G suffix allowed; default 2G] [--no-digest]
#include "httpserver.h"
#include "base/privatefolder.h"
#include "services/installerdownload.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <cstdio>

using tonquil::InstallerDownload;
using tonquil::PrivateFolder;

namespace {

// VmRSS or VmHWM of this process, in KiB.
long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The peak so far is forgotten, so VmHWM tells the download's own peak.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

qint64 parseSize(QString text)
{
    qint64 unit = 1;
    const QChar last = text.isEmpty() ? QChar() : text.back().toUpper();
    if (last == u'K' || last == u'M' || last == u'G') {
        unit = last == u'K' ? 1024 : last == u'M' ? 1024 * 1024 : qint64(1024) * 1024 * 1024;
        text.chop(1);
    }
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok && n > 0 ? n * unit : -1;
}

double mib(qint64 bytes)
{
    return double(bytes) / (1024 * 1024);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qint64 size = qint64(2) * 1024 * 1024 * 1024;
    bool withDigest = true;
    for (const QString &arg : app.arguments().mid(1)) {
        if (arg == u"--no-digest")
            withDigest = false;
        else if ((size = parseSize(arg)) < 0) {
            std::fprintf(stderr, "usage: bench_download [size[K|M|G]] [--no-digest]\n");
            return 2;
        }
    }

    // A megabyte of varied bytes, repeated: the server makes the body as it goes.
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < block.size(); ++i)
        block[i] = char((i * 131 + i / 977) & 0xFF);
    QByteArray digest;
    QElapsedTimer clock;
    if (withDigest) {
        clock.start();
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (qint64 left = size; left > 0; left -= block.size())
            hash.addData(QByteArrayView(block).first(qsizetype(qMin<qint64>(left, block.size()))));
        digest = hash.result();
        std::printf("expected digest computed in %.1f s\n", clock.elapsed() / 1000.0);
    }

    // The server has a thread of its own, so it can send faster than the reader saves, as a
    // distant server on a fast line does.
    QThread serverThread;
    serverThread.start();
    QObject serverContext;
    serverContext.moveToThread(&serverThread);
    std::unique_ptr<testsupport::HttpServer> server;
    QUrl url;
    const auto inServerThread = [&](auto work) {
        QMetaObject::invokeMethod(&serverContext, work, Qt::BlockingQueuedConnection);
    };
    inServerThread([&] {
        server = std::make_unique<testsupport::HttpServer>();
        testsupport::HttpServer::Response response{200, block};
        response.generatedSize = size;
        server->route("/installer.exe", response);
        url = server->url(QStringLiteral("/installer.exe"));
    });

    QTemporaryDir folder;
    const QString local = folder.filePath(QStringLiteral("installer.exe"));
    InstallerDownload download;
    long peakSampled = 0;
    qint64 lastReceived = 0;
    QObject::connect(&download, &InstallerDownload::progress, [&](qint64 received, qint64) {
        lastReceived = received;
        peakSampled = qMax(peakSampled, statusKb("VmRSS:"));
    });
    InstallerDownload::Outcome outcome = InstallerDownload::Failed;
    QEventLoop loop;
    QObject::connect(&download, &InstallerDownload::finished, [&](InstallerDownload::Outcome o) {
        outcome = o;
        loop.quit();
    });

    std::printf("body %.0f MiB, into %s, digest %s\n", mib(size), qPrintable(folder.path()),
                withDigest ? "checked" : "not set");
    resetPeak();
    std::printf("before: VmRSS %ld KiB, VmHWM %ld KiB\n", statusKb("VmRSS:"), statusKb("VmHWM:"));
    clock.start();
    PrivateFolder held;
    QString heldError;
    if (!held.open(folder.path(), &heldError) || !download.start(url, held.handle(), QFileInfo(local).fileName(), digest)) {
        std::fprintf(stderr, "the download did not start\n");
        return 1;
    }
    loop.exec();
    const double seconds = clock.elapsed() / 1000.0;
    const long peak = statusKb("VmHWM:");
    QCoreApplication::processEvents(); // the finished reply goes
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    qint64 sent = 0;
    inServerThread([&] {
        sent = server->sentBytes();
        server.reset();
    });
    serverThread.quit();
    serverThread.wait();

    std::printf("outcome %s, file %.0f MiB, received %.0f MiB, server sent %.0f MiB\n",
                QMetaEnum::fromType<InstallerDownload::Outcome>().valueToKey(outcome),
                mib(QFileInfo(local).size()), mib(lastReceived), mib(sent));
    std::printf("peak:   VmHWM %ld KiB (highest VmRSS sampled during the download %ld KiB)\n", peak, peakSampled);
    std::printf("after:  VmRSS %ld KiB\n", statusKb("VmRSS:"));
    std::printf("time:   %.1f s, %.0f MiB/s (download, save and check)\n", seconds, mib(size) / seconds);
    QFile::remove(local);
    return outcome == InstallerDownload::Complete ? 0 : 1;
}
