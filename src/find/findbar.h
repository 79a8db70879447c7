// The find bar both modes show: the word, the count ("Searching… N hits", "N of M"), a
// switch that makes accents count, previous, next and close. Enter and the next button go
// to the next hit, Shift+Enter and the previous button to the one before, Escape closes.
// Every bar shows the one find of the reader (find/findsession.h).
#pragma once

#include "find/findsession.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace tonquil {

class FindBar : public QWidget
{
    Q_OBJECT
public:
    FindBar(FindSession *session, QWidget *parent);

    // Where the mode that shows the bar stands: the count starts from there, and a step goes
    // from there when no hit is current.
    void setPlaceSource(std::function<FindPlace()> source);

    // Shows the bar with the word selected and the focus in it.
    void open();
    // Hides the bar; the focus, if it was in the bar, goes to `focusAfter`.
    void close(QWidget *focusAfter);

    void findNext();
    void findPrevious();

    QLineEdit *text() const { return m_text; }
    QLabel *count() const { return m_count; }
    QToolButton *matchAccents() const { return m_matchAccents; }

Q_SIGNALS:
    // The bar was closed from its own button or with Escape.
    void closeRequested();

protected:
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FindPlace place() const;
    void showWord();
    void updateCount();

    QPointer<FindSession> m_session; // may go first when the window closes
    std::function<FindPlace()> m_place;
    QLineEdit *m_text;
    QLabel *m_count;
    QToolButton *m_matchAccents;
};

} // namespace tonquil
