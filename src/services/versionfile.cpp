#include "services/versionfile.h"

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
    const QString text = decodeText(bytes);
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        lines.append(text.mid(start, end - start));
        if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

std::optional<QString> updateMessage(const QStringList &lines)
{
    if (lines.size() < 2 || lines[0] == QStringView(exeversion))
        return std::nullopt;
    // Line feed before carriage return: the order the server's readers have always seen.
    const QString lineBreak = QStringLiteral("\n\r");
    QString text = QStringLiteral("Version ") + lines[0] + QStringLiteral("       Date: ") + lines[1] + lineBreak;
    for (qsizetype i = 2; i < lines.size(); ++i)
        text += lines[i] + lineBreak;
    text += lineBreak + QStringLiteral("Do you want to download ? ");
    return text;
}

QString displayedUpdateMessage(const QString &message)
{
    QString text = message;
    return text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
}

} // namespace tonquil
