/*
 * Gives the base installer window one fixed offer and keeps its label and progress strip out of
 * sight while no download runs; the download itself stays in the base class.
 */
#include "services/kestrow.h"

#include "services/progressstrip.h"
#include "services/servicesettings.h"

#include <QEvent>
#include <QLabel>

namespace tonquil {

static InstallerOffer kestrowOffer()
{
    return {QStringLiteral(":/artwork/services/kestrow.svg"), QStringLiteral("NorvaneKestrow-Setup.exe"),
            QStringLiteral("/descargas/NORVANE_KESTROW/NorvaneKestrow-Setup.exe"),
            QStringLiteral("Descargando Norvane Kestrow"), tonquil::servicekey::KestrowInstallerSha256};
}

KestrowWindow::KestrowWindow(QWidget *parent)
    : InstallerWindow(kestrowOffer(), parent)
{
    setObjectName(QStringLiteral("FKestrow"));
}

void KestrowWindow::hideIdleProgress()
{
    // A download still running keeps its progress in sight when the window comes back.
    if (downloading())
        return;
    downloadInfo->hide();
    progressStrip->hide();
}

// Hides without asking downloading(), so the result does not depend on whether that already
// reports false at this step.
void KestrowWindow::afterDownload()
{
    downloadInfo->hide();
    progressStrip->hide();
}

void KestrowWindow::changeEvent(QEvent *event)
{
    // Qt sends ActivationChange on losing activation too; isActiveWindow() leaves only the case of
    // becoming active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        hideIdleProgress();
    InstallerWindow::changeEvent(event);
}

} // namespace tonquil
