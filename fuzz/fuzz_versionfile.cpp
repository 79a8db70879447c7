// The version file as the update server (or anyone between) may send it: its lines,
// the question built from them, and the text the message box is given.
#include "fuzzinput.h"
#include "services/versionfile.h"

#include <algorithm>

using namespace tonquil;

namespace {

// Where a message box starts a new line: at LF, and at the Unicode line and paragraph separators.
bool breaksLine(QChar c)
{
    return c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = readVersionLines(bytes);
    for (const QString &line : lines) {
        FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'));
        const QString shown = shownLine(line);
        // Every character takes a column at least, a surrogate pair too.
        FUZZ_CHECK(shown.size() <= 2 * maxShownColumns);
        // A cut never leaves half a character behind.
        FUZZ_CHECK(!line.isValidUtf16() || shown.isValidUtf16());
    }

    const std::optional<QString> message = updateMessage(lines);
    FUZZ_CHECK(message.has_value() == (lines.size() >= 2 && lines[0] != QStringView(exeversion)));
    if (!message)
        return 0;

    const QString displayed = displayedUpdateMessage(*message);
    FUZZ_CHECK(!displayed.contains(u'\r'));
    // The box fits the screen whatever the file holds: the version line, the shown notes,
    // the line saying notes were left out, the blank line and the question.
    const qsizetype breaks = std::count_if(displayed.cbegin(), displayed.cend(), breaksLine);
    FUZZ_CHECK(breaks <= maxShownNotes + 3);
    FUZZ_CHECK(displayed.size() <= (maxShownNotes + 3) * (4 * maxShownColumns + 40));
    return 0;
}
