// Draws the demo course books and the table of their link boxes.
#pragma once

#include "booktext.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

#include <optional>

namespace demobook {

inline constexpr int PageCount = 243;
// Pages are 1268 : 1800; link boxes are given in a 703 × 998 unit space.
inline constexpr double PageWidthPt = 634;
inline constexpr double PageHeightPt = 900;
inline constexpr int UnitsWidth = 703;
inline constexpr int UnitsHeight = 998;

struct LinkBox
{
    int page = 0;
    QRect units;               // left, top, right (xx), bottom (yy) in page units
    std::optional<int> target; // page to turn to
    QString url;               // address to open; empty for none
    int right() const { return units.x() + units.width(); }
    int bottom() const { return units.y() + units.height(); }
};

struct Book
{
    QByteArray pdf;
    QList<LinkBox> links;
};

Book drawBook(Language language);

// QPdfWriter stamps the creation time into the file; this replaces it with a
// fixed one of the same length, so the file and its offsets stay valid.
QByteArray fixCreationDate(QByteArray pdf);

struct BookLinks
{
    int bookId = 0;
    QList<LinkBox> links;
};
QByteArray linksCsv(const QList<BookLinks> &books);

} // namespace demobook
