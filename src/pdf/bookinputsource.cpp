/*
 * Serves a book's bytes to qpdf through the callback given at construction. Reads of up to 64 KiB
 * go through copyAt, which keeps one stretch of the book and refills it when an offset falls
 * outside; longer ones go straight into the caller's buffer. Reading, seeking and the search for a
 * line's end share the cursor m_position, and a callback that returns false becomes an exception.
 */
#include "pdf/bookinputsource.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace tonquil {

namespace {

constexpr qint64 windowBytes = 64 * 1024;

} // namespace

BookInputSource::BookInputSource(qint64 size, ReadAt readAt)
    : m_size(std::max<qint64>(0, size))
    , m_readAt(std::move(readAt))
{
}

qint64 BookInputSource::copyAt(qint64 offset, char *data, qint64 count)
{
    if (offset < 0 || offset >= m_size || count <= 0)
        return 0;
    // A negative start means nothing is kept. A new stretch begins at the offset asked for and is
    // cut at the book's end: offset 10,000 of 70,000 bytes loads 60,000.
    if (m_windowStart < 0 || offset < m_windowStart || offset >= m_windowStart + m_window.size()) {
        const qint64 length = std::min(windowBytes, m_size - offset);
        QByteArray window(length, Qt::Uninitialized);
        if (!m_readAt(offset, window.data(), length)) {
            m_windowStart = -1;
            throw std::runtime_error("the book cannot be read");
        }
        m_window = std::move(window);
        m_windowStart = offset;
    }
    const qint64 inWindow = offset - m_windowStart;
    const qint64 n = std::min(count, m_window.size() - inWindow);
    std::copy_n(m_window.constData() + inWindow, n, data);
    return n;
}

size_t BookInputSource::read(char *buffer, size_t length)
{
    // qpdf asks for this as the start of the last read, so it is set before the position moves.
    last_offset = m_position;
    const qint64 wanted = std::min<qint64>(qint64(length), m_size - m_position);
    if (wanted <= 0)
        return 0;
    qint64 done = 0;
    if (wanted > windowBytes) {
        // A long stream is read at once, past the kept stretch.
        if (!m_readAt(m_position, buffer, wanted))
            throw std::runtime_error("the book cannot be read");
        done = wanted;
    } else {
        while (done < wanted) {
            const qint64 n = copyAt(m_position + done, buffer + done, wanted - done);
            if (n == 0)
                break;
            done += n;
        }
    }
    m_position += done;
    return size_t(done);
}

void BookInputSource::seek(qpdf_offset_t offset, int whence)
{
    qint64 to = offset;
    if (whence == SEEK_CUR)
        to = m_position + offset;
    else if (whence == SEEK_END)
        to = m_size + offset;
    // A target past the end is accepted; reads there return 0.
    if (to < 0)
        throw std::runtime_error("seek before the book's start");
    m_position = to;
}

void BookInputSource::unreadCh(char)
{
    if (m_position > 0)
        --m_position;
}

qpdf_offset_t BookInputSource::findAndSkipNextEOL()
{
    // The offset of the next end of line, and the position past it (\r, \n or both).
    qint64 eol = -1;
    char c = 0;
    while (m_position < m_size) {
        if (copyAt(m_position, &c, 1) != 1)
            break;
        // The whole run of end-of-line bytes is skipped: "ab\r\n\ncd" from 0 returns 2 and leaves
        // the position at 5.
        if (eol < 0) {
            if (c == '\r' || c == '\n')
                eol = m_position;
        } else if (c != '\r' && c != '\n') {
            return eol;
        }
        ++m_position;
    }
    return eol < 0 ? m_size : eol;
}

} // namespace tonquil
