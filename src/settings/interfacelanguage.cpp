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
    if (!spanish) {
        remove();
        // QLocale() speaks the interface's language (the artwork with words asks it): a
        // system locale of another language gives way to English.
        const QLocale system = QLocale::system();
        const bool english = system.language() == QLocale::English || system.language() == QLocale::C;
        QLocale::setDefault(english ? system : QLocale(QLocale::English, QLocale::UnitedStates));
        return;
    }
    if (m_installed)
        return;
    if (m_program.isEmpty() && !m_program.load(QString::fromUtf16(spanishTranslation)))
        return; // the program stays in English rather than half translated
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
    QLocale::setDefault(QLocale::system());
    QCoreApplication::removeTranslator(&m_program);
    QCoreApplication::removeTranslator(&m_qt);
    m_installed = false;
}

} // namespace tonquil
