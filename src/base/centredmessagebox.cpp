/*
 * Centres the box after the base class has handled the show event.
 */
#include "base/centredmessagebox.h"

#include "base/centring.h"

#include <QShowEvent>

namespace tonquil {

void CentredMessageBox::showEvent(QShowEvent *event)
{
    QMessageBox::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore: the box stays where the
    // user left it.
    if (!event->spontaneous())
        centreOnOwner(this, parentWidget());
}

} // namespace tonquil
