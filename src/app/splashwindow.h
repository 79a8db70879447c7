// The splash window shown while the reader starts.
#pragma once

#include <QWidget>

class QEventLoop;
class QLabel;

namespace tonquil {

class SplashWindow : public QWidget
{
    Q_OBJECT
public:
    explicit SplashWindow(QWidget *parent = nullptr);

    // Shows the splash and runs the event loop until it has been painted on screen (or
    // hidden, or the window system has not shown it within a short while), so the work
    // that follows starts behind a splash the user sees.
    void showPainted();
    bool painted() const { return m_painted; }

    QLabel *exever = nullptr; // version label

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    QPixmap m_picture;
    bool m_painted = false;
    QEventLoop *m_waitingForPaint = nullptr; // while showPainted waits
};

} // namespace tonquil
