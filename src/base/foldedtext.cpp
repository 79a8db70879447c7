#include "base/foldedtext.h"

namespace tonquil {

namespace {

bool isHyphen(QChar c)
{
    return c == u'-' || c == QChar(0x2010) || c == QChar(0x00AD);
}

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
}

} // namespace

FoldedText foldText(QStringView text, AccentMatching accents)
{
    FoldedText folded;
    folded.text.reserve(text.size());
    folded.origin.reserve(text.size() + 1);
    const auto emit = [&](QChar c, int from) {
        folded.text.append(c);
        folded.origin.append(from);
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QChar(0x00AD) && !(i + 1 < n && isLineBreak(text[i + 1])))
            continue; // a soft hyphen inside a line is no character of the word
        if (c == QChar(0xFFFE))
            continue; // the engine's mark of a hyphen that broke a word at a line's end
        if (isHyphen(c) && i > 0 && text[i - 1].isLetter()) {
            // A hyphen that ends a line, between letters: the word goes on on the next line.
            qsizetype next = i + 1;
            while (next < n && (text[next] == u' ' || text[next] == u'\t'))
                ++next;
            if (next < n && isLineBreak(text[next])) {
                while (next < n && (text[next].isSpace() || isLineBreak(text[next])))
                    ++next;
                if (next < n && text[next].isLetter() && text[next].isLower()) {
                    i = next - 1;
                    continue;
                }
            }
        }
        if (c.isSpace() || isLineBreak(c) || c.category() == QChar::Other_Control) {
            if (!folded.text.isEmpty() && folded.text.back() != u' ')
                emit(u' ', int(i));
            continue;
        }
        if (c.unicode() < 0x80) {
            emit(c.toLower(), int(i));
            continue;
        }
        // A surrogate pair is one character.
        const qsizetype width = c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QString one = text.mid(i, width).toString();
        const QString decomposed = one.normalized(accents == AccentMatching::Ignore ? QString::NormalizationForm_KD
                                                                                   : QString::NormalizationForm_KC);
        for (const QChar part : decomposed.toCaseFolded()) {
            if (accents == AccentMatching::Ignore && part.isMark())
                continue;
            emit(part, int(i));
        }
        i += width - 1;
    }
    folded.origin.append(int(n));
    return folded;
}

QList<TextRange> findFolded(const FoldedText &text, QStringView word, AccentMatching accents)
{
    QList<TextRange> found;
    const QString needle = foldText(word, accents).text.trimmed();
    if (needle.isEmpty())
        return found;
    for (qsizetype at = text.text.indexOf(needle); at >= 0; at = text.text.indexOf(needle, at + needle.size())) {
        const int start = text.origin[at];
        // The match ends where the original character after its last one starts: one original
        // character (a ligature, a surrogate pair) may give several folded ones.
        qsizetype after = at + needle.size();
        while (after < text.text.size() && text.origin[after] == text.origin[at + needle.size() - 1])
            ++after;
        // Two matches inside one original character ("f" twice in the ligature "ﬀ") are one.
        if (!found.isEmpty() && start < found.last().start + found.last().length)
            continue;
        found.append({start, text.origin[after] - start});
    }
    return found;
}

} // namespace tonquil
