// The settings window: the book's language, and the load and save of cfg.txt.
#pragma once

#include "settings/cfgfile.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace tonquil {

// What cfg.txt holds, as the reader uses it.
struct ReaderSettings
{
    bool sound = true;
    int languageIndex = 0; // into languageItems
};

class SettingsWindow : public QDialog
{
    Q_OBJECT
public:
    explicit SettingsWindow(QWidget *parent = nullptr);

    // Reads the install folder's cfg.txt (or the per-user one) and shows its language.
    ReaderSettings loadSettings(const QString &installFolder);
    // What loadSettings would give, read without a window.
    static ReaderSettings readSettings(const QString &installFolder);
    // Writes the default file when loadSettings found none; called once the start has
    // succeeded, so a start that fails writes nothing.
    void createMissingFile();
    // Writes the shown language and this sound setting; says so when nothing could be written.
    bool saveSettings(bool sound);
    void languageListChanged();
    void saveClicked();

    // The language the list shows, kept in step with the main window's.
    int languageIndex() const;
    void showLanguage(int index);

    QString languageLine;
    QString soundLine;

    QLabel *languageLabel = nullptr;
    QComboBox *languageList = nullptr;
    QPushButton *saveButton = nullptr;

private:
    // Writes m_cfgPath, else the per-user file (which then becomes m_cfgPath).
    bool writeWithFallback(const tonquil::CfgText &cfg, QString *error);

    QString m_installFolder;
    QString m_cfgPath;
    bool m_missing = false;

Q_SIGNALS:
    // The user chose a language in the list.
    void languageChosen(int index);
    // Save was pressed: the owner of the sound setting calls saveSettings.
    void saveRequested();
};

} // namespace tonquil
