/*
 * Finds single objects inside object streams and parses them without their neighbours. resolved()
 * looks up the object's stream in an index sorted by number, gets the stream's bytes from
 * decoded() and parses at the object's own offset. decoded() keeps the streams used last and
 * remembers those that decode() refused. When a lookup or a parse fails, the caller gets its
 * reference back unchanged.
 */
#include "pdf/objectstreamreader.h"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>
#include <qpdf/QPDFXRefEntry.hh>

#include <algorithm>
#include <charconv>
#include <climits>

namespace tonquil {

namespace {

// False for a token that is not an integer, or one that long long cannot hold. std::from_chars
// takes no leading plus sign, so +5 is refused too.
bool readNumber(QPDFTokenizer &tokenizer, const std::shared_ptr<InputSource> &input, long long *number)
{
    const QPDFTokenizer::Token token = tokenizer.readToken(input, "object stream", true, 32);
    if (token.getType() != QPDFTokenizer::tt_integer)
        return false;
    const std::string &text = token.getValue();
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *number);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

ObjectStreamReader::ObjectStreamReader(QPDF &pdf)
    : m_pdf(pdf)
{
}

ObjectStreamReader::~ObjectStreamReader() = default;

QPDFObjectHandle ObjectStreamReader::resolved(QPDFObjectHandle reference)
{
    // The PDF format gives objects in object streams generation 0, so another generation cannot be
    // found in one.
    if (!reference.isIndirect() || reference.getGeneration() != 0)
        return reference;
    if (!m_indexed) {
        // Set whatever the table holds, so a book without object streams is not walked again on
        // each call.
        m_indexed = true;
        for (const auto &[object, entry] : m_pdf.getXRefTable()) {
            // Type 2 marks an object that lies in an object stream.
            if (entry.getType() == 2)
                m_placed.push_back({object.getObj(), entry.getObjStreamNumber()}); // in order of number
        }
    }
    const int number = reference.getObjectID();
    const auto placed = std::lower_bound(m_placed.begin(), m_placed.end(), number,
                                         [](Placed p, int n) { return p.object < n; });
    // lower_bound stops at the first number not below the one sought: with 4 and 9 indexed, 7
    // lands on 9, so the number is compared again.
    if (placed == m_placed.end() || placed->object != number)
        return reference;
    // Points into m_decoded, which the next call of decoded() may reorder or shrink; it must not
    // be kept beyond this call.
    const Decoded *stream = decoded(placed->stream);
    if (!stream)
        return reference;
    const auto offset = stream->offsets.find(number);
    if (offset == stream->offsets.end())
        return reference;
    try {
        auto input = std::make_shared<BufferInputSource>("object stream", stream->data.get());
        input->seek(qpdf_offset_t(offset->second), SEEK_SET);
        QPDFTokenizer tokenizer;
        bool empty = false;
        // No decrypter is passed: in an encrypted book the object stream is encrypted as a whole,
        // not its strings one by one. The QPDF is passed so that references inside the object can
        // be resolved later.
        QPDFObjectHandle object = QPDFObjectHandle::parse(input, "object stream", tokenizer, empty, nullptr, &m_pdf);
        return empty ? reference : object;
    } catch (...) {
        return reference;
    }
}

const ObjectStreamReader::Decoded *ObjectStreamReader::decoded(int stream)
{
    const auto known = std::find_if(m_decoded.begin(), m_decoded.end(), [stream](const Decoded &d) {
        return d.stream == stream;
    });
    if (known != m_decoded.end()) {
        // Moves the stream found to the front and keeps the order of the others: 7, 3, 9 becomes
        // 9, 7, 3 when 9 is asked for.
        std::rotate(m_decoded.begin(), known, known + 1);
        return &m_decoded.front();
    }
    // Tried once: a damaged stream is not decoded again for every object in it.
    if (m_unreadable.count(stream))
        return nullptr;
    Decoded fresh;
    if (!decode(m_pdf, stream, &fresh)) {
        m_unreadable.insert(stream);
        return nullptr;
    }
    m_decoded.insert(m_decoded.begin(), std::move(fresh));
    // A few dozen streams of a real book take a megabyte; huge ones are not kept by the dozen.
    constexpr size_t mostKept = 32;
    constexpr size_t mostBytesKept = 16 << 20;
    size_t bytes = 0;
    // Adds up sizes from the newest on and stops at the stream that passes the limit: with 10, 4
    // and 5 MiB the sums are 10, 14 and 19, so the third goes, with all older ones.
    const auto over = std::find_if(m_decoded.begin(), m_decoded.end(), [&bytes](const Decoded &d) {
        bytes += d.data->getSize();
        return bytes > mostBytesKept;
    });
    // The newest stream stays even when it is over the limit alone, since the pointer returned
    // below leads to it.
    m_decoded.erase(std::max(over, m_decoded.begin() + 1), m_decoded.end());
    // Each call adds one stream at most, so dropping one is enough.
    if (m_decoded.size() > mostKept)
        m_decoded.pop_back();
    return &m_decoded.front();
}

// Reads the header's pairs of object number and offset, and turns each offset, counted from
// /First, into one from the start of the data. On failure `into` may be partly filled, and the
// caller discards it.
bool ObjectStreamReader::decode(QPDF &pdf, int stream, Decoded *into)
{
    try {
        QPDFObjectHandle object = pdf.getObject(stream, 0);
        if (!object.isStream())
            return false;
        QPDFObjectHandle dictionary = object.getDict();
        QPDFObjectHandle count = dictionary.getKey("/N");
        QPDFObjectHandle first = dictionary.getKey("/First");
        if (!count.isInteger() || !first.isInteger())
            return false;
        std::shared_ptr<Buffer> data = object.getStreamData(qpdf_dl_generalized);
        const long long size = (long long)data->getSize();
        // Each pair of the header takes four bytes at least: a count beyond that lies.
        if (first.getIntValue() < 0 || first.getIntValue() > size || count.getIntValue() < 0
            || count.getIntValue() > size / 4)
            return false;
        auto input = std::make_shared<BufferInputSource>("object stream", data.get());
        QPDFTokenizer tokenizer;
        for (long long i = 0; i < count.getIntValue(); ++i) {
            long long number = 0;
            long long offset = 0;
            if (!readNumber(tokenizer, input, &number) || !readNumber(tokenizer, input, &offset))
                return false;
            // Compared by subtraction, so a huge offset cannot overflow a sum. With 1,000 bytes
            // and /First at 100, offset 899 is the last one taken.
            if (offset < 0 || offset >= size - first.getIntValue() || number <= 0 || number > INT_MAX)
                return false;
            // An object placed twice is left to qpdf's library to make sense of.
            if (!into->offsets.emplace(int(number), size_t(first.getIntValue() + offset)).second)
                return false;
        }
        into->stream = stream;
        into->data = std::move(data);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace tonquil
