// Single objects of a book read out of its object streams, as qpdf's library does not.
#pragma once

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

class Buffer;

namespace tonquil {

// Parses one object of an object stream at a time. To resolve one object qpdf's library
// parses every object its stream holds and keeps them: following a long manual's named
// destinations that way parses nearly the whole book, which on a 2,415-page manual took
// 100 MB and half a second of a processor.
class ObjectStreamReader
{
public:
    explicit ObjectStreamReader(QPDF &pdf);
    ~ObjectStreamReader();

    // The object `reference` stands for, parsed on its own (a direct object, whose own
    // references stay unresolved) when it lies in an object stream; otherwise, or when the
    // stream cannot be read that way, `reference` itself, for qpdf to resolve as it does.
    QPDFObjectHandle resolved(QPDFObjectHandle reference);

private:
    struct Placed
    {
        int object;
        int stream;
    };
    bool load(int stream);

    QPDF &m_pdf;
    // Objects in streams by number, read from the cross-reference table on first use.
    std::vector<Placed> m_placed;
    bool m_indexed = false;
    // The stream read last: destinations that follow each other mostly share one.
    int m_stream = 0;
    std::shared_ptr<Buffer> m_data;
    std::unordered_map<int, size_t> m_offsets; // object number -> its offset in m_data
    std::unordered_set<int> m_unreadable;
};

} // namespace tonquil
