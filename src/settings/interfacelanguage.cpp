#include "settings/interfacelanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace tonquil {

InterfaceLanguage::~InterfaceLanguage()
{
    remove();
}

void InterfaceLanguage::follow(const QString &languageItem)
{
    const bool spanish = languageItem == u"Español";
    if (spanish == m_installed)
        return;
    if (!spanish) {
        remove();
        return;
    }
    if (m_program.isEmpty() && !m_program.load(QString::fromUtf16(spanishTranslation)))
        return; // the program stays in English rather than half translated
    m_localeBefore = QLocale();
    if (m_qt.isEmpty())
        (void)m_qt.load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Numbers, and the pictures that carry words, follow the interface too.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    QCoreApplication::installTranslator(&m_program);
    if (!m_qt.isEmpty())
        QCoreApplication::installTranslator(&m_qt);
    m_installed = true;
}

void InterfaceLanguage::remove()
{
    if (!m_installed)
        return;
    QLocale::setDefault(m_localeBefore);
    QCoreApplication::removeTranslator(&m_program);
    QCoreApplication::removeTranslator(&m_qt);
    m_installed = false;
}

} // namespace tonquil
