// The splash's pause: the main window takes the splash's place once it is over, and the
// rest of the pause runs in the event loop, so the splash stays painted and answers.
#pragma once

#include <QDeadlineTimer>
#include <QObject>

class QTimer;

namespace tonquil {

class SplashHandOver : public QObject
{
    Q_OBJECT
public:
    explicit SplashHandOver(QObject *parent);

    // due() at once when the pause is over, else from the event loop when it is.
    void start(QDeadlineTimer notBefore);
    bool pending() const;
    // A window closed during the pause never shows.
    void stop();

Q_SIGNALS:
    void due();

private:
    QTimer *m_timer;
};

} // namespace tonquil
