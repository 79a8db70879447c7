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

static bool isInside(const QString &path, const QString &root)
{
    return path.startsWith(root + u'/') || (root == u"/" && path.size() > 1);
}

// The course file a path names: an existing plain file inside folder once links
// and ".." are resolved, and neither a program nor a desktop entry; else empty.
static QString courseFile(const QString &path, const QString &folder)
{
    if (folder.isEmpty())
        return {};
    const QString root = QFileInfo(QDir::fromNativeSeparators(folder)).canonicalFilePath();
    const QFileInfo file(path);
    const QString real = file.canonicalFilePath(); // empty when missing
    if (root.isEmpty() || real.isEmpty() || !isInside(real, root))
        return {};
    const QFileInfo target(real);
    if (!target.isFile() || target.isExecutable() || target.suffix().compare(u"desktop", Qt::CaseInsensitive) == 0)
        return {};
    // The name as the link gave it, inside the folder as the reader holds it.
    return QDir::cleanPath(file.absoluteFilePath());
}

// A relative name of the link, with Windows separators, as a path inside folder.
static QString pathInFolder(const QString &relative, const QString &folder)
{
    QString name = relative;
    name.replace(u'\\', u'/');
    return QDir::cleanPath(QDir::fromNativeSeparators(folder) + u'/' + name);
}

static LinkTarget opens(const QUrl &url)
{
    return url.isValid() && !url.isEmpty() ? LinkTarget{url, false} : LinkTarget{{}, true};
}

// A web address without a host would only show the browser's error page.
static LinkTarget opensWeb(const QUrl &url)
{
    return url.host().isEmpty() ? LinkTarget{{}, true} : opens(url);
}

static LinkTarget localFile(const QString &path, const QString &folder)
{
    const QString file = courseFile(path, folder);
    return file.isEmpty() ? LinkTarget{{}, true} : LinkTarget{QUrl::fromLocalFile(file), false};
}

LinkTarget resolveLink(const QString &text, const QString &folder)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (QDir::isAbsolutePath(trimmed))
        return localFile(trimmed, folder);
    if (hasUrlScheme(trimmed)) {
        const QUrl url(trimmed, QUrl::TolerantMode);
        const QString scheme = url.scheme().toLower();
        if (scheme == u"http" || scheme == u"https")
            return opensWeb(url);
        if (scheme == u"mailto")
            return opens(url);
        if (scheme == u"file" && url.isLocalFile())
            return localFile(url.toLocalFile(), folder);
        return {{}, true};
    }
    // A name that exists in the folder is a file, whatever it looks like.
    if (const QString path = pathInFolder(trimmed, folder); QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return localFile(path, folder);
    // A user name can take all of it and leave no host: "www.a@/x".
    if (looksLikeWebAddress(trimmed))
        return opensWeb(QUrl(QStringLiteral("https://") + trimmed, QUrl::TolerantMode));
    return {{}, true};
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
