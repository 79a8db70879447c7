/*
 * Lets the user pick the book's language and keeps that choice, with the sound flag, in cfg.txt.
 * The window knows nothing of the main window: it reports a pick through languageChosen and a
 * press of Save through saveRequested, and the owner answers by calling saveSettings with the
 * sound it holds. Reading runs from readStartCfg to settingsFrom, with or without a window.
 * loadSettings comes first, because it sets the path that createMissingFile and saveSettings write
 * to.
 */
#include "settings/settingswindow.h"

#include "base/messagebox.h"
#include "book/booklanguage.h"
#include "controls/retranslator.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace tonquil {

SettingsWindow::SettingsWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint
                              | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("Config"));
    setModal(true);
    QFont font;
    font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans")});
    font.setPointSize(9);
    setFont(font);
    setFixedSize(300, 110);

    languageLabel = new QLabel(this);
    languageLabel->setObjectName(QStringLiteral("Label14"));
    QFont labelFont;
    labelFont.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    labelFont.setPointSize(8);
    labelFont.setBold(true);
    languageLabel->setFont(labelFont);
    languageLabel->move(27, 23);

    languageList = new QComboBox(this);
    languageList->setObjectName(QStringLiteral("clibro"));
    // The items stay outside tr() because their text is also a key: bookIdForLanguage compares it
    // with "English".
    languageList->addItems(languageItems);
    languageList->setGeometry(115, 19, 145, languageList->sizeHint().height());
    languageList->setFocusPolicy(Qt::ClickFocus); // skipped by Tab
    connect(languageList, &QComboBox::activated, this, [this] { languageListChanged(); });

    saveButton = new QPushButton(this);
    saveButton->setObjectName(QStringLiteral("Button3"));
    saveButton->setGeometry((width() - 166) / 2, height() - 25 - 12, 166, 25);
    connect(saveButton, &QPushButton::clicked, this, [this] { saveClicked(); });

    // The label and the button get their wording only here. adjustSize has to follow setText,
    // since the label's width depends on the language.
    keepTranslated(this, [this] {
        setWindowTitle(tr("Config"));
        languageLabel->setText(tr("Select book"));
        languageLabel->adjustSize();
        languageList->setAccessibleName(tr("Book language"));
        languageList->setAccessibleDescription(tr("Chooses the book's language; the interface follows it"));
        saveButton->setText(tr("Save"));
        saveButton->setAccessibleDescription(tr("Keeps the language and the sound for the next start"));
    });
}

// The settings file the reader starts from: the install folder's or the per-user one;
// the defaults when there is none (missing says so).
static CfgText readStartCfg(const QString &installFolder, bool *missing)
{
    const QString readFrom = cfgFileToRead(installFolder);
    QFile file(readFrom);
    // A file that was found but does not open is treated like one that is absent: the defaults
    // apply and missing becomes true.
    if (!readFrom.isEmpty() && file.open(QIODevice::ReadOnly)) {
        *missing = false;
        return readCfg(file);
    }
    *missing = true;
    return defaultCfg();
}

// loadSettings and readSettings both convert through here, so the same file gives both the same
// result: the lines "1" and "0" mean Español with the sound off.
static ReaderSettings settingsFrom(const CfgText &cfg)
{
    ReaderSettings settings;
    settings.sound = soundFromCfg(cfg);
    // The count comes from languageItems, not from the combo box, so that the static readSettings
    // needs no widget. With two items, index 1 is the last one accepted.
    settings.languageIndex = languageIndexFromCfg(cfg, int(languageItems.size()));
    return settings;
}

ReaderSettings SettingsWindow::readSettings(const QString &installFolder)
{
    bool missing = false;
    // missing is dropped here: a read without a window never leads to a default file being
    // written.
    return settingsFrom(readStartCfg(installFolder, &missing));
}

ReaderSettings SettingsWindow::loadSettings(const QString &installFolder)
{
    m_installFolder = installFolder;
    // This is the path for writing. readStartCfg picks its own for reading, so the two can differ
    // when the per-user copy is the newer one.
    m_cfgPath = cfgFilePath(installFolder);
    bool missing = false;
    const CfgText cfg = readStartCfg(installFolder, &missing);
    if (missing)
        m_missing = true;
    languageLine = cfg.languageLine;
    soundLine = cfg.soundLine;

    const ReaderSettings settings = settingsFrom(cfg);
    languageList->setCurrentIndex(settings.languageIndex);
    return settings;
}

int SettingsWindow::languageIndex() const
{
    return languageList->currentIndex();
}

void SettingsWindow::showLanguage(int index)
{
    // setCurrentIndex does not emit activated, so a language set by the owner is not sent back to
    // it as languageChosen.
    languageList->setCurrentIndex(index);
}

void SettingsWindow::createMissingFile()
{
    if (!m_missing)
        return;
    // Cleared before the attempt, so a failed write is logged once and not repeated by a later
    // call.
    m_missing = false;
    QString error;
    if (!writeWithFallback(defaultCfg(), &error))
        qWarning("Cannot create the settings file %s: %s", qPrintable(m_cfgPath), qPrintable(error));
}

bool SettingsWindow::writeWithFallback(const CfgText &cfg, QString *error)
{
    if (writeCfgFile(m_cfgPath, cfg, error))
        return true;
    // Never lose the choice silently: fall back to the per-user folder, else say so.
    const QString perUser = perUserCfgFilePath();
    // When the per-user file was already the target, a second attempt would only repeat the
    // failure.
    if (perUser == m_cfgPath)
        return false;
    QDir().mkpath(QFileInfo(perUser).path());
    QString fallbackError;
    // The second reason stays in fallbackError; the caller's error still explains the first path,
    // the one its message names.
    if (!writeCfgFile(perUser, cfg, &fallbackError))
        return false;
    // Later saves go straight to the per-user file and no longer try the install folder first.
    m_cfgPath = perUser;
    return true;
}

bool SettingsWindow::saveSettings(bool sound)
{
    languageLine = QString::number(languageList->currentIndex());
    soundLine = sound ? QStringLiteral("1") : QStringLiteral("0");
    if (m_cfgPath.isEmpty())
        m_cfgPath = cfgFilePath(m_installFolder);
    QString error;
    const QString firstChoice = m_cfgPath;
    if (writeWithFallback({languageLine, soundLine}, &error))
        return true;
    showMessage(isVisible() ? this : nullptr,
                tr("Your settings could not be saved to %1: %2").arg(firstChoice, error),
                QMessageBox::Warning);
    return false;
}

void SettingsWindow::languageListChanged()
{
    Q_EMIT languageChosen(languageList->currentIndex());
}

void SettingsWindow::saveClicked()
{
    // Directly connected slots run before close(), so a failure message from saveSettings still
    // finds this window visible and takes it as its parent.
    Q_EMIT saveRequested();
    close();
}

} // namespace tonquil
