// A button that draws nothing: a click area over a picture, or a link over a page.
#pragma once

#include <QAbstractButton>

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

protected:
    void paintEvent(QPaintEvent *) override {}

private:
    QString m_hint;
};

// Tooltip markup that shows text literally.
QString plainToolTip(const QString &text);
