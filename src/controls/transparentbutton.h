// A button that draws nothing: a click area over a picture, or a link over a page.
#pragma once

#include <QAbstractButton>

namespace tonquil {

class TransparentButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit TransparentButton(QWidget *parent = nullptr);

    // A number the button carries (a link's target page).
    int tag = 0;

    // Shows text as a tooltip exactly as written, never as rich text.
    void setPlainHint(const QString &text);
    QString hint() const { return m_hint; }

    // A button over a bar's picture shows when the pointer is over it, when it is held
    // down and when it can do nothing; a link over a page stays unseen.
    void setShowsStates(bool on);

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_hint;
    bool m_showsStates = false;
};

// Tooltip markup that shows text literally.
QString plainToolTip(const QString &text);

} // namespace tonquil
