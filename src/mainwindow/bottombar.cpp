/*
 * Creates the bottom strip's widgets once, in the constructor; later calls only show, hide, switch
 * or move them. Clicks on the switches and the contents button leave as this class's own signals,
 * while the two navigation bars send theirs, which the owner reaches through flipBar and
 * documentBar. Horizontal places are worked out in resizeEvent from the strip's width, so
 * setContentsAvailable stores its flag and runs that handler again instead of deciding visibility
 * itself.
 */
#include "mainwindow/bottombar.h"

#include "controls/imageswitch.h"
#include "controls/panel.h"
#include "controls/retranslator.h"
#include "controls/transparentbutton.h"
#include "mainwindow/buttonbar.h"
#include "mainwindow/headerlayout.h"

#include <QIcon>
#include <QToolButton>

namespace tonquil {

// The children get no final place here: resizeEvent sets it, and Qt sends that event before the
// strip is first shown.
BottomBar::BottomBar(QWidget *parent)
    : QWidget(parent)
{
    makePanel(this, "Panel3", QColor(26, 24, 25));
    setCursor(Qt::PointingHandCursor);

    // Hints and descriptions are English sources, shown in the interface's language.
    const char *firstPage = QT_TRANSLATE_NOOP("Reader", "First Page");
    // QT_TRANSLATE_NOOP only marks a text for the translators and yields the plain literal.
    // ButtonBar looks it up at run time in the same "Reader" context, so the two must agree or the
    // text stays English. These eight texts serve both bars.
    const char *toFirst = QT_TRANSLATE_NOOP("Reader", "Goes to the first page of the book");
    const char *previousPage = QT_TRANSLATE_NOOP("Reader", "Previous Page");
    const char *toPrevious = QT_TRANSLATE_NOOP("Reader", "Goes back one page, or two in the flip book");
    const char *nextPage = QT_TRANSLATE_NOOP("Reader", "Next Page");
    const char *toNext = QT_TRANSLATE_NOOP("Reader", "Goes on one page, or two in the flip book");
    const char *lastPage = QT_TRANSLATE_NOOP("Reader", "Last Page");
    const char *toLast = QT_TRANSLATE_NOOP("Reader", "Goes to the last page of the book");

    // Each entry gives the action, object name, left edge, width, hint and description, measured
    // within the bar. The edges follow the picture: prior ends at 149 + 32 = 181 and next starts
    // at 282, so the page box, from 183 to 183 + 97 = 280, touches neither.
    m_flipBar = new ButtonBar(
            {"pflip", "Image2", QStringLiteral(":/artwork/pflip.svg"),
             {{BarAction::OnePage, "doc", 53, 32, QT_TRANSLATE_NOOP("Reader", "One Page"),
               QT_TRANSLATE_NOOP("Reader", "Shows the book as a scrolling document")},
              {BarAction::First, "first", 102, 32, firstPage, toFirst},
              {BarAction::Previous, "prior", 149, 32, previousPage, toPrevious},
              {BarAction::Next, "next", 282, 32, nextPage, toNext},
              {BarAction::Last, "last", 320, 38, lastPage, toLast},
              {BarAction::FitToWidth, "zhor", 376, 32, QT_TRANSLATE_NOOP("Reader", "Fit to Width"),
               QT_TRANSLATE_NOOP("Reader", "Shows the book as a scrolling document, the page width filling the view")}},
             "Edit1", QRect(183, 7, 97, 18)}, // the box fills the room between prior and next
            this);
    // Its picture has its own spacing, so the edges differ from the flip bar's: iprevious ends at
    // 146 + 32 = 178, the box runs from 182 to 279, and idnext starts at 283. The actions First to
    // Last are the same values in both bars, so one handler can serve either.
    m_documentBar = new ButtonBar(
            {"pdoc", "Image3", QStringLiteral(":/artwork/pdoc.svg"),
             {{BarAction::FlipBook, "iflip", 8, 32, QT_TRANSLATE_NOOP("Reader", "Flip Book"),
               QT_TRANSLATE_NOOP("Reader", "Shows the book as a flip book of two facing pages")},
              {BarAction::Find, "findtext", 52, 32, QT_TRANSLATE_NOOP("Reader", "Find Keyword"),
               QT_TRANSLATE_NOOP("Reader", "Searches the book for a word")},
              {BarAction::First, "ifirst", 99, 32, firstPage, toFirst},
              {BarAction::Previous, "iprevious", 146, 32, previousPage, toPrevious},
              {BarAction::Next, "idnext", 283, 32, nextPage, toNext},
              {BarAction::Last, "idlast", 329, 32, lastPage, toLast},
              {BarAction::ZoomOut, "idzoomout", 377, 32, QT_TRANSLATE_NOOP("Reader", "Zoom Out"),
               QT_TRANSLATE_NOOP("Reader", "Makes the pages smaller")},
              {BarAction::ZoomIn, "idzoomin", 423, 32, QT_TRANSLATE_NOOP("Reader", "Zoom In"),
               QT_TRANSLATE_NOOP("Reader", "Makes the pages larger")}},
             "Edit2", QRect(182, 7, 97, 18)}, // the box fills the room between iprevious and idnext
            this);
    // A child hidden explicitly stays hidden when its parent is shown, so the strip opens with the
    // flip bar alone.
    m_documentBar->hide();

    m_maximize = new ImageSwitch(this);
    m_maximize->setObjectName(QStringLiteral("smaximizar"));
    m_maximize->loadPictures(QStringLiteral(":/artwork/frame/smaximizar-on.svg"),
                             QStringLiteral(":/artwork/frame/smaximizar-off.svg"));
    m_maximize->resize(41, 41);
    tonquil::keepTranslated(m_maximize, [this] {
        m_maximize->setPlainHint(tr("Maximize / Normal"));
        m_maximize->setAccessibleDescription(tr("Switches the window between filling the screen and its own size"));
    });
    // Set before the signals are connected, so the starting state cannot go out as a request to
    // maximise. The sound switch below keeps the same order.
    m_maximize->setStateOn(true);
    connect(m_maximize, &ImageSwitch::on, this, &BottomBar::maximizeWanted);
    connect(m_maximize, &ImageSwitch::off, this, &BottomBar::restoreWanted);

    m_sound = new ImageSwitch(this);
    m_sound->setObjectName(QStringLiteral("swsonido"));
    m_sound->loadPictures(QStringLiteral(":/artwork/frame/swsonido-on.svg"),
                          QStringLiteral(":/artwork/frame/swsonido-off.svg"));
    m_sound->resize(129, 41);
    m_sound->setStateOn(true);
    tonquil::keepTranslated(m_sound, [this] {
        m_sound->setAccessibleName(tr("Page-turn sound"));
        m_sound->setAccessibleDescription(tr("Switches the sound of a turning page on and off"));
    });
    // The two signals of the switch become one that carries the new state; the maximise switch
    // keeps two separate requests.
    connect(m_sound, &ImageSwitch::on, this, [this] { Q_EMIT soundSwitched(true); });
    connect(m_sound, &ImageSwitch::off, this, [this] { Q_EMIT soundSwitched(false); });

    m_contents = new QToolButton(this);
    m_contents->setObjectName(QStringLiteral("contents"));
    m_contents->setIcon(QIcon(QStringLiteral(":/artwork/contents.svg")));
    m_contents->setIconSize(QSize(32, 32));
    m_contents->setAutoRaise(true);
    // Tab can reach the button, but a click does not take the keyboard focus from the page being
    // read.
    m_contents->setFocusPolicy(Qt::TabFocus);
    // With no border and a transparent background, the states need their own marks: a light tint
    // under the pointer, a dark one while pressed, and a dotted outline for the keyboard focus.
    m_contents->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"
                                             "QToolButton:hover { background: rgba(255, 255, 255, 40); }"
                                             "QToolButton:pressed { background: rgba(0, 0, 0, 90); }"
                                             "QToolButton:focus { border: 1px dotted rgba(255, 255, 255, 200); }"));
    // Stays hidden until setContentsAvailable(true) is called and resizeEvent finds room for it.
    m_contents->hide();
    connect(m_contents, &QToolButton::clicked, this, &BottomBar::contentsClicked);
    tonquil::keepTranslated(m_contents, [this] {
        m_contents->setToolTip(plainToolTip(tr("Contents (F9)")));
        m_contents->setAccessibleName(tr("Contents"));
        m_contents->setAccessibleDescription(tr("Shows or hides the book's outline"));
    });
}

