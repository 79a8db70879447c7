// A book's own structure as any PDF may hold it: its outline (page tree, named
// destinations, entries) and its pages' links, read apart from the engine, however
// damaged, deep or looped; the links are read as the reader reads them, a stretch of
// the book at a time.
#include "fuzzinput.h"
#include "outline/outlinereader.h"
#include "pdf/pdflinks.h"

#include <cmath>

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
    for (int page = 0; page < 3; ++page) {
        const QList<PdfLink> links = readPageLinks(book, page, 50);
        FUZZ_CHECK(links.size() <= 50);
        for (const PdfLink &link : links) {
            // A link lies somewhere and leads somewhere.
            FUZZ_CHECK(std::isfinite(link.area.x()) && std::isfinite(link.area.y()));
            FUZZ_CHECK(link.area.width() > 0 && link.area.height() > 0);
            FUZZ_CHECK(link.page >= 0 || !link.address.isEmpty());
            // A spot lies on its page.
            FUZZ_CHECK(!link.top || (link.page >= 0 && std::isfinite(*link.top) && *link.top >= 0));
        }
    }
    return 0;
}
