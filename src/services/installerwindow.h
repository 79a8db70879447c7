// The window that offers a missing companion program's installer: picture, download button, progress, close.
#pragma once

#include "base/privatefolder.h"
#include "services/installerdownload.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QUrl>

class QLabel;
namespace tonquil {

class PictureBox;
class ProgressStrip;
class BitmapButton;
class TransparentButton;

// What sets the two twin windows apart.
struct InstallerOffer
{
    QString artwork;       // the promotional picture
    QString installerName; // file name in the download folder
    QString downloadPath;  // path on the download server
    QString startText;     // label text when the download starts
    const char *digestKey; // settings key of the installer's SHA-256
};

class InstallerWindow : public QDialog
{
    Q_OBJECT
public:
    enum ModalResult { mrOk = 1, mrCancel = 2 };

    InstallerWindow(const InstallerOffer &offer, QWidget *parent);

    // The download button: fetch, verify, start the installer, close.
    void downloadClicked();
    // Fetches direccionURL into ficheroLocal, then starts it and closes; an empty address does nothing.
    // The file's folder must be one only this user can reach, else the download fails.
    void descargarURL(const QUrl &direccionURL, const QString &ficheroLocal);
    void URL_OnDownloadProgress(qint64 Progress, qint64 ProgressMax);
    // Closes with Cancel; a running download stops at once, leaving no file and starting nothing.
    void closeWindow();

    bool downloading() const { return m_download.isRunning(); }
    // The installer's address: the download server of the settings store and the offer's path.
    QUrl downloadUrl() const;
    // In the per-user download folder, never the shared temporary one: a name anyone
    // can predict in a folder anyone can write would let another user swap the file.
    QString localInstallerPath() const;

    PictureBox *background = nullptr;
    TransparentButton *downloadButton = nullptr;
    QLabel *downloadInfo = nullptr;
    ProgressStrip *progressStrip = nullptr;
    BitmapButton *closeButton = nullptr;

Q_SIGNALS:
    // The download ended; the installer was started only for Complete (a box says when that start failed).
    void downloadEnded(tonquil::InstallerDownload::Outcome outcome);

protected:
    // Twin differences at the steps of the flow.
    virtual void afterDownload() {}
    virtual void onProgress(qint64) {}
    void reject() override;
    QLabel *makeInfoLabel(int x, int y);

    QElapsedTimer tiempoinicial;

private:
    void downloadFinished(tonquil::InstallerDownload::Outcome outcome);
    // Starts the downloaded, checked file from the held folder; false when it does not start.
    bool startInstaller() const;

    InstallerOffer m_offer;
    tonquil::PrivateFolder m_folder;
    tonquil::InstallerDownload m_download;
    QUrl m_url;
    QString m_localFile;
};

} // namespace tonquil
