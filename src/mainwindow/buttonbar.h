// One of the bottom bars: its picture, invisible buttons over the buttons the picture draws,
// and a page box in the room the picture leaves for it.
#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

namespace tonquil {

class PageBox;
class TransparentButton;

// What a bar's button asks for.
enum class BarAction { OnePage, FitToWidth, FlipBook, Find, First, Previous, Next, Last, ZoomOut, ZoomIn };

class ButtonBar : public QWidget
{
    Q_OBJECT
public:
    struct Button
    {
        BarAction action;
        const char *name;
        int x;
        int width;
        const char *hint;        // English source, marked with QT_TRANSLATE_NOOP("Reader", ...)
        const char *description; // what the button does, for screen readers; a source too
    };
    struct Design
    {
        const char *name;        // the bar's object name
        const char *pictureName; // the picture label's object name
        QString picture;         // artwork resource
        QList<Button> buttons;
        const char *pageBoxName;
        QRect pageBox;
    };

    ButtonBar(const Design &design, QWidget *parent);

    TransparentButton *button(const char *name) const;
    PageBox *pageBox() const { return m_pageBox; }
    // The moves that have nowhere to go are dimmed: first and previous, next and last.
    void setMovesEnabled(bool backward, bool forward);

Q_SIGNALS:
    void actionClicked(BarAction action);
    // The page box's number, as typed, on Enter.
    void pageEntered(int page);

private:
    PageBox *m_pageBox = nullptr;
    QList<QPair<BarAction, TransparentButton *>> m_buttons;
};

} // namespace tonquil
