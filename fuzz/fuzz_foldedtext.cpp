// A page's text as the engine gives it, from any PDF, and a word as anyone types it: folded
// for matching and mapped back, the stretches found always lie in the text, in order.
#include "base/foldedtext.h"
#include "fuzzinput.h"

using namespace tonquil;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte says which matching; then the word and the text, as UTF-16, apart at
    // the first zero character.
    if (size < 1)
        return 0;
    const AccentMatching accents = data[0] & 1 ? AccentMatching::Match : AccentMatching::Ignore;
    const QString all = QString::fromUtf16(reinterpret_cast<const char16_t *>(data + 1), qsizetype((size - 1) / 2));
    const qsizetype gap = all.indexOf(QChar(0));
    const QString word = gap < 0 ? all.left(8) : all.left(gap);
    const QString text = gap < 0 ? all : all.mid(gap + 1);

    const FoldedText folded = foldText(text, accents);
    FUZZ_CHECK(folded.origin.size() == folded.text.size() + 1);
    FUZZ_CHECK(folded.origin.last() == text.size());
    for (qsizetype i = 0; i + 1 < folded.origin.size(); ++i) {
        // Each folded character comes from a character of the text, in the text's order.
        FUZZ_CHECK(folded.origin[i] >= 0 && folded.origin[i] < text.size());
        FUZZ_CHECK(folded.origin[i] <= folded.origin[i + 1]);
    }
    int end = 0;
    for (const TextRange &range : findFolded(folded, word, accents)) {
        FUZZ_CHECK(range.start >= end && range.length > 0 && range.start + range.length <= text.size());
        end = range.start + range.length;
    }
    return 0;
}
