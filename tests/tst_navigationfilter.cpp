// The navigation filter leaves a panel of the reader's own (the outline) its keys and its wheel.
#include "outline/outlinepanel.h"
#include "pdf/pdfdocument.h"
#include "mainwindow/navigationfilter.h"
#include "testsupport.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QWheelEvent>

namespace {
// A row gives the nesting level, the title, the page counted from 0 and, where it matters, the
// kind of link. A row one level deeper hangs below the nearest shallower row before it, so "Note"
// at level 2 lies under "Section 1.2". Five of the nine rows are at level 0.
QList<testsupport::OutlineFixture> bookOutline()
{
    return {
        {0, QStringLiteral("Cover"), 0},
        {0, QStringLiteral("Chapter 1"), 1},
        {1, QStringLiteral("Section 1.1"), 1},
        {1, QStringLiteral("Section 1.2"), 3, testsupport::OutlineFixture::Action},
        {2, QStringLiteral("Note"), 4},
        {0, QStringLiteral("Chapter 2"), 5},
        {1, QStringLiteral("Título ✓ Ωμέγα"), 6},
        {0, QStringLiteral("Nowhere"), -1, testsupport::OutlineFixture::Nowhere},
        {0, QStringLiteral("Index"), 7},
    };
}

QByteArray outlinedBook()
{
    return testsupport::pdfWithOutline(8, bookOutline());
}

} // namespace

using namespace tonquil;

