/*
 * Turns the raw bytes of a version file into the text of an update question. The bytes are decoded
 * by their byte-order mark and split into lines; updateMessage takes the first as version, the
 * second as date and the rest as notes, bounding each with shownLine. Its result still holds LF CR
 * pairs, so it must pass through displayedUpdateMessage before a message box shows it.
 */
#include "services/versionfile.h"

#include "base/textlines.h"

#include <QCoreApplication>
#include <QStringDecoder>

namespace tonquil {

static QString decodeText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    return QString::fromLocal8Bit(bytes);
}

QStringList readVersionLines(const QByteArray &bytes)
{
    return textLines(decodeText(bytes));
}

// Characters a terminal gives two columns: they take about twice the room in a box too.
static int columnsOf(char32_t c)
{
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F)
                      || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F)
                      || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF)
                      || (c >= 0x20000 && c <= 0x3FFFD);
    return wide ? 2 : 1;
}

QString shownLine(const QString &text)
{
    // A message box also starts a new line at these; one note must stay one line.
    QString line = text;
    for (QChar &c : line) {
        if (c == QChar(0x2028) || c == QChar(0x2029) || c == QChar(0x85) || c == u'\v' || c == u'\f')
            c = u' ';
    }
    // One UTF-16 unit adds at most two columns, so 40 units cannot exceed 80 and need no counting.
    if (line.size() <= maxShownColumns / 2)
        return line;
    qsizetype columns = 0;
    qsizetype fits = -1; // where the text ends when "…" must follow
    for (qsizetype i = 0; i < line.size();) {
        const char32_t c = line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate()
                               ? QChar::surrogateToUcs4(line[i], line[i + 1])
                               : line[i].unicode();
        columns += columnsOf(c);
        // Remembers the cut before the first character to pass column 79, in case an ellipsis
        // needs the last column. Exactly 80 ASCII letters come back whole; 81 give the first 79
        // and the ellipsis.
        if (columns > maxShownColumns - 1 && fits < 0)
            fits = i;
        if (columns > maxShownColumns)
            return line.left(fits) + QChar(0x2026);
        // A character above 0xFFFF fills two units; a step of one would count its low surrogate
        // again.
        i += c > 0xFFFF ? 2 : 1;
    }
    return line;
}

std::optional<QString> updateMessage(const QStringList &lines)
{
    // This tests equality, not order: a first line with a lower version number also leads to the
    // question.
    if (lines.size() < 2 || lines[0] == QStringView(exeversion))
        return std::nullopt;
    // Line feed before carriage return: the order the server's readers have always seen.
    const QString lineBreak = QStringLiteral("\n\r");
    QString text = QCoreApplication::translate("Reader", "Version ") + shownLine(lines[0])
                   + QCoreApplication::translate("Reader", "       Date: ")
                   + shownLine(lines[1]) + lineBreak;
    const qsizetype notes = lines.size() - 2;
    // With 20 lines there are 18 notes: indexes 2 to 16 are shown, then the ellipsis line.
    for (qsizetype i = 2; i < 2 + qMin(notes, maxShownNotes); ++i)
        text += shownLine(lines[i]) + lineBreak;
    if (notes > maxShownNotes)
        text += QChar(0x2026) + lineBreak;
    text += lineBreak + QCoreApplication::translate("Reader", "Do you want to download ? ");
    return text;
}

QString displayedUpdateMessage(const QString &message)
{
    QString text = message;
    return text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
}

} // namespace tonquil
