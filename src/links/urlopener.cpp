#include "links/urlopener.h"

#include <QDesktopServices>

namespace tonquil {

static std::function<void(const QUrl &)> &opener()
{
    static std::function<void(const QUrl &)> o;
    return o;
}

QUrl linkTarget(const QString &text, const QString &folder)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    return QUrl::fromUserInput(trimmed, folder, QUrl::AssumeLocalFile);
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