// The event tests build a real window with a page beside the outline panel, send one key or wheel
// event, and count the signals the filter gives out. Rows over the tree expect no page step and
// also check that the tree itself reacted, so an event swallowed on the way would not pass. The
// swipe counting is tested apart, on SidewaysWheel with a made-up clock.
class TestNavigationFilter : public QObject
{
    Q_OBJECT
    struct Fixture {
        // Members go in reverse order of declaration: the filter first, then the window with the
        // panel in it, and the document last. The panel holds a pointer to the document, so the
        // document has to stay declared above the window.
        PdfDocument document;
        QWidget window;
        // The window owns the page and the panel as child widgets, and the tree belongs to the
        // panel. These pointers are for looking only and must not be deleted here.
        QWidget *page = nullptr;
        OutlinePanel *panel = nullptr;
        QTreeView *tree = nullptr;
        NavigationFilter filter;
    };
    // Builds a new window, filter and document for each data row, so no scroll position, focus or
    // half-counted swipe carries over. Returns null when the window does not become active or the
    // outline does not arrive in time; callers check that before anything else.
    std::unique_ptr<Fixture> make()
    {
        auto f = std::make_unique<Fixture>();
        QList<testsupport::OutlineFixture> many = bookOutline();
        // With the branches closed the tree has 5 + 60 = 65 rows, far more than a window 300
        // pixels high can show. The wheel tests need that room, since they check that the scroll
        // bar moved.
        for (int i = 0; i < 60; ++i)
            many.append({0, QStringLiteral("More %1").arg(i), 7});
        f->document.loadFromData(pdfWithOutline(8, many));
        auto *row = new QHBoxLayout(&f->window);
        f->page = new QWidget(&f->window);
        f->page->setFocusPolicy(Qt::StrongFocus);
        f->page->setMinimumSize(200, 200);
        f->panel = new OutlinePanel(&f->document, &f->window);
        row->addWidget(f->page);
        row->addWidget(f->panel);
        f->tree = f->panel->findChild<QTreeView *>(QStringLiteral("outlineTree"));
        f->filter.setEnabled(true);
        // The rows in the tree rest on this call: it names the panel whose keys and wheel the
        // filter is to leave alone, while the page beside it gets no such exception.
        f->filter.leaveKeysTo(f->panel);
        f->window.resize(500, 300);
        f->window.show();
        f->window.activateWindow();
        // Keyboard focus belongs to the active window, so without this wait the focus check in
        // keys() could fail for reasons that have nothing to do with the filter.
        if (!QTest::qWaitForWindowActive(&f->window)) return nullptr;
        // The outline is read on a worker thread.
        if (!QTest::qWaitFor([&] { return f->panel->hasOutline(); })) return nullptr;
        return f;
    }

private Q_SLOTS:
    // The same six cases run twice, once sent straight to the widget and once through the native
    // window, which makes twelve rows. The name is put together by a printf-style format, as in
    // "window: end on the page".
    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("inTree");
        QTest::addColumn<bool>("throughWindow");
        QTest::addColumn<int>("steps"); // page steps the filter says
        for (bool throughWindow : {false, true}) {
            const char *how = throughWindow ? "window" : "widget";
            QTest::addRow("%s: right in the tree", how) << int(Qt::Key_Right) << true << throughWindow << 0;
            QTest::addRow("%s: down in the tree", how) << int(Qt::Key_Down) << true << throughWindow << 0;
            QTest::addRow("%s: end in the tree", how) << int(Qt::Key_End) << true << throughWindow << 0;
            QTest::addRow("%s: page down in the tree", how) << int(Qt::Key_PageDown) << true << throughWindow << 0;
            QTest::addRow("%s: right on the page", how) << int(Qt::Key_Right) << false << throughWindow << 1;
            QTest::addRow("%s: end on the page", how) << int(Qt::Key_End) << false << throughWindow << 1;
        }
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(bool, inTree);
        QFETCH(bool, throughWindow);
        QFETCH(int, steps);
        auto f = make();
        QVERIFY(f);
        QWidget *focus = inTree ? static_cast<QWidget *>(f->tree) : f->page;
        focus->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), focus);
        // Row 1 is "Chapter 1". It has children, so Right can open it, and rows below it, so Down,
        // End and Page Down have somewhere to go.
        f->tree->setCurrentIndex(f->tree->model()->index(1, 0));
        QSignalSpy prev(&f->filter, &NavigationFilter::previousWanted);
        QSignalSpy next(&f->filter, &NavigationFilter::nextWanted);
        QSignalSpy action(&f->filter, &NavigationFilter::actionWanted);
        const QModelIndex before = f->tree->currentIndex();
        // A key sent to the window is passed on by Qt to the focus widget, so one press can be
        // seen at two stops. Expecting the same count on both routes catches a press that is
        // counted twice.
        if (throughWindow)
            QTest::keyClick(f->window.windowHandle(), Qt::Key(key));
        else
            QTest::keyClick(focus, Qt::Key(key));
        // The three signals are added up because the test asks how many steps a key makes, not
        // which signal carries them.
        QCOMPARE(prev.count() + next.count() + action.count(), steps);
        // Right on a closed branch opens it and leaves the current entry where it was, so that key
        // is excused here and checked by the expansion below.
        if (inTree)
            QVERIFY(f->tree->currentIndex() != before || key == Qt::Key_Right);
        if (inTree && key == Qt::Key_Right)
            QVERIFY(f->tree->isExpanded(before));
    }

    void wheel_data()
    {
        QTest::addColumn<bool>("overTree");
        QTest::addColumn<bool>("throughWindow");
        QTest::addColumn<int>("steps");
        QTest::newRow("tree, widget") << true << false << 0;
        QTest::newRow("tree, window") << true << true << 0;
        QTest::newRow("page, widget") << false << false << 1;
        QTest::newRow("page, window") << false << true << 1;
    }
    void wheel()
    {
        QFETCH(bool, overTree);
        QFETCH(bool, throughWindow);
        QFETCH(int, steps);
        auto f = make();
        QVERIFY(f);
        // A tree view takes its wheel events on the viewport, the child that shows the rows, not
        // on the view's own frame.
        QWidget *under = overTree ? f->tree->viewport() : f->page;
        const QPoint local = under->rect().center();
        const QPoint inWindow = under->mapTo(&f->window, local);
        QSignalSpy prev(&f->filter, &NavigationFilter::previousWanted);
        QSignalSpy next(&f->filter, &NavigationFilter::nextWanted);
        const int scrolled = f->tree->verticalScrollBar()->value();
        // The position has to be in the receiver's own coordinates: the window's for one route,
        // the widget's for the other. The angle delta of -120 is one wheel notch downwards.
        QWheelEvent event(throughWindow ? QPointF(inWindow) : QPointF(local), QPointF(under->mapToGlobal(local)), {},
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        if (throughWindow)
            QApplication::sendEvent(f->window.windowHandle(), &event);
        else
            QApplication::sendEvent(under, &event);
        QCOMPARE(prev.count() + next.count(), steps);
        if (overTree)
            QVERIFY(f->tree->verticalScrollBar()->value() > scrolled);
    }
    // A scroll bar already at its end has no use for a further notch, and Qt offers an unused
    // wheel event to the parent widgets. That leftover must not turn a page.
    void wheelAtTheEndOfTheTreeStaysInThePanel()
    {
        auto f = make();
        QVERIFY(f);
        f->tree->verticalScrollBar()->setValue(f->tree->verticalScrollBar()->maximum());
        QSignalSpy next(&f->filter, &NavigationFilter::nextWanted);
        const QPoint local = f->tree->viewport()->rect().center();
        QWheelEvent event(QPointF(local), QPointF(f->tree->viewport()->mapToGlobal(local)), {}, QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f->tree->viewport(), &event);
        QCOMPARE(next.count(), 0);
    }

    // A touchpad's two-finger swipe across the flip book: a stream of small sideways wheel
    // events that turns once per swipe.
    void aSidewaysSwipeTurnsOnce_data()
    {
        QTest::addColumn<QList<int>>("dx");      // each event's sideways angle delta
        QTest::addColumn<QList<int>>("afterMs"); // the time since the event before
        QTest::addColumn<QList<int>>("phases");  // Qt::ScrollPhase of each
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("previous");
        const int none = Qt::NoScrollPhase;
        // Five times -40 is -200, more than one notch of 120, yet the stream counts as one turn.
        // Negative deltas go forward.
        QTest::newRow("a swipe a notch's way towards the right") << QList<int>{-40, -40, -40, -40, -40}
                                                               << QList<int>{0, 10, 10, 10, 10} << QList<int>(5, none) << 1 << 0;
        QTest::newRow("towards the left") << QList<int>{60, 60, 60} << QList<int>{0, 10, 10} << QList<int>(3, none) << 0 << 1;
        // The sum is -80 and gives no step, while a lone -120 after a pause does in the next row.
        // So the distance needed lies above 80 and is at most 120.
        QTest::newRow("too short") << QList<int>{-40, -40} << QList<int>{0, 10} << QList<int>(2, none) << 0 << 0;
        // The events come at 1000, 1010 and 1410 ms. The first two belong to one swipe; the gap of
        // 400 ms starts another.
        QTest::newRow("a pause makes two swipes") << QList<int>{-120, -120, -120} << QList<int>{0, 10, 400}
                                                  << QList<int>(3, none) << 2 << 0;
        // The gaps are all 10 ms, so time cannot part the swipes here. The end and begin phases
        // do.
        QTest::newRow("the phases mark two swipes")
                << QList<int>{-120, -120, 0, -120} << QList<int>{0, 10, 10, 10}
                << QList<int>{Qt::ScrollBegin, Qt::ScrollUpdate, Qt::ScrollEnd, Qt::ScrollBegin} << 2 << 0;
    }
    void aSidewaysSwipeTurnsOnce()
    {
        QFETCH(QList<int>, dx);
        QFETCH(QList<int>, afterMs);
        QFETCH(QList<int>, phases);
        QFETCH(int, next);
        QFETCH(int, previous);
        // One object takes the whole stream, because what it remembers between calls is the thing
        // under test.
        SidewaysWheel wheel;
        int forward = 0, back = 0;
        qint64 now = 1000;
        for (qsizetype i = 0; i < dx.size(); ++i) {
            now += afterMs[i];
            switch (wheel.take(QPoint(dx[i], 0), now, Qt::ScrollPhase(phases[i]))) {
            case SidewaysWheel::Step::Forward: ++forward; break;
            case SidewaysWheel::Step::Backward: ++back; break;
            case SidewaysWheel::Step::None: break;
            }
        }
        QCOMPARE(forward, next);
        QCOMPARE(back, previous);
    }

    // Four events of -60 make -240 sideways, with a small drift of 5 downwards, and turn one page.
    // In document mode the same swipe must give neither a page turn nor a wheel step.
    void aSidewaysSwipeReachesThePagesOnlyInTheFlipBook()
    {
        auto f = make();
        QVERIFY(f);
        QSignalSpy next(&f->filter, &NavigationFilter::nextWanted);
        QSignalSpy steps(&f->filter, &NavigationFilter::documentWheelStep);
        const QPoint local = f->page->rect().center();
        const auto swipe = [&] {
            for (int i = 0; i < 4; ++i) {
                QWheelEvent event(QPointF(local), QPointF(f->page->mapToGlobal(local)), {}, QPoint(-60, 5), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(f->page, &event);
            }
        };
        swipe();
        QCOMPARE(next.count(), 1);
        f->filter.setDocumentMode(true);
        // Waits past the pause so that the second swipe would count as a new one. Otherwise a
        // count that stays at 1 might only mean that the first swipe was still going on.
        QTest::qWait(SidewaysWheel::pauseMs + 50);
        swipe();
        QCOMPARE(next.count(), 1);
        QCOMPARE(steps.count(), 0);
    }
};

TONQUIL_TEST_MAIN(TestNavigationFilter)
#include "tst_navigationfilter.moc"
