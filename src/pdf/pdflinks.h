// The links a book itself carries on its pages, read with qpdf's library apart from the engine.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tonquil {

// A link the book itself carries on a page: where it lies, in points from the top-left of
// the page as it is shown (its crop box, turned as the page is turned), and what it leads
// to: a page of the book, or an address.
struct PdfLink
{
    QRectF area;
    int page = -1; // counted from 0; -1 for an address
    // The height on that page the link leads to, in points from the top of the page as shown,
    // when its destination names one.
    std::optional<qreal> top;
    QString address;
    friend bool operator==(const PdfLink &, const PdfLink &) = default;
};

// The most links read of one page: a page with more is damaged or made to hurt.
inline constexpr int mostLinksPerPage = 2000;

// The links of the pages of one book, read a page at a time with qpdf's library; what the
// book's structure gives (its pages, its named destinations) is kept between pages.
class PdfPageLinks
{
public:
    // Reads `count` bytes of the book at `offset` into `data`; false when they cannot be read.
    using ReadAt = std::function<bool(qint64 offset, char *data, qint64 count)>;

    // Opens a book of `size` bytes, read as qpdf asks for them, so the book need not lie
    // whole in memory. Throws when qpdf cannot open it, or its bytes cannot be read.
    PdfPageLinks(qint64 size, ReadAt readAt);
    ~PdfPageLinks();

    int pageCount() const;
    // The links of a page, in the order its annotations list them, at most `most` of them.
    // Links that lead nowhere this reader can go (another file, a program, a script), or that
    // lie nowhere, are left out; a page whose structure is damaged keeps those read before
    // the damage.
    QList<PdfLink> read(int page, int most = mostLinksPerPage);

private:
    struct Book;
    std::unique_ptr<Book> m_book;
};

// The same for a book given whole; a book qpdf cannot read has none.
QList<PdfLink> readPageLinks(const QByteArray &book, int page, int most = mostLinksPerPage);

} // namespace tonquil