void BottomBar::showDocumentBar(bool shown)
{
    // Both bars are set on each call, so they stay opposite and repeating a call changes nothing.
    m_flipBar->setVisible(!shown);
    m_documentBar->setVisible(shown);
}

void BottomBar::setSoundOn(bool on)
{
    m_sound->setStateOn(on);
}

void BottomBar::setMaximized(bool maximized)
{
    m_maximize->setStateOn(maximized);
}

void BottomBar::setContentsAvailable(bool available)
{
    m_contentsAvailable = available;
    // The handler does not read its event, so null is fine. Calling it directly applies the new
    // flag at once, without waiting for the window to change size.
    resizeEvent(nullptr);
}

void BottomBar::resizeEvent(QResizeEvent *)
{
    const int w = width();
    // The switches are placed from the right edge inward, and the sound switch depends on the
    // place just given to the other. At a width of 1000 they land at 1000 - 41 = 959 and 959 - 129
    // = 830.
    m_maximize->move(w - m_maximize->width(), 0);
    m_sound->move(m_maximize->x() - m_sound->width(), 0);
    // Both navigation bars share one place.
    const int barLeft = tonquil::bottomBarLeft(w, m_flipBar->width());
    // ButtonBar gives both bars the same size, so a left edge worked out from the flip bar's width
    // fits the document bar too. The hidden one is moved as well, ready for showDocumentBar.
    m_flipBar->move(barLeft, m_flipBar->y());
    m_documentBar->move(barLeft, m_documentBar->y());
    // Left of the bars, where a narrow window leaves no room, F9 still opens the outline.
    const int contentsWidth = 36;
    m_contents->setGeometry(8, 4, contentsWidth, 34);
    // The button needs 8 pixels free on each side, so barLeft must be at least 8 + 36 + 8 = 52; at
    // 51 it hides even when the book has an outline.
    m_contents->setVisible(m_contentsAvailable && barLeft >= 8 + contentsWidth + 8);
}

} // namespace tonquil
