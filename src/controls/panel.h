// A plain coloured panel that keeps its colour under the reader's style sheet.
#pragma once

#include <QColor>

class QWidget;

namespace tonquil {

// Names the widget and paints its background in the colour, by palette and by
// style sheet alike, so a style sheet set on a parent cannot wash it out.
void makePanel(QWidget *widget, const char *name, QColor colour);

} // namespace tonquil
