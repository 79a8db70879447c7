#include "settings/settingswindow.h"

#include "app/messagebox.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

using namespace tonquil;

SettingsWindow::SettingsWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint
                              | Qt::CustomizeWindowHint)
{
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
    connect(clibro, &QComboBox::activated, this, [this] { languageListChanged(); });

    Button3 = new QPushButton(QStringLiteral("Save"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setGeometry((width() - 166) / 2, height() - 25 - 12, 166, 25);
    connect(Button3, &QPushButton::clicked, this, [this] { saveClicked(); });
}

ReaderSettings SettingsWindow::loadSettings(const QString &installFolder)
{
    m_installFolder = installFolder;
    m_cfgPath = cfgFilePath(installFolder);
    const QString readFrom = cfgFileToRead(installFolder);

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

    ReaderSettings settings;
    settings.sound = soundFromCfg(cfg);
    settings.languageIndex = languageIndexFromCfg(cfg, clibro->count());
    clibro->setCurrentIndex(settings.languageIndex);
    return settings;
}

int SettingsWindow::languageIndex() const
{
    return clibro->currentIndex();
}

void SettingsWindow::showLanguage(int index)
{
    clibro->setCurrentIndex(index);
}

void SettingsWindow::createMissingFile()
{
    if (!m_missing)
        return;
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
    if (perUser == m_cfgPath)
        return false;
    QDir().mkpath(QFileInfo(perUser).path());
    QString fallbackError;
    if (!writeCfgFile(perUser, cfg, &fallbackError))
        return false;
    m_cfgPath = perUser;
    return true;
}

bool SettingsWindow::saveSettings(bool sound)
{
    txtlibro = QString::number(clibro->currentIndex());
    txtsonido = sound ? QStringLiteral("1") : QStringLiteral("0");
    if (m_cfgPath.isEmpty())
        m_cfgPath = cfgFilePath(m_installFolder);
    QString error;
    const QString firstChoice = m_cfgPath;
    if (writeWithFallback({txtlibro, txtsonido}, &error))
        return true;
    showMessage(isVisible() ? this : nullptr,
                QStringLiteral("Your settings could not be saved to %1: %2").arg(firstChoice, error),
                QMessageBox::Warning);
    return false;
}

void SettingsWindow::languageListChanged()
{
    Q_EMIT languageChosen(clibro->currentIndex());
}

void SettingsWindow::saveClicked()
{
    Q_EMIT saveRequested();
    close();
}
