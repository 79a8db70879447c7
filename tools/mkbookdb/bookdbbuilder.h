// Builds the reader's book database from PDF files and a links table.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tonquil::mkbookdb {

// Link boxes are stored in this page-unit space, origin top-left, y down.
inline constexpr int PageUnitsWidth = 703;
inline constexpr int PageUnitsHeight = 998;

struct BookSpec
{
    int id = 0;
    QString language;
    QString tipo;
    QString path;
    // Filled in by the checks:
    QByteArray bytes;
    int pageCount = 0;
};

struct LinkRow
{
    int libroId = 0;
    int page = 0;
    int x = 0, y = 0, xx = 0, yy = 0;
    QVariant irpagina; // null: the link opens its url only
    QVariant url;      // null: the link turns to irpagina only
};

// Parses "<id>:<language>:<tipo>:<file.pdf>"; the path may itself hold colons.
// Returns an empty string on success, else what is wrong.
QString parseBookArgument(const QString &argument, BookSpec *book);

// Reads the PDF and checks that it opens; fills bytes and pageCount.
QString loadBook(BookSpec *book);

// Parses the links table. Errors name the file and the line:
// "links.csv:7: x is not an integer".
QString parseLinks(const QByteArray &csv, const QString &fileName,
                   const QList<BookSpec> &books, QList<LinkRow> *rows);

// A page with more link rows than this is worth a second look by its author: so many
// areas are hard for a reader to tell apart. It is a warning, never a limit.
inline constexpr int ManyLinksOnAPage = 50;

// One line per page that carries more than ManyLinksOnAPage rows, in book and page order:
// "warning: book 3, page 4 has 60 link rows; check that they are all meant".
QStringList crowdedPageWarnings(const QList<LinkRow> &rows);

// Writes a fresh database at outPath, replacing it only when every step has
// succeeded; on failure outPath is left as it was.
QString writeDatabase(const QString &outPath, const QList<BookSpec> &books,
                      const QList<LinkRow> &links);

// The whole job behind the command line; progress lines go to log.
QString run(const QStringList &arguments, QStringList *log);

} // namespace tonquil::mkbookdb
