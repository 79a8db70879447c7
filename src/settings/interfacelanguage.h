// The language the interface speaks: the book's. English is the source language; Spanish
// comes from the program's translation, and Qt's own texts (message box buttons, the
// text fields' menus) from Qt's.
#pragma once

#include <QString>
#include <QTranslator>

namespace tonquil {

class InterfaceLanguage
{
public:
    InterfaceLanguage() = default;
    ~InterfaceLanguage();
    InterfaceLanguage(const InterfaceLanguage &) = delete;
    InterfaceLanguage &operator=(const InterfaceLanguage &) = delete;

    // Speaks the language of the book chosen by this item of the language lists.
    // Every widget hears of a change on the next turn of the event loop. QLocale() speaks
    // the interface's language too: Spanish (Spain), or English (the system's own English,
    // else the United States').
    void follow(const QString &languageItem);
    bool spanish() const { return m_installed; }

private:
    void remove();

    QTranslator m_program;
    QTranslator m_qt;
    bool m_installed = false;
};

// The translation of the program's texts, compiled into the program.
inline constexpr char16_t spanishTranslation[] = u":/i18n/tonquil_es.qm";

} // namespace tonquil
