/*
 * Fills the shared installer window with one offer and adds a second label, which shows the
 * download speed while bytes arrive.
 */
#include "services/beatrell.h"

#include "services/downloadprogress.h"
#include "services/servicesettings.h"

#include <QLabel>

namespace tonquil {

static InstallerOffer beatrellOffer()
{
    return {QStringLiteral(":/artwork/services/beatrell.svg"), QStringLiteral("DARedaruva_3.0_Setup.exe"),
            QStringLiteral("/descargas/NORVANE_DAREDARUVA/DARedaruva_3.0_Setup.exe"),
            QStringLiteral("Descargando DJ Beatrell"), tonquil::servicekey::BeatrellInstallerSha256};
}

BeatrellWindow::BeatrellWindow(QWidget *parent)
    : InstallerWindow(beatrellOffer(), parent)
{
    setObjectName(QStringLiteral("Fdjbeatrell"));
    lInfoDescarga2 = makeInfoLabel(8, 297);
    lInfoDescarga2->setObjectName(QStringLiteral("lInfoDescarga2"));
}

// The speed is an average since tiempoinicial was started, not the current rate: 1,048,576 bytes
// after 2 s give 512 kbytes/s.
void BeatrellWindow::onProgress(qint64 received)
{
    // The speed shows beside the progress while the download runs.
    lInfoDescarga2->setText(tonquil::speedText(received, tiempoinicial.nsecsElapsed() / 1e9));
    // makeInfoLabel leaves the label hidden, so it first appears with the first progress.
    lInfoDescarga2->show();
}

} // namespace tonquil
