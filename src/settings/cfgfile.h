// The settings file cfg.txt: two lines, the language index and the sound flag, each ended by CR LF.
#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace tonquil {

struct CfgText
{
    QString languageLine;  // line 1: "0" English, "1" Español
    QString soundLine; // line 2: "1" sound on, anything else off
};

// Splits the file into its first two lines (CR LF, LF or CR ends a line); a missing line reads as empty.
CfgText parseCfg(const QByteArray &bytes);

// The two lines take a few bytes; no more than this is ever read of the file, so a huge
// file planted in its place costs nothing.
inline constexpr qint64 cfgReadLimit = 4096;

// The first two lines of the file, read from at most cfgReadLimit bytes of the device. In a
// longer file whatever lies past them counts as absent, a line cut there included: the two
// lines hold what they say only when they end within those bytes.
CfgText readCfg(QIODevice &device);

// The file's bytes: each line followed by CR LF.
QByteArray formatCfg(const CfgText &cfg);

// The file written when none exists: an empty first line and "1".
inline CfgText defaultCfg() { return {QString(), QStringLiteral("1")}; }

bool soundFromCfg(const CfgText &cfg);

// The language index of line 1 ("0" + the line, read as a decimal number); a
// text that is no number, or a number with no language, selects the first language.
int languageIndexFromCfg(const CfgText &cfg, int languageCount);

// Where cfg.txt lives: the install folder when it can be written there, else
// the per-user data folder.
QString cfgFilePath(const QString &installFolder);

// The per-user copy, written when the install folder's file could not be.
QString perUserCfgFilePath();

// The file to read at start: of the install folder's cfg.txt and the per-user
// one, the readable file written last; empty when neither can be read. An entry
// another user put in the install folder is passed over.
QString cfgFileToRead(const QString &installFolder);

// Writes the file whole or not at all; on failure returns false and says why.
bool writeCfgFile(const QString &path, const CfgText &cfg, QString *error);

} // namespace tonquil
