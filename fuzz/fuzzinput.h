// Shared by the fuzz targets: reading typed values off the fuzzer's bytes, and
// failing loudly when a promise of the code under test is broken.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <QMessageLogger>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// An abort is what both libFuzzer and the replay test report as a failure, with
// the input that caused it.
#define FUZZ_CHECK(condition)                                                                   \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (false)

namespace fuzz {

// Takes values from the front of the input; once it runs dry every value reads as zero,
// so each input, however short, is a complete case.
class FuzzInput
{
public:
    FuzzInput(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    template<typename T>
    T take()
    {
        T value{};
        const size_t n = qMin(sizeof(T), m_size);
        if (n > 0)
            std::memcpy(&value, m_data, n);
        m_data += n;
        m_size -= n;
        return value;
    }

    // A number in [low, high], from as few bytes as the range needs.
    qint64 inRange(qint64 low, qint64 high)
    {
        const quint64 span = quint64(high) - quint64(low);
        quint64 raw = 0;
        for (quint64 covered = 0; covered < span && m_size > 0; covered = (covered << 8) | 0xff)
            raw = (raw << 8) | take<uint8_t>();
        return qint64(quint64(low) + (span == ~quint64(0) ? raw : raw % (span + 1)));
    }

    // A length-prefixed piece of the input, at most maxLength bytes.
    QByteArray bytes(qsizetype maxLength)
    {
        const qint64 wanted = inRange(0, maxLength); // before m_size is read: it takes bytes too
        const qsizetype length = qMin<qsizetype>(wanted, qsizetype(m_size));
        QByteArray piece(reinterpret_cast<const char *>(m_data), length);
        m_data += length;
        m_size -= size_t(length);
        return piece;
    }

    QByteArray rest()
    {
        QByteArray all(reinterpret_cast<const char *>(m_data), qsizetype(m_size));
        m_data += m_size;
        m_size = 0;
        return all;
    }

    bool empty() const { return m_size == 0; }

private:
    const uint8_t *m_data;
    size_t m_size;
};

// Qt's warnings about refused input come by the thousand and would only slow the run;
// a fatal message still aborts.
inline void silenceQtMessages()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}

} // namespace fuzz
