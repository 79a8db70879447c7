/*
 * Builds a navigation bar from a Design: a picture at the back, a transparent button for each
 * entry and a page box in front. Clicks and typed numbers leave as actionClicked and pageEntered,
 * and no page is turned here. m_buttons pairs each button with its action for setMovesEnabled,
 * while button() searches by object name.
 */
#include "mainwindow/buttonbar.h"

#include "base/numbers.h"
#include "controls/artwork.h"
#include "controls/pagebox.h"
#include "controls/retranslator.h"
#include "controls/transparentbutton.h"

#include <QCoreApplication>
#include <QLabel>

namespace tonquil {

ButtonBar::ButtonBar(const Design &design, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QString::fromLatin1(design.name));
    setGeometry(0, 5, 477, 33);
    // Made before the buttons and the page box because Qt stacks later siblings on top; made after
    // them, it would cover them and take their clicks.
    auto *picture = new QLabel(this);
    picture->setObjectName(QString::fromLatin1(design.pictureName));
    picture->setGeometry(0, -3, 477, 40);
    picture->setPixmap(QPixmap::fromImage(tonquil::loadArtwork(design.picture, devicePixelRatioF())));

    for (const Button &spec : design.buttons) {
        auto *button = new TransparentButton(this);
        button->setObjectName(QString::fromLatin1(spec.name));
        button->setGeometry(spec.x, 0, spec.width, 32);
        // The entry is copied because the caller's design may be gone when this runs. The copy
        // still shares its char pointers, so the texts must outlive the bar, as literals do.
        tonquil::keepTranslated(button, [button, spec] {
            button->setPlainHint(QCoreApplication::translate("Reader", spec.hint));
            button->setAccessibleDescription(QCoreApplication::translate("Reader", spec.description));
        });
        button->setShowsStates(true);
        connect(button, &QAbstractButton::clicked, this, [this, action = spec.action] { Q_EMIT actionClicked(action); });
        m_buttons.append({spec.action, button});
    }

    m_pageBox = new PageBox(this);
    m_pageBox->setObjectName(QString::fromLatin1(design.pageBoxName));
    m_pageBox->setGeometry(design.pageBox);
    tonquil::keepTranslated(m_pageBox, [box = m_pageBox] {
        box->setAccessibleName(QCoreApplication::translate("Reader", "Page"));
        box->setAccessibleDescription(QCoreApplication::translate("Reader", "Type a page number and press Enter to go there"));
    });
    // The number is sent on without a range check, since the bar does not know the book's length.
    connect(m_pageBox, &PageBox::pageEntered, this,
            [this](const QString &text) { Q_EMIT pageEntered(readZeroPrefixedNumber(text)); });
}

void ButtonBar::setMovesEnabled(bool backward, bool forward)
{
    // Buttons with other actions, such as Find or ZoomIn, keep their state.
    for (const auto &[action, button] : std::as_const(m_buttons)) {
        if (action == BarAction::First || action == BarAction::Previous)
            button->setEnabled(backward);
        else if (action == BarAction::Next || action == BarAction::Last)
            button->setEnabled(forward);
    }
}

TransparentButton *ButtonBar::button(const char *name) const
{
    // Gives null when no button of the bar has that name.
    return findChild<TransparentButton *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

} // namespace tonquil
