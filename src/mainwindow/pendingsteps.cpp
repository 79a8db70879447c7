// Steps of the start and of the timer tick whose parts of the reader are not built yet.
// Each one moves to its subsystem's folder when that part lands.
#include "mainwindow/mainform.h"

void TMainForm::setFlipPressed(bool) {}
void TMainForm::syncSoundSwitch() {}

void TMainForm::Timer1Timer()
{
    // Window-state sync, then the once-per-run update check.
}
