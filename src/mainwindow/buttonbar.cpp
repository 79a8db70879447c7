#include "mainwindow/buttonbar.h"

#include "controls/artwork.h"
#include "controls/retranslator.h"
#include "controls/transparentbutton.h"
#include "controls/pagebox.h"

#include <QCoreApplication>
#include <QLabel>

ButtonBar::ButtonBar(const Design &design, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QString::fromLatin1(design.name));
    setGeometry(0, 5, 477, 33);
    auto *picture = new QLabel(this);
    picture->setObjectName(QString::fromLatin1(design.pictureName));
    picture->setGeometry(0, -3, 477, 40);
    picture->setPixmap(QPixmap::fromImage(tonquil::loadArtwork(design.picture, devicePixelRatioF())));

    for (const Button &spec : design.buttons) {
        auto *button = new TransparentButton(this);
        button->setObjectName(QString::fromLatin1(spec.name));
        button->setGeometry(spec.x, 0, spec.width, 32);
        tonquil::keepTranslated(button, [button, spec] {
            button->setPlainHint(QCoreApplication::translate("Reader", spec.hint));
            button->setAccessibleDescription(QCoreApplication::translate("Reader", spec.description));
        });
        button->setShowsStates(true);
    }

    m_pageBox = new PageBox(this);
    m_pageBox->setObjectName(QString::fromLatin1(design.pageBoxName));
    m_pageBox->setGeometry(design.pageBox);
    tonquil::keepTranslated(m_pageBox, [box = m_pageBox] {
        box->setAccessibleName(QCoreApplication::translate("Reader", "Page"));
        box->setAccessibleDescription(QCoreApplication::translate("Reader", "Type a page number and press Enter to go there"));
    });
}

TransparentButton *ButtonBar::button(const char *name) const
{
    return findChild<TransparentButton *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}
