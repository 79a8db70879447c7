#include "settings/cfgfile.h"

#include "base/numbers.h"
#include "base/savefile.h"
#include "base/textlines.h"
#include "base/writablefile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QIODevice>
#include <QStringList>

#include <algorithm>

namespace tonquil {

CfgText parseCfg(const QByteArray &bytes)
{
    QByteArray text = bytes;
    if (text.startsWith("\xEF\xBB\xBF")) // an editor's byte-order mark is not part of the number
        text.remove(0, 3);
    const QStringList lines = textLines(QString::fromLocal8Bit(text), 2);
    return {lines.value(0), lines.value(1)};
}

CfgText readCfg(QIODevice &device)
{
    QByteArray bytes = device.read(cfgReadLimit + 1);
    if (bytes.size() > cfgReadLimit) {
        bytes.truncate(cfgReadLimit);
        // The file goes on: a last line without its end here was cut, and is dropped.
        const qsizetype lastEnd = std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r'));
        bytes.truncate(lastEnd + 1);
    }
    return parseCfg(bytes);
}

QByteArray formatCfg(const CfgText &cfg)
{
    return cfg.languageLine.toLocal8Bit() + "\r\n" + cfg.soundLine.toLocal8Bit() + "\r\n";
}

bool soundFromCfg(const CfgText &cfg)
{
    return cfg.soundLine == u"1";
}

int languageIndexFromCfg(const CfgText &cfg, int languageCount)
{
    const int index = readZeroPrefixedNumber(cfg.languageLine);
    return index < languageCount ? index : 0;
}

QString cfgFilePath(const QString &installFolder)
{
    return writableFilePath(installFolder, QStringLiteral("cfg.txt"));
}

QString perUserCfgFilePath()
{
    return perUserFilePath(QStringLiteral("cfg.txt"));
}

QString cfgFileToRead(const QString &installFolder)
{
    const QFileInfo beside(installFolder + QStringLiteral("cfg.txt"));
    const QFileInfo perUser(perUserCfgFilePath());
    // Another user's link or file at the name says nothing of this user's choice.
    const bool besideUsable = beside.isFile() && beside.isReadable() && !isOtherUsersEntry(beside.filePath());
    const bool perUserUsable = perUser.isFile() && perUser.isReadable();
    // A save that fell back to the per-user folder leaves the install folder's file as it
    // was: the later of the two holds the last choice.
    if (perUserUsable && (!besideUsable || perUser.lastModified() > beside.lastModified()))
        return perUser.filePath();
    return besideUsable ? beside.filePath() : QString();
}

bool writeCfgFile(const QString &path, const CfgText &cfg, QString *error)
{
    return writeWholeFile(path, formatCfg(cfg), error);
}

} // namespace tonquil
