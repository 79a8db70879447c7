#include "services/installerwindow.h"

#include "base/centring.h"
#include "base/dpi.h"
#include "base/installpath.h"
#include "base/messagebox.h"
#include "base/privatefolder.h"
#include "base/writablefile.h"
#include "controls/bitmapbutton.h"
#include "controls/retranslator.h"
#include "controls/transparentbutton.h"
#include "services/downloadprogress.h"
#include "services/picturebox.h"
#include "services/programlauncher.h"
#include "services/progressstrip.h"
#include "services/servicesettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <memory>

namespace tonquil {


static QFont windowFont(bool bold)
{
    QFont font;
    font.setFamilies({bold ? QStringLiteral("Arial") : QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(8.25); // 11 pixels at 96 dpi, in points so the DPI rule can scale it
    font.setBold(bold);
    return font;
}

InstallerWindow::InstallerWindow(const InstallerOffer &offer, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_offer(offer)
{
    setFont(windowFont(false));
    resize(680, 320);

    background = new PictureBox(offer.artwork, this);
    background->setObjectName(QStringLiteral("Image1"));
    background->setGeometry(0, 0, 679, 321);

    downloadButton = new TransparentButton(this);
    downloadButton->setShowsStates(true);
    downloadButton->setObjectName(QStringLiteral("JvTransparentButton8"));
    downloadButton->setGeometry(421, 221, 176, 23);
    connect(downloadButton, &QAbstractButton::clicked, this, &InstallerWindow::downloadClicked);

    downloadInfo = makeInfoLabel(212, 263);
    downloadInfo->setObjectName(QStringLiteral("lInfoDescarga"));

    progressStrip = new ProgressStrip(this);
    progressStrip->setObjectName(QStringLiteral("bp"));
    progressStrip->setGeometry(492, 267, 104, 9);
    progressStrip->hide();

    closeButton = new BitmapButton(this);
    closeButton->setObjectName(QStringLiteral("bclose"));
    closeButton->loadGraphic(1, QStringLiteral(":/artwork/services/close-strip.svg"));
    closeButton->setGeometry(653, 6, 19, 19);
    closeButton->setCursor(Qt::PointingHandCursor);
    connect(closeButton, &BitmapButton::clicked, this, [this] { closeWindow(); });
    tonquil::keepTranslated(this, [this] {
        downloadButton->setAccessibleName(tr("Download"));
        downloadButton->setAccessibleDescription(tr("Downloads the installer and starts it"));
        closeButton->setAccessibleName(tr("Close"));
        closeButton->setAccessibleDescription(tr("Closes this window"));
    });

    connect(&m_download, &InstallerDownload::progress, this, &InstallerWindow::URL_OnDownloadProgress);
    connect(&m_download, &InstallerDownload::finished, this, &InstallerWindow::downloadFinished);

    tonquil::applyDialogDpiRule(this);
    tonquil::centreOnScreen(this);
    // The window itself has the keys at first: Enter pressed to dismiss it starts no
    // download; "Download" takes Enter only once the user tabs to it.
    setFocus();
}

QLabel *InstallerWindow::makeInfoLabel(int x, int y)
{
    auto *label = new QLabel(this);
    // The caption a label has before a download writes its progress.
    tonquil::keepTranslated(label, [label, shown = std::make_shared<QString>()] {
        if (label->text() == *shown)
            label->setText(*shown = tr("Loading..."));
    });
    label->setGeometry(x, y, 274, 17);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFont(windowFont(true));
    label->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    label->hide();
    return label;
}

QUrl InstallerWindow::downloadUrl() const
{
    QString base = tonquil::serviceSetting(tonquil::servicekey::DownloadBaseUrl);
    while (base.endsWith(u'/'))
        base.chop(1);
    return QUrl(base + m_offer.downloadPath, QUrl::StrictMode);
}

QString InstallerWindow::localInstallerPath() const
{
    return tonquil::withTrailingSeparator(tonquil::downloadFolderPath()) + m_offer.installerName;
}

void InstallerWindow::downloadClicked()
{
    // One download at a time: further clicks wait for the running one.
    if (downloading())
        return;
    const QString local = localInstallerPath();
    tiempoinicial.start();
    downloadInfo->show();
    progressStrip->show();
    downloadInfo->setText(m_offer.startText);
    downloadInfo->setToolTip(plainToolTip(m_offer.startText));
    downloadInfo->repaint();
    descargarURL(downloadUrl(), local);
}

void InstallerWindow::descargarURL(const QUrl &direccionURL, const QString &ficheroLocal)
{
    if (direccionURL.isEmpty() || downloading())
        return;
    m_url = direccionURL;
    m_localFile = ficheroLocal;
    QString error;
    // Held open from here to the installer's start: a folder swapped in under the same
    // name meanwhile is neither written to nor started from.
    if (!m_folder.open(QFileInfo(ficheroLocal).path(), &error)) {
        qWarning("No private folder for the installer: %s", qPrintable(error));
        return downloadFinished(InstallerDownload::Failed);
    }
    // The download replaces an installer left from an earlier run, so that one is never started.
    if (!m_download.start(direccionURL, m_folder.handle(), QFileInfo(ficheroLocal).fileName(),
                          tonquil::expectedSha256(m_offer.digestKey)))
        downloadFinished(InstallerDownload::Failed);
}

void InstallerWindow::URL_OnDownloadProgress(qint64 Progress, qint64 ProgressMax)
{
    downloadInfo->setText(tonquil::progressText(Progress, ProgressMax));
    downloadInfo->repaint();
    onProgress(Progress);
    progressStrip->setMaximum(ProgressMax);
    // Without a total the range is an old one: the bar stays empty rather than claim a share.
    progressStrip->setPosition(ProgressMax > 0 ? Progress : 0);
}

void InstallerWindow::closeWindow()
{
    if (downloading())
        m_download.cancel(); // its end closes the window
    else
        done(mrCancel);
}

bool InstallerWindow::startInstaller() const
{
    // The download left it executable and checked it in the held folder; started through
    // that folder, it is the file checked, whatever has the folder's name by now.
    return m_folder.isOpen() && tonquil::startProgram(m_folder.heldEntryPath(QFileInfo(m_localFile).fileName()), {});
}

void InstallerWindow::downloadFinished(InstallerDownload::Outcome outcome)
{
    const bool started = outcome == InstallerDownload::Complete && startInstaller();
    m_folder.close();
    afterDownload();
    done(mrCancel);
    QWidget *owner = parentWidget();
    if (outcome == InstallerDownload::Complete && !started) {
        tonquil::showMessage(owner,
                             tr("The installer was downloaded but could not be started: %1")
                                 .arg(QDir::toNativeSeparators(m_localFile)),
                             QMessageBox::Critical);
    } else if (outcome == InstallerDownload::Failed) {
        tonquil::showMessage(owner, tr("Error downloading URL: %1").arg(m_url.toDisplayString()),
                             QMessageBox::Critical);
    } else if (outcome == InstallerDownload::Unchecked) {
        tonquil::showMessage(owner,
                             tr("The download could not be checked as complete, so nothing was started "
                                "and nothing was kept.\n%1")
                                 .arg(m_url.toDisplayString()),
                             QMessageBox::Critical);
    } else if (outcome == InstallerDownload::DigestMismatch) {
        tonquil::showMessage(owner,
                             tr("The downloaded installer does not match its expected SHA-256 "
                                "digest. It was deleted and not started.\n%1")
                                 .arg(m_url.toDisplayString()),
                             QMessageBox::Critical);
    }
    Q_EMIT downloadEnded(outcome);
}

void InstallerWindow::reject()
{
    closeWindow();
}

} // namespace tonquil
