// A bar's page box: shows the counter, empties itself for typing, and goes on Enter.
#pragma once

#include <QLineEdit>

class PageBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit PageBox(QWidget *parent = nullptr);

Q_SIGNALS:
    void pageEntered(const QString &text);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
