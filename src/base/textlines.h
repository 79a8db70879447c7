// Splitting the text of a small file into lines, whichever of CR LF, LF or CR ends them.
#pragma once

#include <QString>
#include <QStringList>

namespace tonquil {

// The lines of text without their ends; a last line without an end counts, an empty
// text has none. With maxLines >= 0, no more than that many.
QStringList textLines(const QString &text, qsizetype maxLines = -1);

} // namespace tonquil
