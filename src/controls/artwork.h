// The program's artwork: pictures and frame strips, drawn from SVG for the screen's pixel ratio.
#pragma once

#include <QImage>
#include <QLocale>
#include <QString>

#include <functional>

namespace tonquil {

// Reads a picture or strip: SVG is rendered at its own size times dpr (and
// carries that ratio); other formats load as they are. Null when unreadable.
// Artwork that carries words is read in the interface's language (see
// localizedArtworkPath), so the same path serves every language.
QImage loadArtwork(const QString &path, qreal dpr);

bool isSvg(const QString &path);

// The file to read for the artwork `path` in `language`: its twin
// "<name>.<language code>.svg" (e.g. "flip.es.svg") when exists() says there
// is one, else path itself. The plain file is the English artwork, so English
// has no twin; only SVG artwork has twins.
QString artworkPathFor(const QString &path, QLocale::Language language,
                       const std::function<bool(const QString &)> &exists);

// artworkPathFor in the interface's language, which is QLocale()'s, for the files at hand.
QString localizedArtworkPath(const QString &path);

} // namespace tonquil
