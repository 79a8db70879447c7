#include "controls/artwork.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>

namespace tonquil {

bool isSvg(const QString &path)
{
    return path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
}

QImage loadArtwork(const QString &path, qreal dpr)
{
    if (!isSvg(path))
        return QImage(path);
    if (!QFile::exists(path))
        return {};
    QSvgRenderer svg(path);
    if (!svg.isValid())
        return {};
    const QSize logical = svg.defaultSize();
    QImage image(qCeil(logical.width() * dpr), qCeil(logical.height() * dpr),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        svg.render(&p, QRectF(0, 0, image.width(), image.height()));
    }
    image.setDevicePixelRatio(dpr);
    return image;
}

} // namespace tonquil
