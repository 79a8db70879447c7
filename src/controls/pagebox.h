// A bar's page box: shows the counter, empties itself for typing, and goes on Enter.
#pragma once

#include <QLineEdit>

namespace tonquil {

class PageBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit PageBox(QWidget *parent = nullptr);

    // Shows the counter; Escape, or leaving the box without Enter, brings it back.
    void setCounterText(const QString &text);
    QString counterText() const { return m_counter; }

Q_SIGNALS:
    void pageEntered(const QString &text);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void restoreCounter();
    void fitFont();

    QString m_counter = QStringLiteral("0");
    bool m_fitting = false;
};

} // namespace tonquil
