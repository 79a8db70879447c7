// Moving through the book: the bar buttons, the margin arrows, the arrow keys, the wheel and the page boxes.
#include "mainwindow/mainform.h"

#include "controls/artwork.h"
#include "controls/transparentbutton.h"
#include "flipbook/numbers.h"
#include "flipbook/pagebox.h"
#include "flipbook/pdfdocument.h"
#include "flipbook/spreadmodel.h"
#include "mainwindow/buttonbar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QWheelEvent>

using namespace tonquil;

namespace {

// A margin: grey, with its arrow centred and the whole margin clickable.
class MarginArrow : public TransparentButton
{
public:
    MarginArrow(QWidget *parent, QString resource)
        : TransparentButton(parent)
        , m_resource(std::move(resource))
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The picture is loaded at the first paint and again when the window moves to a screen
        // with another pixel ratio, so it stays sharp; other paints reuse it.
        if (m_arrow.isNull() || m_arrow.devicePixelRatio() != devicePixelRatioF())
            m_arrow = loadArtwork(m_resource, devicePixelRatioF());
        // Centring needs the size in the widget's own units: an image 40 pixels wide at ratio 2
        // counts as 20, so in a margin 60 wide it starts at (60 - 20) / 2 = 20.
        const QSize arrow = m_arrow.deviceIndependentSize().toSize();
        QPainter p(this);
        p.drawImage((width() - arrow.width()) / 2, (height() - arrow.height()) / 2, m_arrow);
    }

private:
    QString m_resource;
    QImage m_arrow;
};

} // namespace

// Must run before the click handlers, which read pflip to tell the mode; Panel3, Left and right
// must exist by then as parents.
void TMainForm::createFlipBookControls()
{
    // The box spans 183 to 183 + 97 = 280, between prior's end at 149 + 32 = 181 and next's start
    // at 282, so moving either button means changing the QRect too.
    auto *bar = new ButtonBar({"pflip", "Image2", QStringLiteral(":/artwork/pflip.svg"),
                               {{"doc", 53, 32, QStringLiteral("One Page")},
                                {"first", 102, 32, QStringLiteral("First Page")},
                                {"prior", 149, 32, QStringLiteral("Previous Page")},
                                {"next", 282, 32, QStringLiteral("Next Page")},
                                {"last", 320, 38, QStringLiteral("Last Page")},
                                {"zhor", 376, 32, QStringLiteral("Fit to Width")}},
                               "Edit1", QRect(183, 7, 97, 18)}, // the box fills the room between prior and next
                              Panel3);
    pflip = bar;
    // The names looked up must match those in the list above.
    doc = bar->button("doc");
    first = bar->button("first");
    prior = bar->button("prior");
    next = bar->button("next");
    last = bar->button("last");
    zhor = bar->button("zhor");
    connect(first, &QAbstractButton::clicked, this, [this] { firstClick(); });
    connect(prior, &QAbstractButton::clicked, this, [this] { priorClick(); });
    connect(next, &QAbstractButton::clicked, this, [this] { nextClick(); });
    connect(last, &QAbstractButton::clicked, this, [this] { lastClick(); });

    flipPageBox = bar->pageBox();
    connect(flipPageBox, &PageBox::pageEntered, this, [this](const QString &text) { flipPageBoxEntered(text); });

    iprev = new MarginArrow(Left, QStringLiteral(":/artwork/arrow-prev.svg"));
    iprev->setObjectName(QStringLiteral("iprev"));
    iprev->setPlainHint(QStringLiteral("Previous Page"));
    inext = new MarginArrow(right, QStringLiteral(":/artwork/arrow-next.svg"));
    inext->setObjectName(QStringLiteral("inext"));
    inext->setPlainHint(QStringLiteral("Next Page"));
    // The margins share the bar buttons' handlers, so both ways of turning keep the same limits.
    connect(iprev, &QAbstractButton::clicked, this, [this] { priorClick(); });
    connect(inext, &QAbstractButton::clicked, this, [this] { nextClick(); });
}

bool TMainForm::inFlipBookMode() const
{
    // isHidden tells whether the bar itself was hidden; isVisible would also be false while the
    // window is not yet shown.
    return !pflip->isHidden();
}

void TMainForm::firstClick()
{
    if (inFlipBookMode())
        loadSpread(int(LoadMode::First));
    else
        pdf1->setCurrentPageIndex(1);
}

void TMainForm::priorClick()
{
    if (inFlipBookMode()) {
        loadSpread(int(LoadMode::Back));
    } else if (const int c = pdf1->currentPageIndex(); c > 1) {
        pdf1->setCurrentPageIndex(c - 1);
    }
}

void TMainForm::nextClick()
{
    // Outside the flip book the index stops at pageCount() - 3, the place lastClick goes to: with
    // a count of 20, 16 moves to 17 and 17 stays.
    if (inFlipBookMode()) {
        loadSpread(int(LoadMode::Forward));
    } else if (const int c = pdf1->currentPageIndex(); c < pdf1->pageCount() - 3) {
        pdf1->setCurrentPageIndex(c + 1);
    }
}

void TMainForm::lastClick()
{
    if (inFlipBookMode())
        loadSpread(int(LoadMode::Last));
    else
        pdf1->setCurrentPageIndex(pdf1->pageCount() - 3);
}

void TMainForm::jumpToPage(int n)
{
    const GoToPlan plan = goToPage(n, m_currentSpread, m_lastPage);
    // The spread is stored before the load, because loadSpread is passed only the mode.
    m_currentSpread = plan.fcurpage;
    loadSpread(int(plan.mode));
    // Takes the focus out of the page box once the number is entered.
    fondo->setFocus();
}

void TMainForm::flipPageBoxEntered(const QString &text)
{
    // No range is checked here; jumpToPage hands the number to goToPage along with m_lastPage.
    jumpToPage(readZeroPrefixedNumber(text));
}
