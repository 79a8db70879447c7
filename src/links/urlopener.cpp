#include "links/urlopener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace tonquil {

static std::function<void(const QUrl &)> &opener()
{
    static std::function<void(const QUrl &)> o;
    return o;
}

static bool hasUrlScheme(const QString &text)
{
    // Two letters at least, so a drive letter is no scheme; "host:8080/x" is a port, not one.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+-]+:(?!\\d+(/|$))"));
    return scheme.match(text).hasMatch();
}

// Endings of the files books link to, which would otherwise pass for top-level domains.
static bool isFileEnding(const QString &label)
{
    static const QStringList endings = {
        QStringLiteral("pdf"), QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("txt"),
        QStringLiteral("rtf"), QStringLiteral("htm"), QStringLiteral("html"), QStringLiteral("xls"),
        QStringLiteral("xlsx"), QStringLiteral("ppt"), QStringLiteral("pps"), QStringLiteral("pptx"),
        QStringLiteral("exe"), QStringLiteral("zip"), QStringLiteral("rar"), QStringLiteral("jpg"),
        QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("gif"), QStringLiteral("bmp"),
        QStringLiteral("mp3"), QStringLiteral("mp4"), QStringLiteral("wav"), QStringLiteral("wma"),
        QStringLiteral("wmv"), QStringLiteral("avi"), QStringLiteral("mov"), QStringLiteral("mpg"),
        QStringLiteral("flv"), QStringLiteral("swf"),
    };
    return endings.contains(label, Qt::CaseInsensitive);
}

static bool looksLikeWebAddress(const QString &text)
{
    if (text.startsWith(QStringLiteral("www."), Qt::CaseInsensitive) && text.size() > 4)
        return true;
    QString host = text.section(QRegularExpression(QStringLiteral("[/?#]")), 0, 0);
    static const QRegularExpression port(QStringLiteral(":\\d+$"));
    host.remove(port);
    const QStringList labels = host.split(u'.');
    if (labels.size() < 2)
        return false;
    for (const QString &label : labels) {
        if (label.isEmpty() || label.startsWith(u'-') || label.endsWith(u'-'))
            return false;
        for (const QChar c : label) {
            if (!c.isLetterOrNumber() && c != u'-')
                return false;
        }
    }
    const QString last = labels.last();
    const auto digitsOnly = [](const QString &label) {
        return std::all_of(label.begin(), label.end(), [](QChar c) { return c.isDigit(); });
    };
    // No top-level domain is a number: digits there make a dotted IPv4 address or nothing.
    if (digitsOnly(last))
        return labels.size() == 4 && std::all_of(labels.begin(), labels.end(), digitsOnly);
    return !isFileEnding(last);
}

// The existing file a relative name means inside folder; empty when it is missing or lies outside.
static QString fileInsideFolder(const QString &relative, const QString &folder)
{
    if (folder.isEmpty())
        return {};
    const QString root = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    // Links written on Windows separate folders with backslashes.
    QString name = relative;
    name.replace(u'\\', u'/');
    const QString path = QDir::cleanPath(root + u'/' + name);
    if (!path.startsWith(root + u'/') && !(root == u"/" && path.startsWith(root)))
        return {};
    return QFileInfo(path).isFile() ? path : QString();
}

QUrl linkTarget(const QString &text, const QString &folder)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (QDir::isAbsolutePath(trimmed))
        return QUrl::fromLocalFile(trimmed);
    if (hasUrlScheme(trimmed)) {
        const QUrl url(trimmed, QUrl::TolerantMode);
        return url.isValid() ? url : QUrl();
    }
    const QString local = fileInsideFolder(trimmed, folder);
    if (!local.isEmpty())
        return QUrl::fromLocalFile(local);
    if (looksLikeWebAddress(trimmed)) {
        const QUrl url(QStringLiteral("https://") + trimmed, QUrl::TolerantMode);
        return url.isValid() ? url : QUrl();
    }
    return {};
}

void openExternal(const QUrl &url)
{
    if (!url.isValid() || url.isEmpty())
        return;
    if (opener())
        opener()(url);
    else
        QDesktopServices::openUrl(url);
}

void setExternalOpener(std::function<void(const QUrl &)> o)
{
    opener() = std::move(o);
}

} // namespace tonquil
