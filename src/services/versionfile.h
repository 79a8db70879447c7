// The update check's version file: its lines, and the question it leads to.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace tonquil {

// The reader's own release, compared with the file's first line.
inline constexpr char16_t exeversion[] = u"1.0.0";

// Lines of a text file: the encoding from a byte-order mark (UTF-8, UTF-16),
// else the local 8-bit one; lines end in CR LF, LF or CR, and a final break
// adds no empty line.
QStringList readVersionLines(const QByteArray &bytes);

// The question shows at most this many note lines, each at most this many
// columns wide (an East Asian wide character takes two), so its box fits a
// 1024 x 768 screen whatever the file holds.
inline constexpr qsizetype maxShownNotes = 15;
inline constexpr qsizetype maxShownColumns = 80;

// The line as the question shows it: cut to maxShownColumns, "…" taking the last one.
QString shownLine(const QString &line);

// The text of the "New Update Available" question, or nothing when the file
// offers nothing: fewer than two lines, or a first line exactly equal to ours.
// Notes beyond maxShownNotes are left out, a line "…" saying so.
std::optional<QString> updateMessage(const QStringList &lines);

// The question as a message box must show it: a box breaks the line at the LF
// and again at the CR, so each LF CR pair becomes a single LF.
QString displayedUpdateMessage(const QString &message);

} // namespace tonquil
