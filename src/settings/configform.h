// The settings window: the book's language, and the load and save of cfg.txt.
#pragma once

#include "settings/cfgfile.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

class TConfig : public QDialog
{
    Q_OBJECT
public:
    explicit TConfig(QWidget *parent = nullptr);
    ~TConfig() override;

    void loadcfg();
    // Writes the default file when loadcfg found none; called once the start has
    // succeeded, so a start that fails writes nothing.
    void createMissingFile();
    bool savecfg();
    void clibroChange();
    void Button3Click();

    // The file that loadcfg read and savecfg writes.
    QString cfgPath() const { return m_cfgPath; }

    QString txtlibro;
    QString txtsonido;

    QLabel *Label14 = nullptr;
    QComboBox *clibro = nullptr;
    QPushButton *Button3 = nullptr;

private:
    // Writes m_cfgPath, else the per-user file (which then becomes m_cfgPath).
    bool writeWithFallback(const tonquil::CfgText &cfg, QString *error);

    QString m_cfgPath;
    bool m_missing = false;
};

extern TConfig *Config;

namespace tonquil {
// The language items of both language boxes, and the book row each one asks for.
inline const QStringList languageItems = {QStringLiteral("English"), QStringLiteral("Español")};
inline int bookIdForLanguage(const QString &itemText) { return itemText == u"English" ? 3 : 1; }
} // namespace tonquil
