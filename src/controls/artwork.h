// The program's artwork: pictures and frame strips, drawn from SVG for the screen's pixel ratio.
#pragma once

#include <QImage>
#include <QString>

namespace tonquil {

// Reads a picture or strip: SVG is rendered at its own size times dpr (and
// carries that ratio); other formats load as they are. Null when unreadable.
QImage loadArtwork(const QString &path, qreal dpr);

bool isSvg(const QString &path);

} // namespace tonquil
