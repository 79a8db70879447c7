/*
 * Reads the primary screen's dpi, derives one factor from it and applies that to a window and the
 * widgets inside it. Scaling starts from the current sizes, so a second call on the same window
 * would scale it again.
 */
#include "base/dpi.h"

#include "base/numbers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tonquil {

SystemDpi systemDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return {roundHalfEven(screen->logicalDotsPerInchX()), roundHalfEven(screen->logicalDotsPerInchY())};
}

double dialogScaleFactor(int horizontalDpi, double pixelsPerInch)
{
    // 120 / 157 is about 0.764, so the dialog shrinks: 679 by 321 becomes 519 by 245.
    return horizontalDpi == 120 ? pixelsPerInch / 157.0 : 1.0;
}

static QRect scaled(const QRect &r, double f)
{
    return {roundHalfEven(r.x() * f), roundHalfEven(r.y() * f), roundHalfEven(r.width() * f),
            roundHalfEven(r.height() * f)};
}

void scaleWidgetTree(QWidget *window, double factor)
{
    if (!window || factor == 1.0)
        return;
    // Read every font before changing any: children inherit their parent's.
    struct Original { QWidget *widget; QRect geometry; QFont font; };
    QList<Original> originals;
    const auto children = window->findChildren<QWidget *>();
    for (QWidget *child : children) {
        // Child windows such as dialogs are left out.
        if (!child->isWindow())
            originals.append({child, child->geometry(), child->font()});
    }
    for (const Original &o : originals) {
        // Geometry is relative to the parent, so one factor fits every depth of nesting.
        o.widget->setGeometry(scaled(o.geometry, factor));
        QFont f = o.font;
        // A font sized in pixels reports -1 here and keeps its size.
        if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * factor);
        o.widget->setFont(f);
    }
    window->resize(roundHalfEven(window->width() * factor), roundHalfEven(window->height() * factor));
}

void applyDialogDpiRule(QWidget *dialog)
{
    const SystemDpi dpi = systemDpi();
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double ppi = screen ? screen->logicalDotsPerInchX() : 96.0;
    scaleWidgetTree(dialog, dialogScaleFactor(dpi.x, ppi));
}

} // namespace tonquil
