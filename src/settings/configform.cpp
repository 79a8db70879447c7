/*
 * Shows a small modal window where the user picks the book's language, and carries the settings
 * between cfg.txt, this window and the main form. loadcfg needs MainForm to exist, since it takes
 * the install folder from it and hands back the sound, the language and the book row. A pick in
 * the list reaches the main form at once, but only savecfg puts it on disk. createMissingFile and
 * savecfg both write through writeWithFallback, which aims at m_cfgPath.
 */
#include "settings/configform.h"

#include "app/messagebox.h"
#include "mainwindow/mainform.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

TConfig *Config = nullptr;

using namespace tonquil;

TConfig::TConfig(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint
                              | Qt::CustomizeWindowHint)
{
    Config = this;
    setObjectName(QStringLiteral("Config"));
    setWindowTitle(QStringLiteral("Config"));
    setModal(true);
    QFont font;
    font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans")});
    font.setPointSize(9);
    setFont(font);
    setFixedSize(300, 110);

    Label14 = new QLabel(QStringLiteral("Select book"), this);
    Label14->setObjectName(QStringLiteral("Label14"));
    QFont labelFont;
    labelFont.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    labelFont.setPointSize(8);
    labelFont.setBold(true);
    Label14->setFont(labelFont);
    Label14->move(27, 23);
    Label14->adjustSize();

    clibro = new QComboBox(this);
    clibro->setObjectName(QStringLiteral("clibro"));
    clibro->addItems(languageItems);
    clibro->setGeometry(115, 19, 145, clibro->sizeHint().height());
    clibro->setFocusPolicy(Qt::ClickFocus); // skipped by Tab
    // activated fires only for a user's pick, so the setCurrentIndex call in loadcfg does not run
    // clibroChange.
    connect(clibro, &QComboBox::activated, this, [this] { clibroChange(); });

    Button3 = new QPushButton(QStringLiteral("Save"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setGeometry((width() - 166) / 2, height() - 25 - 12, 166, 25);
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
}

TConfig::~TConfig()
{
    // A TConfig built later may have taken over the pointer; it must survive the end of this one.
    if (Config == this)
        Config = nullptr;
}

void TConfig::loadcfg()
{
    const QString ruta = MainForm->ruta;
    // The file to write and the file to read are chosen separately: a newer per-user copy can be
    // read while saves still aim at the install folder.
    m_cfgPath = cfgFilePath(ruta);
    const QString readFrom = cfgFileToRead(ruta);

    CfgText cfg;
    QFile file(readFrom);
    if (!readFrom.isEmpty() && file.open(QIODevice::ReadOnly)) {
        cfg = parseCfg(file.readAll());
    } else {
        cfg = defaultCfg();
        m_missing = true;
    }
    txtlibro = cfg.txtlibro;
    txtsonido = cfg.txtsonido;

    MainForm->sonido = soundFromCfg(cfg);
    const int index = languageIndexFromCfg(cfg, clibro->count());
    clibro->setCurrentIndex(index);
    MainForm->libro->setCurrentIndex(index);
    MainForm->idlibro = bookIdForLanguage(MainForm->libro->currentText());
}

void TConfig::createMissingFile()
{
    if (!m_missing)
        return;
    // Cleared before the write, so a failure is logged once and a second call does not try again.
    m_missing = false;
    QString error;
    if (!writeWithFallback(defaultCfg(), &error))
        qWarning("Cannot create the settings file %s: %s", qPrintable(m_cfgPath), qPrintable(error));
}

bool TConfig::writeWithFallback(const CfgText &cfg, QString *error)
{
    // error keeps the reason for this first path even when the fallback fails too, so it matches
    // the path that the callers' messages name.
    if (writeCfgFile(m_cfgPath, cfg, error))
        return true;
    // Never lose the choice silently: fall back to the per-user folder, else say so.
    const QString perUser = perUserCfgFilePath();
    if (perUser == m_cfgPath)
        return false;
    QDir().mkpath(QFileInfo(perUser).path());
    QString fallbackError;
    if (!writeCfgFile(perUser, cfg, &fallbackError))
        return false;
    m_cfgPath = perUser;
    return true;
}

bool TConfig::savecfg()
{
    txtlibro = QString::number(clibro->currentIndex());
    txtsonido = MainForm->sonido ? QStringLiteral("1") : QStringLiteral("0");
    if (m_cfgPath.isEmpty())
        m_cfgPath = cfgFilePath(MainForm->ruta);
    QString error;
    const QString firstChoice = m_cfgPath;
    if (writeWithFallback({txtlibro, txtsonido}, &error))
        return true;
    showMessage(isVisible() ? this : nullptr,
                QStringLiteral("Your settings could not be saved to %1: %2").arg(firstChoice, error),
                QMessageBox::Warning);
    return false;
}

void TConfig::clibroChange()
{
    // The book row and the main list are set before libroChange runs, so it finds the new choice
    // in place: Español gives row 1 and index 1.
    MainForm->idlibro = bookIdForLanguage(clibro->currentText());
    MainForm->libro->setCurrentIndex(clibro->currentIndex());
    MainForm->libroChange();
}

void TConfig::Button3Click()
{
    // The window closes whether or not the save worked; savecfg has already told the user of a
    // failure.
    savecfg();
    if (MainForm->libro->currentIndex() != clibro->currentIndex())
        MainForm->libro->setCurrentIndex(clibro->currentIndex());
    close();
}
