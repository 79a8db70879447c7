// Text as a reader searches it: case and accents set aside unless the reader asks for them
// ("musica" finds "Música"), ligatures read as their letters, a word broken by a hyphen at a
// line's end read whole ("vec-" and "tor" on the next line is "vector"), and any run of white
// space read as one space.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace tonquil {

enum class AccentMatching { Ignore, Match };

struct FoldedText
{
    QString text;
    // For each character of `text`, the index in the original text of the character it came
    // from; one more entry at the end, the original text's length.
    QList<int> origin;
};

FoldedText foldText(QStringView text, AccentMatching accents = AccentMatching::Ignore);

// A stretch of the original text: where it starts and how many characters it holds.
struct TextRange
{
    int start = 0;
    int length = 0;
    friend bool operator==(const TextRange &, const TextRange &) = default;
};

// Every place the word (folded the same way, white space at its ends dropped) occurs in the
// text, from its start, one after the other without overlapping, as stretches of the
// original text; none for an empty word.
QList<TextRange> findFolded(const FoldedText &text, QStringView word, AccentMatching accents = AccentMatching::Ignore);

} // namespace tonquil
