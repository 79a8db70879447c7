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
    struct Decoded
    {
        int stream = 0;
        std::shared_ptr<Buffer> data;
        std::unordered_map<int, size_t> offsets; // object number -> its offset in data
    };
    const Decoded *decoded(int stream);
    static bool decode(QPDF &pdf, int stream, Decoded *into);

    QPDF &m_pdf;
    // Objects in streams by number, read from the cross-reference table on first use.
    std::vector<Placed> m_placed;
    bool m_indexed = false;
    // The streams read last, the latest first: an outline entry, its title and its action
    // often lie in different ones, and the entries that follow in the same.
    std::vector<Decoded> m_decoded;
    std::unordered_set<int> m_unreadable;
};

} // namespace tonquil
