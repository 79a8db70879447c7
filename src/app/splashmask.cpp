#include "app/splashmask.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace tonquil {

namespace {

// How much of a pixel is magenta, from 0 to 1, when it blends magenta over a
// near-grey colour: red and blue stand out over green by the magenta part.
double magentaShare(QRgb pixel)
{
    const int green = qGreen(pixel);
    return std::max(0, std::min(qRed(pixel) - green, qBlue(pixel) - green)) / 255.0;
}

// Above this a pixel is cut away; up to clean it is frame colour.
constexpr double mostlyMagenta = 0.5;
constexpr double clean = 0.08;

} // namespace

SplashCutOut cutOutMagenta(const QImage &source, QSize logicalSize)
{
    QImage picture = source.convertToFormat(QImage::Format_RGB32);
    const int width = picture.width();
    const int height = picture.height();
    const auto at = [&](int x, int y) { return picture.pixel(x, y); };

    // The see-through part: mostly magenta, and joined to the picture's border.
    QList<bool> outside(qsizetype(width) * height, false);
    QList<QPoint> pending;
    const auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        bool &seen = outside[qsizetype(y) * width + x];
        if (!seen && magentaShare(at(x, y)) >= mostlyMagenta) {
            seen = true;
            pending.append(QPoint(x, y));
        }
    };
    for (int x = 0; x < width; ++x) {
        visit(x, 0);
        visit(x, height - 1);
    }
    for (int y = 0; y < height; ++y) {
        visit(0, y);
        visit(width - 1, y);
    }
    QList<QPoint> cut;
    while (!pending.isEmpty()) {
        const QPoint p = pending.takeLast();
        cut.append(p);
        visit(p.x() + 1, p.y());
        visit(p.x() - 1, p.y());
        visit(p.x(), p.y() + 1);
        visit(p.x(), p.y() - 1);
    }

    // The mask is in logical pixels: one shows when most of its device pixels do.
    const double ratioX = double(width) / logicalSize.width();
    const double ratioY = double(height) / logicalSize.height();
    const auto cell = [&](int lx, int ly) {
        return QRect(QPoint(int(std::floor(lx * ratioX)), int(std::floor(ly * ratioY))),
                     QPoint(std::max(int(std::floor(lx * ratioX)), int(std::ceil((lx + 1) * ratioX)) - 1),
                            std::max(int(std::floor(ly * ratioY)), int(std::ceil((ly + 1) * ratioY)) - 1)))
                .intersected(picture.rect());
    };
    QImage shown(logicalSize, QImage::Format_ARGB32);
    shown.fill(Qt::black);
    QList<bool> hidden(qsizetype(width) * height, false); // device pixels under a cut-away logical one
    for (int ly = 0; ly < logicalSize.height(); ++ly) {
        for (int lx = 0; lx < logicalSize.width(); ++lx) {
            const QRect r = cell(lx, ly);
            int cutAway = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    cutAway += outside[qsizetype(y) * width + x];
            if (r.isEmpty() || 2 * cutAway < r.width() * r.height())
                continue;
            shown.setPixel(lx, ly, qRgba(0, 0, 0, 0));
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    hidden[qsizetype(y) * width + x] = true;
        }
    }

    // The fringe that still shows: pinkish pixels near the cut. Each takes the colour of
    // the nearest clean frame pixel, so the edge reads as the frame's.
    const int reach = std::max(2, int(std::ceil(2 * std::max(ratioX, ratioY))));
    const auto isFringe = [&](int x, int y) {
        const qsizetype i = qsizetype(y) * width + x;
        return !hidden[i] && (outside[i] || magentaShare(at(x, y)) > clean);
    };
    QList<QPoint> fringe;
    QList<bool> listed(qsizetype(width) * height, false);
    for (const QPoint &p : std::as_const(cut)) {
        for (int y = std::max(0, p.y() - reach); y <= std::min(height - 1, p.y() + reach); ++y)
            for (int x = std::max(0, p.x() - reach); x <= std::min(width - 1, p.x() + reach); ++x) {
                const qsizetype i = qsizetype(y) * width + x;
                if (!listed[i] && isFringe(x, y)) {
                    listed[i] = true;
                    fringe.append(QPoint(x, y));
                }
            }
    }
    const QImage before = picture;
    for (const QPoint &p : std::as_const(fringe)) {
        for (int radius = 1; radius <= 4 * reach; ++radius) {
            bool found = false;
            for (int y = p.y() - radius; y <= p.y() + radius && !found; ++y)
                for (int x = p.x() - radius; x <= p.x() + radius && !found; ++x) {
                    if (x < 0 || y < 0 || x >= width || y >= height)
                        continue;
                    const qsizetype i = qsizetype(y) * width + x;
                    if (hidden[i] || outside[i] || listed[i] || magentaShare(before.pixel(x, y)) > clean)
                        continue;
                    picture.setPixel(p, before.pixel(x, y));
                    found = true;
                }
            if (found)
                break;
        }
    }
    picture.setDevicePixelRatio(source.devicePixelRatio());
    return {picture, shown.createAlphaMask()};
}

} // namespace tonquil
