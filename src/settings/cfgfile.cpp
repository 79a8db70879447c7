#include "settings/cfgfile.h"

#include "app/writablefile.h"
#include "flipbook/numbers.h"

#include <QSaveFile>

namespace tonquil {

CfgText parseCfg(const QByteArray &bytes)
{
    QByteArray text = bytes;
    if (text.startsWith("\xEF\xBB\xBF")) // an editor's byte-order mark is not part of the number
        text.remove(0, 3);
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size() && lines.size() < 2) {
        qsizetype end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        lines.append(QString::fromLocal8Bit(text.mid(start, end - start)));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return {lines.value(0), lines.value(1)};
}

QByteArray formatCfg(const CfgText &cfg)
{
    return cfg.txtlibro.toLocal8Bit() + "\r\n" + cfg.txtsonido.toLocal8Bit() + "\r\n";
}

bool soundFromCfg(const CfgText &cfg)
{
    return cfg.txtsonido == u"1";
}

int languageIndexFromCfg(const CfgText &cfg, int languageCount)
{
    const int index = readZeroPrefixedNumber(cfg.txtlibro);
    return index < languageCount ? index : 0;
}

QString cfgFilePath(const QString &installFolder)
{
    return writableFilePath(installFolder, QStringLiteral("cfg.txt"));
}

bool writeCfgFile(const QString &path, const CfgText &cfg, QString *error)
{
    // Written beside and renamed over the old file, so a failure never leaves half a file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(formatCfg(cfg)) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace tonquil
