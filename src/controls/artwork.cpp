/*
 * Chooses the artwork file for the interface's language and loads it as an image. SVG files are
 * drawn at the wanted pixel ratio; other formats skip both the language choice and the scaling.
 */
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

QString artworkPathFor(const QString &path, QLocale::Language language,
                       const std::function<bool(const QString &)> &exists)
{
    if (!isSvg(path) || language == QLocale::English || language == QLocale::C
        || language == QLocale::AnyLanguage)
        return path;
    const QString code = QLocale::languageToCode(language);
    if (code.isEmpty())
        return path;
    const qsizetype stem = path.size() - qsizetype(sizeof(".svg") - 1);
    // For "flip.svg" the stem is 4 characters, giving "flip" + ".es" + ".svg"; the suffix keeps
    // its own case.
    const QString twin = path.left(stem) + u'.' + code + path.mid(stem);
    return exists(twin) ? twin : path;
}

QString localizedArtworkPath(const QString &path)
{
    return artworkPathFor(path, QLocale().language(), [](const QString &file) { return QFile::exists(file); });
}

QImage loadArtwork(const QString &path, qreal dpr)
{
    if (!isSvg(path))
        return QImage(path);
    const QString file = localizedArtworkPath(path);
    if (!QFile::exists(file))
        return {};
    QSvgRenderer svg(file);
    if (!svg.isValid())
        return {};
    const QSize logical = svg.defaultSize();
    // Rounded up so no part pixel is lost: 101 at ratio 1.5 becomes 152.
    QImage image(qCeil(logical.width() * dpr), qCeil(logical.height() * dpr),
                 QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels.
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        svg.render(&p, QRectF(0, 0, image.width(), image.height()));
    }
    // Set after painting, because the render rectangle above is in raw pixels.
    image.setDevicePixelRatio(dpr);
    return image;
}

} // namespace tonquil
