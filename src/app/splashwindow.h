// The splash window shown while the reader starts.
#pragma once

#include <QWidget>

class QLabel;

class SplashWindow : public QWidget
{
    Q_OBJECT
public:
    explicit SplashWindow(QWidget *parent = nullptr);

    QLabel *exever = nullptr; // version label

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;

private:
    QPixmap m_picture;
};
