#include "testsupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace testsupport {

void isolateUserFolders()
{
    static QTemporaryDir home;
    const QString root = home.path();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root + "/cache"));
    QDir().mkpath(root + "/config");
    QDir().mkpath(root + "/data");
}

QByteArray makePdf(int pages, double widthPt, double heightPt)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QSizeF(widthPt, heightPt), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(72);
        QPainter p(&writer);
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                writer.newPage();
            // A black block whose height tells the page apart in a rendered image.
            p.fillRect(QRectF(10, 10, 20, 10 + i), Qt::black);
            p.drawText(QPointF(40, 40), QStringLiteral("Page %1").arg(i));
        }
    }
    return bytes;
}

QString readFile(const QString &path)
{
    return QString::fromUtf8(readBytes(path));
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

} // namespace testsupport
