// The keys and the wheel of every window of the program, turned into page steps:
// Left and wheel-up go back, Right and wheel-down go on, Up and Down do nothing.
#pragma once

#include <QObject>

class QEvent;

class NavigationFilter : public QObject
{
    Q_OBJECT
public:
    // Watches the whole application; steps only while enabled (a book is shown).
    explicit NavigationFilter(QObject *parent = nullptr);

    void setEnabled(bool enabled) { m_enabled = enabled; }

    // Whether the event is one of the filter's, and so taken from its window.
    bool handle(QEvent *event);

Q_SIGNALS:
    void previousWanted();
    void nextWanted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_enabled = false;
};
