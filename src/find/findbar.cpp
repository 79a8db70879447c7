/*
 * Passes typing, button clicks and keys to a shared find session and shows that session's word,
 * accent switch and count. Edits go out through setWord and setAccentsMatched; the session's
 * wordChanged and countChanged come back to showWord and updateCount, so the bar keeps no hits of
 * its own. Showing or hiding the bar is reported to the session, which counts only while a bar is
 * shown. Escape and the close button just emit closeRequested: hiding is left to whoever calls
 * close().
 */
#include "find/findbar.h"

#include "controls/retranslator.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

namespace tonquil {

FindBar::FindBar(FindSession *session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("findPanel"));
    // A widget of its own draws its style sheet's background only when asked to.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#findPanel { background: #1a1819; border: 1px solid #e0952c; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    m_text = new QLineEdit(this);
    m_text->setClearButtonEnabled(true);
    // The filter sees key presses before the line edit does, which eventFilter needs to take
    // Shift+Enter for itself.
    m_text->installEventFilter(this);
    m_count = new QLabel(this);
    m_count->setTextFormat(Qt::PlainText);
    m_count->setMinimumWidth(80);
    auto button = [this](const QString &text) {
        auto *b = new QToolButton(this);
        b->setText(text);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    // Accents are set aside unless the reader asks for them.
    m_matchAccents = button(QStringLiteral("á"));
    m_matchAccents->setCheckable(true);
    QToolButton *previous = button(QStringLiteral("▲"));
    QToolButton *next = button(QStringLiteral("▼"));
    QToolButton *close = button(QStringLiteral("✕"));
    // The interface follows the book's language, which changes while the bar lives.
    keepTranslated(this, [this, previous, next, close] {
        m_text->setPlaceholderText(tr("Find in the book"));
        m_text->setAccessibleName(tr("Find in the book"));
        const std::pair<QToolButton *, QString> named[] = {{m_matchAccents, tr("Match accents")},
                                                           {previous, tr("Previous hit")},
                                                           {next, tr("Next hit")},
                                                           {close, tr("Close")}};
        for (const auto &[b, name] : named) {
            b->setToolTip(name);
            b->setAccessibleName(name);
        }
        // The count's text is translated as well, so it is built again from the session's numbers.
        updateCount();
    });
    row->addWidget(m_text, 1);
    row->addWidget(m_count);
    row->addWidget(m_matchAccents);
    row->addWidget(previous);
    row->addWidget(next);
    row->addWidget(close);
    // An explicitly hidden child stays hidden when its parent is shown, so the bar waits for
    // open().
    hide();

    connect(m_text, &QLineEdit::textChanged, this, [this](const QString &word) {
        m_session->setWord(word, place().forwardFrom);
    });
    connect(m_text, &QLineEdit::returnPressed, this, &FindBar::findNext);
    connect(m_matchAccents, &QToolButton::toggled, this, [this](bool match) {
        m_session->setAccentsMatched(match, place().forwardFrom);
    });
    connect(previous, &QToolButton::clicked, this, &FindBar::findPrevious);
    connect(next, &QToolButton::clicked, this, &FindBar::findNext);
    connect(close, &QToolButton::clicked, this, &FindBar::closeRequested);
    connect(m_session, &FindSession::wordChanged, this, &FindBar::showWord);
    connect(m_session, &FindSession::countChanged, this, &FindBar::updateCount);
    // The session may already hold a word when this bar is made; no signal would announce it.
    showWord();
}

void FindBar::setPlaceSource(std::function<FindPlace()> source)
{
    m_place = std::move(source);
}

FindPlace FindBar::place() const
{
    // Without a source every field is 0, so a count starts at page 0 and a step looks at page 0
    // alone.
    return m_place ? m_place() : FindPlace();
}

void FindBar::open()
{
    show();
    raise();
    m_text->setFocus();
    m_text->selectAll();
}

void FindBar::close(QWidget *focusAfter)
{
    // Asked before hide(), because hiding moves the focus out of the bar and the answer would be
    // lost.
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    hide();
    if (hadFocus && focusAfter)
        focusAfter->setFocus();
}

void FindBar::findNext()
{
    m_session->next(place());
}

void FindBar::findPrevious()
{
    m_session->previous(place());
}

void FindBar::showEvent(QShowEvent *)
{
    if (m_session)
        m_session->setBarShown(this, true);
}

void FindBar::hideEvent(QHideEvent *)
{
    if (m_session)
        m_session->setBarShown(this, false);
}

void FindBar::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        Q_EMIT closeRequested();
        // Returning here leaves the key accepted; the base class would ignore it and let it travel
        // on to the parent.
        return;
    }
    QWidget::keyPressEvent(event);
}

bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    // Shift+Enter goes back, as in every find bar; the line edit would take it for Enter.
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && key->modifiers().testFlag(Qt::ShiftModifier)) {
            findPrevious();
            // Swallowing the key keeps returnPressed from firing, which would step forward again
            // through findNext.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FindBar::showWord()
{
    // Another mode's bar may have changed the word: this one shows it without counting again.
    if (m_text->text() != m_session->word()) {
        // When the change was typed in this bar the texts already match and setText is skipped; it
        // would move the cursor to the end in the middle of a word.
        const QSignalBlocker quiet(m_text);
        m_text->setText(m_session->word());
    }
    if (m_matchAccents->isChecked() != m_session->accentsMatched()) {
        const QSignalBlocker quiet(m_matchAccents);
        m_matchAccents->setChecked(m_session->accentsMatched());
    }
    updateCount();
}

void FindBar::updateCount()
{
    if (m_session->word().isEmpty()) {
        m_count->clear();
        return;
    }
    // With 12 hits and the third current this shows "3 of 12", or "12 hits" when none is current.
    // While the book is still being read it shows "Searching… 12 hits", since currentNumber is 0
    // until the count ends.
    const int count = m_session->hitCount();
    const QString hits = count == 1 ? tr("1 hit") : tr("%1 hits").arg(count);
    if (m_session->counting())
        m_count->setText(tr("Searching… %1").arg(hits));
    else if (const int number = m_session->currentNumber(); number > 0)
        m_count->setText(tr("%1 of %2").arg(number).arg(count));
    else
        m_count->setText(hits);
}

} // namespace tonquil
