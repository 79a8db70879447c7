// The book's languages: the items of both language boxes, and the book row each one asks for.
#pragma once

#include <QStringList>

namespace tonquil {

inline const QStringList languageItems = {QStringLiteral("English"), QStringLiteral("Español")};
inline int bookIdForLanguage(const QString &itemText) { return itemText == u"English" ? 3 : 1; }

} // namespace tonquil
