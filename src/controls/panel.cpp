#include "controls/panel.h"

#include <QWidget>

namespace tonquil {

void makePanel(QWidget *widget, const char *name, QColor colour)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setAutoFillBackground(true);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour);
    widget->setPalette(pal);
    widget->setStyleSheet(QStringLiteral("#%1 { background-color: %2; }").arg(QString::fromLatin1(name), colour.name()));
    // Subclasses of QWidget paint a style-sheet background only when asked to.
    widget->setAttribute(Qt::WA_StyledBackground);
}

} // namespace tonquil
