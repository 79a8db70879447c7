// Texts of the interface shown again in the language chosen whenever it changes.
#pragma once

#include <QObject>
#include <functional>

namespace tonquil {

// Runs apply now, and again on every language change that reaches owner (a widget
// passes the change on to its children, this among them). Dies with owner.
class Retranslator : public QObject
{
public:
    Retranslator(QObject *owner, std::function<void()> apply);

protected:
    bool event(QEvent *event) override;

private:
    std::function<void()> m_apply;
};

inline void keepTranslated(QObject *owner, std::function<void()> apply)
{
    new Retranslator(owner, std::move(apply));
}

} // namespace tonquil
