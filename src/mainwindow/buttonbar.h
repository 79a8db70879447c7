// One of the bottom bars: its picture, invisible buttons over the buttons the picture draws,
// and a page box in the room the picture leaves for it.
#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

class PageBox;
class TransparentButton;

class ButtonBar : public QWidget
{
    Q_OBJECT
public:
    struct Button
    {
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

private:
    PageBox *m_pageBox = nullptr;
};
