// The bottom bar: the flip book's and document mode's navigation bars in one place,
// only one shown at a time, and the sound and maximise switches at the right end.
#pragma once

#include <QWidget>

class QToolButton;

namespace tonquil {

class ButtonBar;
class ImageSwitch;

class BottomBar : public QWidget
{
    Q_OBJECT
public:
    explicit BottomBar(QWidget *parent = nullptr);

    ButtonBar *flipBar() const { return m_flipBar; }
    ButtonBar *documentBar() const { return m_documentBar; }
    void showDocumentBar(bool shown);

    void setSoundOn(bool on);
    void setMaximized(bool maximized);
    // The button that opens the book's outline shows only for a book that has one, and
    // only where the bar leaves it room.
    void setContentsAvailable(bool available);
    QToolButton *contentsButton() const { return m_contents; }

Q_SIGNALS:
    void soundSwitched(bool on);
    void maximizeWanted();
    void restoreWanted();
    void contentsClicked();

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    ButtonBar *m_flipBar;
    ButtonBar *m_documentBar;
    ImageSwitch *m_maximize;
    ImageSwitch *m_sound;
    QToolButton *m_contents;
    bool m_contentsAvailable = false;
};

} // namespace tonquil
