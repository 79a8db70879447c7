#include "mainwindow/bottombar.h"

#include "controls/imageswitch.h"
#include "controls/panel.h"
#include "mainwindow/buttonbar.h"
#include "mainwindow/headerlayout.h"

BottomBar::BottomBar(QWidget *parent)
    : QWidget(parent)
{
    makePanel(this, "Panel3", QColor(26, 24, 25));
    setCursor(Qt::PointingHandCursor);

    m_flipBar = new ButtonBar({"pflip", "Image2", QStringLiteral(":/artwork/pflip.svg"),
                               {{"doc", 53, 32, QStringLiteral("One Page")},
                                {"first", 102, 32, QStringLiteral("First Page")},
                                {"prior", 149, 32, QStringLiteral("Previous Page")},
                                {"next", 282, 32, QStringLiteral("Next Page")},
                                {"last", 320, 38, QStringLiteral("Last Page")},
                                {"zhor", 376, 32, QStringLiteral("Fit to Width")}},
                               "Edit1", QRect(183, 7, 97, 18)}, // the box fills the room between prior and next
                              this);
    m_documentBar = new ButtonBar({"pdoc", "Image3", QStringLiteral(":/artwork/pdoc.svg"),
                                   {{"iflip", 8, 32, QStringLiteral("Flip Book")},
                                    {"findtext", 52, 32, QStringLiteral("Find Keyword")},
                                    {"ifirst", 99, 32, QStringLiteral("First Page")},
                                    {"iprevious", 146, 32, QStringLiteral("Previous Page")},
                                    {"idnext", 283, 32, QStringLiteral("Next Page")},
                                    {"idlast", 329, 32, QStringLiteral("Last Page")},
                                    {"idzoomout", 377, 32, QStringLiteral("Zoom Out")},
                                    {"idzoomin", 423, 32, QStringLiteral("Zoom In")}},
                                   "Edit2", QRect(182, 7, 97, 18)}, // the box fills the room between iprevious and idnext
                                  this);
    m_documentBar->hide();

    m_maximize = new ImageSwitch(this);
    m_maximize->setObjectName(QStringLiteral("smaximizar"));
    m_maximize->loadPictures(QStringLiteral(":/artwork/frame/smaximizar-on.svg"),
                             QStringLiteral(":/artwork/frame/smaximizar-off.svg"));
    m_maximize->resize(41, 41);
    m_maximize->setPlainHint(QStringLiteral("Maximize / Normal"));
    m_maximize->setStateOn(true);
    connect(m_maximize, &ImageSwitch::on, this, &BottomBar::maximizeWanted);
    connect(m_maximize, &ImageSwitch::off, this, &BottomBar::restoreWanted);

    m_sound = new ImageSwitch(this);
    m_sound->setObjectName(QStringLiteral("swsonido"));
    m_sound->loadPictures(QStringLiteral(":/artwork/frame/swsonido-on.svg"),
                          QStringLiteral(":/artwork/frame/swsonido-off.svg"));
    m_sound->resize(129, 41);
    m_sound->setStateOn(true);
    connect(m_sound, &ImageSwitch::on, this, [this] { Q_EMIT soundSwitched(true); });
    connect(m_sound, &ImageSwitch::off, this, [this] { Q_EMIT soundSwitched(false); });
}

void BottomBar::showDocumentBar(bool shown)
{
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

void BottomBar::resizeEvent(QResizeEvent *)
{
    const int w = width();
    m_maximize->move(w - m_maximize->width(), 0);
    m_sound->move(m_maximize->x() - m_sound->width(), 0);
    // Both navigation bars share one place.
    const int barLeft = tonquil::bottomBarLeft(w, m_flipBar->width());
    m_flipBar->move(barLeft, m_flipBar->y());
    m_documentBar->move(barLeft, m_documentBar->y());
}
