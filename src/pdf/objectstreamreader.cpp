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
    if (!reference.isIndirect() || reference.getGeneration() != 0)
        return reference;
    if (!m_indexed) {
        m_indexed = true;
        for (const auto &[object, entry] : m_pdf.getXRefTable()) {
            if (entry.getType() == 2)
                m_placed.push_back({object.getObj(), entry.getObjStreamNumber()}); // in order of number
        }
    }
    const int number = reference.getObjectID();
    const auto placed = std::lower_bound(m_placed.begin(), m_placed.end(), number,
                                         [](Placed p, int n) { return p.object < n; });
    if (placed == m_placed.end() || placed->object != number)
        return reference;
    if (placed->stream != m_stream && (m_unreadable.count(placed->stream) || !load(placed->stream)))
        return reference;
    const auto offset = m_offsets.find(number);
    if (offset == m_offsets.end())
        return reference;
    try {
        auto input = std::make_shared<BufferInputSource>("object stream", m_data.get());
        input->seek(qpdf_offset_t(offset->second), SEEK_SET);
        QPDFTokenizer tokenizer;
        bool empty = false;
        QPDFObjectHandle object = QPDFObjectHandle::parse(input, "object stream", tokenizer, empty, nullptr, &m_pdf);
        return empty ? reference : object;
    } catch (...) {
        return reference;
    }
}

bool ObjectStreamReader::load(int stream)
{
    m_stream = 0;
    m_data.reset();
    m_offsets.clear();
    // Tried once: a damaged stream is not decoded again for every object in it.
    m_unreadable.insert(stream);
    try {
        QPDFObjectHandle object = m_pdf.getObject(stream, 0);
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
            if (offset < 0 || offset >= size - first.getIntValue() || number <= 0 || number > INT_MAX)
                return false;
            // An object placed twice is left to qpdf's library to make sense of.
            if (!m_offsets.emplace(int(number), size_t(first.getIntValue() + offset)).second)
                return false;
        }
        m_data = std::move(data);
        m_stream = stream;
        m_unreadable.erase(stream);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace tonquil
