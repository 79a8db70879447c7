#include "settings/readingpositions.h"

#include "base/installpath.h"

#include <QSettings>

#include <memory>

namespace tonquil {

static QString keyOf(int bookId)
{
    return ReadingPositions::group + u'/' + QString::number(bookId);
}

// The program's own settings store, the one the install folder's key is read from.
static std::unique_ptr<QSettings> openStore()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Norvane"),
                                       QStringLiteral("NorvaneTonquil"));
}

int ReadingPositions::page(int bookId)
{
    if (settingsStoreLeftAlone())
        return 0;
    bool ok = false;
    const int page = openStore()->value(keyOf(bookId)).toInt(&ok);
    return ok && page > 0 ? page : 0;
}

void ReadingPositions::setPage(int bookId, int page)
{
    if (settingsStoreLeftAlone())
        return;
    const std::unique_ptr<QSettings> settings = openStore();
    if (settings->contains(keyOf(bookId)) && settings->value(keyOf(bookId)).toInt() == page)
        return;
    settings->setValue(keyOf(bookId), page);
    // At once, so a crash keeps it.
    settings->sync();
}

} // namespace tonquil
