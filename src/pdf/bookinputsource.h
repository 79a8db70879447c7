// A book as qpdf's library reads it: through a function that reads a stretch of its bytes,
// so a reader of the book's structure need not hold a copy of it.
#pragma once

#include "pdf/pdflinks.h"

#include <qpdf/InputSource.hh>

#include <QByteArray>
#include <functional>
#include <string>

namespace tonquil {

class BookInputSource : public InputSource
{
public:
    // Reads `count` bytes at `offset` into `data`; false when they cannot be read, which
    // qpdf hears of as an exception.
    using ReadAt = PdfPageLinks::ReadAt;

    BookInputSource(qint64 size, ReadAt readAt);

    qpdf_offset_t findAndSkipNextEOL() override;
    const std::string &getName() const override { return m_name; }
    qpdf_offset_t tell() override { return m_position; }
    void seek(qpdf_offset_t offset, int whence) override;
    void rewind() override { m_position = 0; }
    size_t read(char *buffer, size_t length) override;
    void unreadCh(char) override;

private:
    // Copies what the kept stretch holds from `offset` on, reading the stretch there first
    // unless it already holds that byte; the count copied (0 at the end).
    qint64 copyAt(qint64 offset, char *data, qint64 count);

    const qint64 m_size;
    const ReadAt m_readAt;
    const std::string m_name{"book"};
    qint64 m_position = 0;
    // qpdf's reads are small and close together: they come from one stretch kept here.
    QByteArray m_window;
    qint64 m_windowStart = -1;
};

} // namespace tonquil
