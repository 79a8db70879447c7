/*
 * Builds the header strip and reports what the user does there as signals, leaving the action to
 * whoever owns the bar. The constructor makes the controls once and wires their clicks; texts and
 * the title picture are set inside keepTranslated callbacks so they can follow the interface
 * language. Positions are not fixed there: resizeEvent asks computeHeaderLayout for them at the
 * current width and also picks the wide or narrow companion pictures. The owner pushes state back
 * through setLanguageIndex and setModePressed.
 */
#include "mainwindow/headerbar.h"

#include "book/booklanguage.h"
#include "controls/artwork.h"
#include "controls/bitmapbutton.h"
#include "controls/panel.h"
#include "controls/retranslator.h"
#include "controls/windowmover.h"
#include "mainwindow/headerlayout.h"
#include "settings/settingswindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>

namespace tonquil {

namespace {

// Position, hints and the clicked connection are left to the caller. Strip 1 is the normal
// picture; the companion buttons get a second one later.
BitmapButton *frameButton(QWidget *parent, const char *name, const QString &strip)
{
    auto *button = new BitmapButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->loadGraphic(1, strip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

HeaderBar::HeaderBar(QWidget *parent)
    : QWidget(parent)
{
    makePanel(this, "Panel1", QColor(26, 24, 25));
    // Child widgets without a cursor of their own inherit this one, which is why the list and the
    // buttons set theirs.
    setCursor(Qt::SizeAllCursor);
    // Any button drags the window; the move starts once the pointer moves, so a
    // double-click still reaches us.
    new tonquil::WindowMover(this, tonquil::WindowMover::Start::AfterDrag);

    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("Image1"));
    m_logo->setGeometry(0, 3, 192, 32);
    // The title carries words, drawn in the interface's language.
    tonquil::keepTranslated(m_logo, [this] {
        m_logo->setPixmap(QPixmap::fromImage(tonquil::loadArtwork(QStringLiteral(":/artwork/title.svg"), devicePixelRatioF())));
    });

    m_language = new QComboBox(this);
    m_language->setObjectName(QStringLiteral("libro"));
    m_language->addItems(tonquil::languageItems);
    m_language->setFocusPolicy(Qt::ClickFocus); // skipped by Tab
    // The width must match the 145 pixels that computeHeaderLayout reserves; the height follows
    // the font and is passed to it in resizeEvent.
    m_language->resize(145, m_language->sizeHint().height());
    m_language->setCursor(Qt::ArrowCursor);
    // Qt emits activated for a choice by the user, not for setCurrentIndex, so setLanguageIndex
    // does not come back as languageActivated.
    connect(m_language, &QComboBox::activated, this, &HeaderBar::languageActivated);

    m_modeSwitch = frameButton(this, "flip", QStringLiteral(":/artwork/frame/flip.svg"));
    m_modeSwitch->setButtonStyle(bsSwitch);
    connect(m_modeSwitch, &BitmapButton::clicked, this, &HeaderBar::modeSwitchClicked);
    m_saveVideo = frameButton(this, "savevid", QStringLiteral(":/artwork/frame/savevid.svg"));
    m_djProgram = frameButton(this, "norvanedj", QStringLiteral(":/artwork/frame/norvanedj.svg"));
    // Their narrow strips, shown when the window is too narrow for their words.
    m_saveVideo->loadGraphic(2, QStringLiteral(":/artwork/frame/savevid-compact.svg"));
    // resizeEvent switches between strips 1 and 2 by number, so both companions must have both
    // loaded.
    m_djProgram->loadGraphic(2, QStringLiteral(":/artwork/frame/norvanedj-compact.svg"));
    connect(m_saveVideo, &BitmapButton::clicked, this, &HeaderBar::saveVideoClicked);
    connect(m_djProgram, &BitmapButton::clicked, this, &HeaderBar::djProgramClicked);
    // Named for screen readers: these show only pictures.
    tonquil::keepTranslated(this, [this] {
        m_language->setAccessibleName(tr("Book language"));
        m_language->setAccessibleDescription(tr("Chooses the book's language; the interface follows it"));
        m_modeSwitch->setAccessibleName(tr("Document mode"));
        m_modeSwitch->setAccessibleDescription(tr("Switches between the flip book and the scrolling document"));
        // Narrow, they show only a picture: the hint says what they do.
        m_saveVideo->setPlainHint(tr("Save video"));
        m_djProgram->setPlainHint(tr("DJ program"));
        m_saveVideo->setAccessibleName(tr("Save video"));
        m_saveVideo->setAccessibleDescription(tr("Starts the video-saving program, or offers its installer"));
        m_djProgram->setAccessibleName(tr("DJ program"));
        m_djProgram->setAccessibleDescription(tr("Starts the DJ mixing program, or offers its installer"));
    });

    m_frameButtons = new QWidget(this);
    m_frameButtons->setObjectName(QStringLiteral("Panel2"));
    // Same size as the frameButtons rectangle in computeHeaderLayout; change both together.
    m_frameButtons->resize(121, 33);
    // One row per button. The name serves as object name and as the artwork's file name, so
    // renaming one means renaming its picture. QT_TR_NOOP only marks the texts for the translation
    // files; tr() looks them up later, in the language then in use.
    const struct
    {
        const char *name;
        const char *hint;        // English sources, shown in the interface's language
        const char *description;
        void (HeaderBar::*clicked)();
    } frame[] = {{"bconfig", QT_TR_NOOP("Settings"), QT_TR_NOOP("Opens the settings window"), &HeaderBar::settingsClicked},
                 {"joyButton8", QT_TR_NOOP("Help"), QT_TR_NOOP("Opens the help window"), &HeaderBar::helpClicked},
                 {"joyButton1", QT_TR_NOOP("Minimize"), QT_TR_NOOP("Hides the window in the task bar"),
                  &HeaderBar::minimizeClicked},
                 {"bclose", QT_TR_NOOP("Close"), QT_TR_NOOP("Saves the settings and ends the reader"),
                  &HeaderBar::closeClicked}};
    int x = 5;
    // The buttons land at x = 5, 36, 67 and 98, in the order of the table.
    for (const auto &b : frame) {
        BitmapButton *button = frameButton(m_frameButtons, b.name,
                                         QStringLiteral(":/artwork/frame/%1.svg").arg(QLatin1String(b.name)));
        button->move(x, 3);
        // The row is captured by value because the table is local to the constructor, while this
        // callback can run again after it has returned.
        tonquil::keepTranslated(button, [button, b] {
            button->setPlainHint(tr(b.hint));
            button->setAccessibleDescription(tr(b.description));
        });
        // Connects signal to signal: a click on the button leaves the bar as the row's own signal,
        // with no slot between.
        connect(button, &BitmapButton::clicked, this, b.clicked);
        x += 31;
    }
}

int HeaderBar::languageIndex() const
{
    return m_language->currentIndex();
}

QString HeaderBar::languageText() const
{
    return m_language->currentText();
}

void HeaderBar::setLanguageIndex(int index)
{
    m_language->setCurrentIndex(index);
}

void HeaderBar::setModePressed(bool pressed)
{
    m_modeSwitch->setDown(pressed);
}

// Applies the layout for the new width; only corners are taken from it, not sizes. At width 660
// the wide companions would push the list to 168, left of the logo's end at 192, so the narrow
// strips are chosen. The list then stands at 309, the logo stays, and the mode switch, whose
// preferred 286 would run into the list, is centred in the free room at 192 + (117 - 87) / 2 =
// 207.
void HeaderBar::resizeEvent(QResizeEvent *)
{
    const tonquil::HeaderLayout header = tonquil::computeHeaderLayout(width(), m_language->height());
    m_logo->setVisible(header.logoShown);
    m_modeSwitch->move(header.modeSwitch.topLeft());
    m_language->move(header.language.topLeft());
    const int strip = header.companionsCompact ? 2 : 1;
    for (BitmapButton *companion : {m_saveVideo, m_djProgram}) {
        // Resizing calls this many times in a row, so the strip is changed only when it differs.
        if (companion->number() != strip)
            companion->setNumber(strip);
    }
    m_saveVideo->move(header.saveVideo.topLeft());
    m_djProgram->move(header.djProgram.topLeft());
    m_saveVideo->setVisible(header.companionsShown);
    m_djProgram->setVisible(header.companionsShown);
    m_frameButtons->move(header.frameButtons.topLeft());
}

// The base class would treat a double-click as another press; here it becomes a signal and the
// owner decides what to do with the window.
void HeaderBar::mouseDoubleClickEvent(QMouseEvent *)
{
    Q_EMIT doubleClicked();
}

} // namespace tonquil
