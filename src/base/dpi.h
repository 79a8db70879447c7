// The screen's dots per inch and the rule by which dialogs scale themselves at 120 dpi.
#pragma once

class QWidget;

namespace tonquil {

struct SystemDpi
{
    int x = 96;
    int y = 96;
};

SystemDpi systemDpi();

// At exactly 120 horizontal dpi a dialog scales by pixelsPerInch / 157; at any other dpi not at all.
double dialogScaleFactor(int horizontalDpi, double pixelsPerInch);

// Applies the rule to a dialog and the placed children inside it.
void applyDialogDpiRule(QWidget *dialog);

// Scales a window's size and its children's geometry and fonts by a factor.
void scaleWidgetTree(QWidget *window, double factor);

} // namespace tonquil
