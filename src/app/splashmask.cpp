#include "app/splashmask.h"

#include <QList>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <utility>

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

// What the cut-out knows of each device pixel; one byte each, as the picture is large
// and every fresh page of memory slows the start.
enum PixelFlag : quint8 {
    Outside = 1, // magenta joined to the border
    Hidden = 2,  // under a logical pixel that is cut away
    Listed = 4,  // a fringe pixel, to be recoloured
};

} // namespace

SplashCutOut cutOutMagenta(QImage picture, QSize logicalSize)
{
    const qreal dpr = picture.devicePixelRatio();
    picture.convertTo(QImage::Format_RGB32); // in place when the caller gave it up
    const int width = picture.width();
    const int height = picture.height();
    const auto at = [&](int x, int y) { return picture.pixel(x, y); };
    QList<quint8> flags(qsizetype(width) * height, 0);
    const auto flag = [&](int x, int y) -> quint8 & { return flags[qsizetype(y) * width + x]; };

    // The see-through part: mostly magenta, and joined to the picture's border.
    QList<QPoint> pending;
    const auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        quint8 &seen = flag(x, y);
        if (!(seen & Outside) && magentaShare(at(x, y)) >= mostlyMagenta) {
            seen |= Outside;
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
    // Set bits show, as in a mask made from an alpha channel.
    QImage mask(logicalSize, QImage::Format_MonoLSB);
    mask.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    mask.fill(1);
    // Only a logical pixel over some cut device pixel can go: those are the ones weighed,
    // not the whole picture, which the start would wait for.
    QSet<qsizetype> weighed;
    const auto weigh = [&](int lx, int ly) {
        const qsizetype index = qsizetype(ly) * logicalSize.width() + lx;
        if (weighed.contains(index))
            return;
        weighed.insert(index);
        const QRect r = cell(lx, ly);
        if (r.isEmpty())
            return;
        int cutAway = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                cutAway += (flag(x, y) & Outside) != 0;
        if (2 * cutAway < r.width() * r.height())
            return;
        mask.setPixel(lx, ly, 0);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                flag(x, y) |= Hidden;
    };
    // The cells holding device pixel x run from past x / ratio - 1 to before (x + 1) / ratio.
    const auto cellsOver = [](int device, double ratio, int count) {
        return std::pair(std::max(0, int(std::floor(device / ratio)) - 1),
                         std::min(count - 1, int(std::ceil((device + 1) / ratio))));
    };
    for (const QPoint &p : std::as_const(cut)) {
        const auto [left, right] = cellsOver(p.x(), ratioX, logicalSize.width());
        const auto [top, bottom] = cellsOver(p.y(), ratioY, logicalSize.height());
        for (int ly = top; ly <= bottom; ++ly)
            for (int lx = left; lx <= right; ++lx)
                weigh(lx, ly);
    }

    // The fringe that still shows: pinkish pixels near the cut. Each takes the colour of
    // the nearest clean frame pixel, so the edge reads as the frame's.
    const int reach = std::max(2, int(std::ceil(2 * std::max(ratioX, ratioY))));
    const auto isFringe = [&](int x, int y) {
        const quint8 f = flag(x, y);
        return !(f & Hidden) && ((f & Outside) || magentaShare(at(x, y)) > clean);
    };
    QList<QPoint> fringe;
    for (const QPoint &p : std::as_const(cut)) {
        for (int y = std::max(0, p.y() - reach); y <= std::min(height - 1, p.y() + reach); ++y)
            for (int x = std::max(0, p.x() - reach); x <= std::min(width - 1, p.x() + reach); ++x) {
                if (!(flag(x, y) & Listed) && isFringe(x, y)) {
                    flag(x, y) |= Listed;
                    fringe.append(QPoint(x, y));
                }
            }
    }
    // Colours are chosen from the picture as it was, then set.
    QList<std::pair<QPoint, QRgb>> recoloured;
    for (const QPoint &p : std::as_const(fringe)) {
        for (int radius = 1; radius <= 4 * reach; ++radius) {
            bool found = false;
            for (int y = p.y() - radius; y <= p.y() + radius && !found; ++y)
                for (int x = p.x() - radius; x <= p.x() + radius && !found; ++x) {
                    if (x < 0 || y < 0 || x >= width || y >= height)
                        continue;
                    if ((flag(x, y) & (Hidden | Outside | Listed)) || magentaShare(at(x, y)) > clean)
                        continue;
                    recoloured.append({p, at(x, y)});
                    found = true;
                }
            if (found)
                break;
        }
    }
    for (const auto &[p, colour] : std::as_const(recoloured))
        picture.setPixel(p, colour);
    picture.setDevicePixelRatio(dpr);
    return {picture, mask};
}

} // namespace tonquil
