/*
 * Cuts the text in one pass, leaving the rest unread once maxLines is reached.
 */
#include "base/textlines.h"

namespace tonquil {

QStringList textLines(const QString &text, qsizetype maxLines)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size() && (maxLines < 0 || lines.size() < maxLines)) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        lines.append(text.mid(start, end - start));
        // CR LF counts as one end: "a\r\nb" gives "a" and "b", with no empty line between.
        if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

} // namespace tonquil
