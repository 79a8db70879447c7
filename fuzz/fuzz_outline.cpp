// A book's own outline as any PDF may hold it: its page tree, named destinations and
// entries read apart from the engine, however damaged, deep or looped.
#include "fuzzinput.h"
#include "outline/outlinereader.h"

using namespace tonquil;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray book(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<OutlineItem> outline = readOutline(book);
    int previousLevel = -1;
    for (const OutlineItem &item : outline) {
        // Levels go down one at a time and stop at a depth no real outline reaches.
        FUZZ_CHECK(item.level >= 0 && item.level <= 65);
        FUZZ_CHECK(item.level <= previousLevel + 1);
        previousLevel = item.level;
        FUZZ_CHECK(item.page >= -1);
    }
    return 0;
}
