// The flip book in the real main window: spreads, turns, navigation, hotspots.
#include "base/messagebox.h"
#include "app/startup.h"
#include "book/database.h"
#include "controls/transparentbutton.h"
#include "pdf/pagepipeline.h"
#include "flipbook/pageturn.h"
#include "pdf/pdfdocument.h"
#include "pdf/renderbound.h"
#include "links/hotspotgeometry.h"
#include "links/urlopener.h"
#include "mainwindow/headerlayout.h"
#include "links/linklayer.h"
#include "mainwindow/mainwindow.h"
#include "settings/settingswindow.h"
#include "controls/imageswitch.h"
#include "controls/bitmapbutton.h"
#include "flipbook/flipbookview.h"
#include "document/documentview.h"
#include "controls/pagebox.h"
#include "document/pagestripview.h"
#include "flipbook/turnsound.h"
#include "mainwindow/bottombar.h"
#include "mainwindow/buttonbar.h"
#include "mainwindow/headerbar.h"
#include "testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

using namespace tonquil;

using namespace testsupport;
using tonquil::TurnHalf;

// Counts the paint events a widget receives.
struct PaintCounter : QObject
{
    explicit PaintCounter(QWidget *w) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        count += e->type() == QEvent::Paint;
        return false;
    }
    int count = 0;
};

class TestFlipBook : public QObject
{
    Q_OBJECT
    ReaderRun m_run;
    QList<QUrl> m_opened;
    QStringList m_messages;

    // 21 pages (last spread 18) for the English book unless a test says otherwise.
    void startReader(const QByteArray &english = makePdf(21), const QList<LinkFixture> &links = {})
    {
        QVERIFY(m_run.start({{1, makePdf(9)}, {3, english}}, links));
    }

    // The pointer moves over a surface, no button held, half way down.
    static void moveTo(QWidget *surface, int x)
    {
        const QPointF at(x, surface->height() / 2);
        QMouseEvent move(QEvent::MouseMove, at, surface->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &move);
    }
    static void waitForTurn() { QTRY_VERIFY_WITH_TIMEOUT(mainWindow()->flipBook()->picturesSettled(), 10000); }

    static QList<TransparentButton *> shownHotspots(const tonquil::LinkLayer::Pool &pool)
    {
        QList<TransparentButton *> shown;
        for (TransparentButton *b : pool) {
            if (!b->isHidden())
                shown.append(b);
        }
        return shown;
    }

private Q_SLOTS:
    void initTestCase()
    {
        prepareReaderTests(&m_messages);
        tonquil::setExternalOpener([this](const QUrl &url) { m_opened.append(url); });
    }

    void init()
    {
        m_opened.clear();
        m_messages.clear();
    }

    void cleanup() { m_run.stop(); }

    void firstSpreadShowsTheRightPageAloneAndCentred()
    {
        startReader();
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 0);
        QCOMPARE(mainWindow()->bottomBar()->flipBar()->pageBox()->text(), QStringLiteral("0-1  /  18"));
        QCOMPARE(mainWindow()->flipBook()->rightSurface()->x(), mainWindow()->flipBook()->leftSurface()->width() / 2);
        QCOMPARE(mainWindow()->flipBook()->leftSurface()->height(), mainWindow()->flipBook()->height());
        // The left page of the first spread is blanked with the page area's colour, and no
        // picture of a whole page is kept for it.
        const QImage left = mainWindow()->flipBook()->leftSurface()->grab().toImage();
        QCOMPARE(left.pixelColor(left.width() / 4, 40), QColor(0x33, 0x33, 0x33));
        QVERIFY(mainWindow()->flipBook()->leftPicture().sizeInBytes() <= 16);
        // Pages are rendered for the screen's pixels, at the surfaces' own widths.
        const qreal dpr = mainWindow()->flipBook()->rightSurface()->devicePixelRatioF();
        QCOMPARE(mainWindow()->flipBook()->rightPicture().width(), qRound(mainWindow()->flipBook()->rightSurface()->width() * dpr));
        QCOMPARE(mainWindow()->flipBook()->rightPicture().devicePixelRatio(), dpr);
    }

    // The lone first or last page stands centred, on top, with its links answering,
    // however the reader came to it.
    void lonePagesStayCentredWithLiveLinks_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("page"); // the lone page reached
        QTest::newRow("back from document mode to the first spread") << "document" << 1;
        QTest::newRow("back from document mode to the last spread") << "document" << 18;
        QTest::newRow("back from document mode on the back cover") << "document" << 20;
        QTest::newRow("a language change at the first spread") << "language" << 1;
    }
    void lonePagesStayCentredWithLiveLinks()
    {
        QFETCH(QString, way);
        QFETCH(int, page);
        const int lone = page > 18 ? 18 : page; // the back cover lands on the last spread
        const QString url = QStringLiteral("https://video.example/lone");
        startReader(makePdf(21), {{3, lone, 100, 200, 300, 250, 0, url}, {1, 1, 100, 200, 300, 250, 0, url}});
        if (way == u"document") {
            press("flip");
            mainWindow()->document()->setCurrentPageIndex(page);
            press("flip");
        } else {
            chooseLanguage(1);
        }
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), lone - lone % 2);
        PageSurface *shown = lone % 2 ? mainWindow()->flipBook()->rightSurface() : mainWindow()->flipBook()->leftSurface();
        QCOMPARE(shown->x(), mainWindow()->flipBook()->leftSurface()->width() / 2);
        QCOMPARE(mainWindow()->flipBook()->pageArea()->childAt(shown->geometry().center()), shown);
        const QList<TransparentButton *> links = shownHotspots(lone % 2 ? mainWindow()->flipBook()->links()->pool(tonquil::LinkLayer::Side::Right) : mainWindow()->flipBook()->links()->pool(tonquil::LinkLayer::Side::Left));
        QCOMPARE(links.size(), 1);
        // Nothing lies over the link: a click there reaches it.
        QCOMPARE(mainWindow()->flipBook()->pageArea()->childAt(links[0]->geometry().center()), links[0]);
        QTest::mouseClick(links[0], Qt::LeftButton);
        QCOMPARE(m_opened, QList<QUrl>{QUrl(url)});
    }

    void languageChangeKeepsTheReaderInsideTheNewBook()
    {
        // The last spread of the English book lies far beyond a two-page Spanish one.
        QVERIFY(m_run.start({{1, makePdf(2)}, {3, makePdf(21)}}, {{3, 18, 100, 200, 300, 250, 0, QStringLiteral("https://x.example/")}}));
        press("last");
        waitForTurn();
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 18);
        chooseLanguage(1);
        QCOMPARE(mainWindow()->flipBook()->lastPage(), 1);
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 0);
        QCOMPARE(mainWindow()->bottomBar()->flipBar()->pageBox()->text(), QStringLiteral("0-1  /  1"));
        // Both pages side by side, drawn.
        QCOMPARE(mainWindow()->flipBook()->leftSurface()->x(), 0);
        QCOMPARE(mainWindow()->flipBook()->rightSurface()->x(), mainWindow()->flipBook()->leftSurface()->width());
        QVERIFY(!mainWindow()->flipBook()->leftPicture().isNull() && !mainWindow()->flipBook()->rightPicture().isNull());
        QVERIFY(mainWindow()->flipBook()->rightPicture().pixelColor(mainWindow()->flipBook()->rightPicture().width() / 2, mainWindow()->flipBook()->rightPicture().height() / 2) != QColor(0x33, 0x33, 0x33));
        QVERIFY(shownHotspots(mainWindow()->flipBook()->links()->pool(tonquil::LinkLayer::Side::Left)).isEmpty()); // no link of the other book answers
        QVERIFY(shownHotspots(mainWindow()->flipBook()->links()->pool(tonquil::LinkLayer::Side::Right)).isEmpty());
    }

    void turnsEndWithTheSurfacesInPlace()
    {
        startReader();
        // A clock that is never late: every frame has its moment and is drawn.
        mainWindow()->flipBook()->turn()->setClock([t = qint64(0)]() mutable { return t += tonquil::PageTurn::stepMs; });
        QSignalSpy sounds(mainWindow()->sound(), &tonquil::TurnSound::played);
        QSignalSpy frames(mainWindow()->flipBook()->turn(), &tonquil::PageTurn::frameDrawn);
        const int w2 = mainWindow()->flipBook()->rightSurface()->width();
        const int w1 = mainWindow()->flipBook()->leftSurface()->width();
        const int s = std::max(1, w2 / 30);

        // Once its half is over, the right surface is painted with the new page again, so the
        // last squeezed frame does not linger there while the leaf opens on the left.
        PaintCounter rightPaints(mainWindow()->flipBook()->rightSurface());
        int paintsAfterFirstHalf = -1;
        connect(mainWindow()->flipBook()->turn(), &tonquil::PageTurn::frameDrawn, this, [&](TurnHalf half) {
            if (half == TurnHalf::First)
                rightPaints.count = 0;
            else if (paintsAfterFirstHalf < 0)
                paintsAfterFirstHalf = rightPaints.count;
        });
        press("next"); // from the first spread: the centred page slides back first
        QTRY_VERIFY(mainWindow()->flipBook()->turn()->running());
        waitForTurn();
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 2);
        QCOMPARE(mainWindow()->flipBook()->leftSurface()->x(), 0);
        QCOMPARE(mainWindow()->flipBook()->rightSurface()->x(), mainWindow()->flipBook()->leftSurface()->width());
        QCOMPARE(mainWindow()->bottomBar()->flipBar()->pageBox()->text(), QStringLiteral("2-3  /  18"));
        QCOMPARE(sounds.count(), 1);
        const int firstHalf = (w2 + s - 1) / s;
        const int secondHalf = (w1 + s - 1) / s;
        QCOMPARE(frames.count(), firstHalf + secondHalf);
        // The old right page shrinks towards the spine from the first frame on: a frame that
        // showed it whole would only delay the first change on screen.
        QCOMPARE(frames.at(0).at(1).toRect().width(), w2 - s);
        QCOMPARE(frames.at(1).at(1).toRect().width(), w2 - 2 * s);
        QCOMPARE(frames.at(firstHalf).at(0).value<TurnHalf>(), TurnHalf::Second);
        QVERIFY(paintsAfterFirstHalf > 0);
        mainWindow()->flipBook()->turn()->disconnect(this);

        press("prior"); // back onto the first spread: the right page ends centred
        waitForTurn();
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 0);
        QCOMPARE(mainWindow()->flipBook()->rightSurface()->x(), mainWindow()->flipBook()->leftSurface()->width() / 2);

        press("last"); // onto the last spread: the left page ends centred
        waitForTurn();
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 18);
        QCOMPARE(mainWindow()->flipBook()->leftSurface()->x(), mainWindow()->flipBook()->leftSurface()->width() / 2);
        QCOMPARE(mainWindow()->bottomBar()->flipBar()->pageBox()->text(), QStringLiteral("18-18  /  18"));

        press("next"); // refused at the last spread: no turn, no sound
        QVERIFY(!mainWindow()->flipBook()->turn()->running());
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 18);
        QCOMPARE(sounds.count(), 3);
    }

    void requestsDuringATurnPlayOneSoundAndLandOnTheLastAsked()
    {
        startReader();
        mainWindow()->flipBook()->goToPage(10);
        waitForTurn();
        QSignalSpy sounds(mainWindow()->sound(), &tonquil::TurnSound::played);
        for (int i = 0; i < 5; ++i)
            press("next");
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 20 - 2); // stopped at the last spread
        waitForTurn();
        QCOMPARE(sounds.count(), 1);
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 18);
        QCOMPARE(mainWindow()->bottomBar()->flipBar()->pageBox()->text(), QStringLiteral("18-18  /  18"));
        QCOMPARE(mainWindow()->flipBook()->leftSurface()->x(), mainWindow()->flipBook()->leftSurface()->width() / 2);

        mainWindow()->flipBook()->goToPage(4);
        waitForTurn();
        press("next");
        press("next"); // during the turn
        waitForTurn();
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 8);
        QCOMPARE(mainWindow()->flipBook()->leftSurface()->x(), 0);
    }

    void soundSwitchedOffTurnsSilently()
    {
        startReader();
        switchSound(false);
        QSignalSpy sounds(mainWindow()->sound(), &tonquil::TurnSound::played);
        press("next");
        waitForTurn();
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 2);
        QCOMPARE(sounds.count(), 0);
    }

    void arrowKeysAndWheelTurnPagesInEveryWindow()
    {
        startReader();
        QTest::keyClick(mainWindow()->bottomBar()->flipBar()->pageBox(), Qt::Key_Right);
        waitForTurn();
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 2);

        settingsWindow()->show();
        const int language = settingsWindow()->languageList->currentIndex();
        QTest::keyClick(settingsWindow()->languageList, Qt::Key_Right);
        waitForTurn();
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 4);
        QTest::keyClick(settingsWindow()->languageList, Qt::Key_Down); // swallowed: the list does not move
        QTest::keyClick(settingsWindow()->languageList, Qt::Key_Left);
        waitForTurn();
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 2);
        QCOMPARE(settingsWindow()->languageList->currentIndex(), language);
        settingsWindow()->hide();

        // Two notches at once still turn one page.
        const QPointF at(10, 10);
        QWheelEvent down(at, mainWindow()->flipBook()->leftSurface()->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(mainWindow()->flipBook()->leftSurface(), &down);
        waitForTurn();
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 4);
        QWheelEvent up(at, mainWindow()->flipBook()->leftSurface()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(mainWindow()->flipBook()->leftSurface(), &up);
        waitForTurn();
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 2);
    }

    void movesWithNowhereToGoAreDimmed()
    {
        startReader();
        const auto enabled = [](std::initializer_list<const char *> names) {
            QStringList on;
            for (const char *name : names) {
                if (control<TransparentButton>(name)->isEnabled())
                    on << QString::fromLatin1(name);
            }
            return on.join(u' ');
        };
        QCOMPARE(enabled({"first", "prior", "next", "last"}), QStringLiteral("next last"));
        // Dimmed is seen: the button's part of the bar is darker than when it can act.
        ButtonBar *bar = mainWindow()->bottomBar()->flipBar();
        const auto brightness = [bar](const char *name) {
            const QImage shot = bar->grab(control<TransparentButton>(name)->geometry()).toImage();
            qint64 sum = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    sum += qGray(shot.pixel(x, y));
            return sum / std::max(1, int(shot.width() * shot.height()));
        };
        const qint64 dimmed = brightness("first");
        press("last");
        waitForTurn();
        QCOMPARE(enabled({"first", "prior", "next", "last"}), QStringLiteral("first prior"));
        QVERIFY2(brightness("first") > dimmed, qPrintable(QStringLiteral("%1 vs %2").arg(brightness("first")).arg(dimmed)));
        press("prior");
        waitForTurn();
        QCOMPARE(enabled({"first", "prior", "next", "last"}), QStringLiteral("first prior next last"));
        // Pointed at it is lighter, held down darker.
        const qint64 plain = brightness("next");
        auto *next = control<TransparentButton>("next");
        next->setAttribute(Qt::WA_UnderMouse, true);
        QVERIFY(brightness("next") > plain);
        next->setDown(true);
        QVERIFY(brightness("next") < plain);
        next->setDown(false);
        next->setAttribute(Qt::WA_UnderMouse, false);

        press("doc");
        press("ifirst");
        QCOMPARE(enabled({"ifirst", "iprevious", "idnext", "idlast"}), QStringLiteral("idnext idlast"));
        press("idlast");
        QCOMPARE(enabled({"ifirst", "iprevious", "idnext", "idlast"}), QStringLiteral("ifirst iprevious"));
    }

    void theKeyboardReachesAndPressesTheButtons()
    {
        startReader();
        // Tab goes along the bar's buttons; the page box and the language list stay out of it.
        QList<QWidget *> chain;
        QWidget *w = control("first");
        for (int i = 0; i < 1000 && !chain.contains(w); ++i) {
            if (w->isVisible() && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled())
                chain.append(w);
            w = w->nextInFocusChain();
        }
        const auto at = [&chain](const char *name) { return chain.indexOf(control(name)); };
        for (const char *name : {"next", "last", "doc", "zhor"})
            QVERIFY2(at(name) >= 0, name);
        QVERIFY(at("next") < at("last"));
        QCOMPARE(at("libro"), -1);
        QCOMPARE(chain.indexOf(mainWindow()->bottomBar()->flipBar()->pageBox()), -1);
        // Every button says what it is, the header's too.
        for (const char *name : {"next", "last", "doc", "zhor", "flip", "bconfig", "bclose"})
            QVERIFY2(!control(name)->accessibleName().isEmpty(), name);
        // Enter and the space bar press the focused button; the arrows still turn.
        control("next")->setFocus();
        QTest::keyClick(control("next"), Qt::Key_Return);
        waitForTurn();
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 2);
        control("next")->setFocus();
        QTest::keyClick(control("next"), Qt::Key_Space);
        waitForTurn();
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 4);
        QTest::keyClick(control("next"), Qt::Key_Left);
        waitForTurn();
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 2);
        QTest::keyClick(control("flip"), Qt::Key_Return); // the header's mode switch
        QTRY_VERIFY(mainWindow()->documentView()->isVisible());
    }

    void eachBookReopensWhereItWasLeft()
    {
        QVERIFY(m_run.start({{1, makePdf(9)}, {3, makePdf(21)}}));
        mainWindow()->flipBook()->goToPage(12);
        waitForTurn();
        // Kept on disk as the page changes: a crash now would not lose it.
        const QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Norvane"),
                              QStringLiteral("NorvaneTonquil"));
        QCOMPARE(store.value(QStringLiteral("ReadingPosition/3")).toInt(), 12);

        // The other language keeps the page number when its book has it...
        chooseLanguage(1);
        QCOMPARE(mainWindow()->wantedBookId(), 1);
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 6); // its last spread: 9 pages
        chooseLanguage(0);
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 6); // ...or the nearest it has
        mainWindow()->flipBook()->goToPage(14);
        waitForTurn();

        QVERIFY(m_run.restart());
        QCOMPARE(mainWindow()->wantedBookId(), 3);
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 14);
        QCOMPARE(mainWindow()->bottomBar()->flipBar()->pageBox()->text(), QStringLiteral("14-15  /  18"));

        // A kept page the book does not have lands on its last spread; nonsense on its first.
        for (const auto &[kept, spread] : {std::pair{QVariant(400), 18}, std::pair{QVariant(QStringLiteral("x")), 0}}) {
            m_run.reader.reset();
            QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Norvane"), QStringLiteral("NorvaneTonquil"))
                    .setValue(QStringLiteral("ReadingPosition/3"), kept);
            QVERIFY(m_run.restart());
            QCOMPARE(mainWindow()->flipBook()->currentSpread(), spread);
        }
    }

    void readerKeysMoveZoomAndFillTheScreen()
    {
        startReader();
        QWidget *book = mainWindow()->flipBook();
        book->setFocus();
        QTest::keyClick(book, Qt::Key_End);
        waitForTurn();
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 18);
        QTest::keyClick(book, Qt::Key_Home);
        waitForTurn();
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 0);
        QTest::keyClick(book, Qt::Key_Space);
        waitForTurn();
        QTest::keyClick(book, Qt::Key_PageDown);
        waitForTurn();
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 4);
        QTest::keyClick(book, Qt::Key_Space, Qt::ShiftModifier);
        waitForTurn();
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 2);
        // The page box is a field: Home is its own there.
        QLineEdit *box = mainWindow()->bottomBar()->flipBar()->pageBox();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        QVERIFY(mainWindow()->flipBook()->picturesSettled());
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 2);

        book->setFocus();
        QVERIFY(mainWindow()->isMaximized());
        QTest::keyClick(book, Qt::Key_F11);
        QTRY_VERIFY(mainWindow()->isFullScreen());
        QTest::qWait(1100); // the window's second tick leaves full screen alone
        QVERIFY(mainWindow()->isFullScreen());
        QTest::keyClick(book, Qt::Key_Escape);
        QTRY_VERIFY(!mainWindow()->isFullScreen());
        QTRY_VERIFY(mainWindow()->isMaximized()); // as it was before

        press("zhor"); // document mode at the page's width
        QTest::keyClick(book, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(mainWindow()->documentView()->zoomMode(), tonquil::ZoomMode::None);
        QTest::keyClick(book, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(mainWindow()->documentView()->zoomMode(), tonquil::ZoomMode::PageWidth);
        QScrollBar *bar = mainWindow()->documentView()->view()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > bar->pageStep());
        const int top = bar->value();
        QTest::keyClick(book, Qt::Key_PageDown);
        QCOMPARE(bar->value(), std::min(bar->maximum(), top + bar->pageStep()));
        // Home and End go where the bar's first and last buttons go.
        press("idlast");
        const int last = mainWindow()->document()->currentPageIndex();
        press("ifirst");
        const int first = mainWindow()->document()->currentPageIndex();
        QVERIFY(first < last);
        press("idlast");
        QTest::keyClick(book, Qt::Key_Home);
        QTRY_COMPARE(mainWindow()->document()->currentPageIndex(), first);
        QTest::keyClick(book, Qt::Key_End);
        QTRY_COMPARE(mainWindow()->document()->currentPageIndex(), last);
    }

    void pageBoxGoesToTheTypedPage_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("spread");
        QTest::addColumn<QString>("counter");
        QTest::newRow("odd page from the first spread") << 0 << "7" << 6 << "6-7  /  18";
        QTest::newRow("back to an even page") << 10 << "6" << 6 << "6-7  /  18";
        QTest::newRow("right page of the shown spread") << 10 << "11" << 10 << "10-11  /  18";
        QTest::newRow("minus sign reads as 0") << 10 << "-4" << 0 << "0-1  /  18";
        QTest::newRow("letters read as 0") << 10 << "12a" << 0 << "0-1  /  18";
        QTest::newRow("beyond the book lands on the last spread") << 4 << "999" << 18 << "18-18  /  18";
        QTest::newRow("the page after the last spread") << 4 << "20" << 18 << "18-18  /  18";
    }
    void pageBoxGoesToTheTypedPage()
    {
        QFETCH(int, from);
        QFETCH(QString, typed);
        QFETCH(int, spread);
        QFETCH(QString, counter);
        startReader();
        mainWindow()->flipBook()->goToPage(from);
        waitForTurn();
        QTest::mouseClick(mainWindow()->bottomBar()->flipBar()->pageBox(), Qt::LeftButton);
        QCOMPARE(mainWindow()->bottomBar()->flipBar()->pageBox()->text(), QString()); // emptied for typing
        QTest::keyClicks(mainWindow()->bottomBar()->flipBar()->pageBox(), typed);
        QTest::keyClick(mainWindow()->bottomBar()->flipBar()->pageBox(), Qt::Key_Return);
        waitForTurn();
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), spread);
        QCOMPARE(mainWindow()->bottomBar()->flipBar()->pageBox()->text(), counter);
        QVERIFY(!mainWindow()->bottomBar()->flipBar()->pageBox()->hasFocus());
    }

    void hotspotsJumpOrOpenTheirAddress()
    {
        // Page 1 is the lone right page of the first spread; pages 4 and 5 a whole spread.
        startReader(makePdf(21), {{3, 1, 100, 200, 300, 250, 12, QVariant()},
                                  {3, 1, 10, 10, 60, 60, QVariant(), QStringLiteral("https://video.example/lesson-1")},
                                  {3, 4, 10, 10, 60, 60, 1, QStringLiteral("https://x.example/<b>not bold</b>")},
                                  {3, 5, 0, 0, 703, 998, QVariant(), QVariant()},
                                  {1, 1, 0, 0, 50, 50, 4, QVariant()}});
        QList<TransparentButton *> right = shownHotspots(mainWindow()->flipBook()->links()->pool(tonquil::LinkLayer::Side::Right));
        QCOMPARE(right.size(), 2); // the Spanish book's link never shows
        QVERIFY(shownHotspots(mainWindow()->flipBook()->links()->pool(tonquil::LinkLayer::Side::Left)).isEmpty());
        // Over the centred page, not where a two-page spread would put it.
        const QRect surface = mainWindow()->flipBook()->rightSurface()->geometry();
        const QSize picture = tonquil::pagePictureSize(QSizeF(317, 450), surface.width(),
                                                       mainWindow()->flipBook()->rightSurface()->devicePixelRatioF());
        QCOMPARE(right[0]->geometry(), tonquil::hotspotRect(100, 200, 300, 250, picture, surface));
        QCOMPARE(right[0]->x(), mainWindow()->flipBook()->leftSurface()->width() / 2 + qRound(100.0 * surface.width() / 703));

        QTest::mouseClick(right[1], Qt::LeftButton);
        QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://video.example/lesson-1"))});
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 0);

        QTest::mouseClick(right[0], Qt::LeftButton);
        waitForTurn();
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 12);

        mainWindow()->flipBook()->goToPage(4);
        waitForTurn();
        const QList<TransparentButton *> left = shownHotspots(mainWindow()->flipBook()->links()->pool(tonquil::LinkLayer::Side::Left));
        QCOMPARE(left.size(), 1);
        QCOMPARE(left[0]->hint(), QStringLiteral("https://x.example/<b>not bold</b>"));
        QVERIFY(left[0]->toolTip().contains(QStringLiteral("&lt;b&gt;"))); // shown as written
        QTest::mouseClick(left[0], Qt::LeftButton); // irpagina 1 opens the address
        QCOMPARE(m_opened.size(), 2);
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 4);

        const QList<TransparentButton *> whole = shownHotspots(mainWindow()->flipBook()->links()->pool(tonquil::LinkLayer::Side::Right));
        QCOMPARE(whole.size(), 1);
        QCOMPARE(whole[0]->geometry().left(), mainWindow()->flipBook()->rightSurface()->x());
        QTest::mouseClick(whole[0], Qt::LeftButton); // no target, no address: nothing happens
        QCOMPARE(m_opened.size(), 2);
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 4);
    }

    // A page may carry as many rows as its author likes: every one answers, and the next
    // spread's fewer rows leave none of them behind.
    void morePageLinksThanThePoolHolds()
    {
        QList<LinkFixture> links;
        for (int i = 0; i < 60; ++i)
            links.append({3, 4, 10 * i, 10 * i, 10 * i + 8, 10 * i + 8, QVariant(), QStringLiteral("https://x.example/%1").arg(i)});
        links.append({3, 6, 100, 100, 200, 200, QVariant(), QStringLiteral("https://x.example/other")});
        startReader(makePdf(21), links);
        mainWindow()->flipBook()->goToPage(4);
        waitForTurn();
        const QList<TransparentButton *> shown = shownHotspots(mainWindow()->flipBook()->links()->pool(tonquil::LinkLayer::Side::Left));
        QCOMPARE(shown.size(), 60);
        QSignalSpy opened(mainWindow()->flipBook(), &tonquil::FlipBookView::addressLinkClicked);
        const auto last = std::find_if(shown.cbegin(), shown.cend(),
                                       [](const TransparentButton *b) { return b->hint().endsWith(u"/59"); });
        QVERIFY(last != shown.cend());
        QTest::mouseClick(*last, Qt::LeftButton);
        QCOMPARE(opened.value(0).value(0).toString(), QStringLiteral("https://x.example/59"));

        mainWindow()->flipBook()->goToPage(6);
        waitForTurn();
        QCOMPARE(shownHotspots(mainWindow()->flipBook()->links()->pool(tonquil::LinkLayer::Side::Left)).size(), 1);
    }

    void resizeLaysTheBookOutAgain()
    {
        startReader(makePdf(21), {{3, 5, 100, 200, 300, 250, 12, QVariant()}});
        mainWindow()->flipBook()->goToPage(4);
        waitForTurn();
        mainWindow()->showNormal();
        mainWindow()->resize(1300, 900);
        QTRY_VERIFY(mainWindow()->flipBook()->picturesSettled());
        // A window dragged to size sends a stream of sizes: the pictures there are are
        // shown scaled, and are drawn again only once the size has settled.
        const qint64 drawnBefore = mainWindow()->flipBook()->leftPicture().cacheKey();
        for (int w = 1280; w >= 1089; w -= 20) {
            mainWindow()->resize(w, 807);
            QCoreApplication::processEvents();
        }
        mainWindow()->resize(1089, 807);
        QTRY_COMPARE(mainWindow()->flipBook()->height(), 725);
        QCOMPARE(mainWindow()->flipBook()->leftPicture().cacheKey(), drawnBefore);
        QTRY_VERIFY(mainWindow()->flipBook()->picturesSettled());
        QCOMPARE(mainWindow()->flipBook()->leftSurface()->width(), 510);
        QCOMPARE(mainWindow()->flipBook()->rightSurface()->width(), 511);
        QCOMPARE(control<QWidget>("Left")->width(), 34);
        QCOMPARE(mainWindow()->flipBook()->spineShadeWidth(), 45);
        QCOMPARE(mainWindow()->flipBook()->leftPicture().width(), qRound(510 * mainWindow()->flipBook()->leftSurface()->devicePixelRatioF()));
        const QList<TransparentButton *> right = shownHotspots(mainWindow()->flipBook()->links()->pool(tonquil::LinkLayer::Side::Right));
        QCOMPARE(right.size(), 1);
        QCOMPARE(right[0]->geometry(), QRect(583, 145, 145, 36));
    }

    void aWindowNeverGetsSmallerThanItsBarsAndStillTurns()
    {
        startReader();
        mainWindow()->showNormal();
        mainWindow()->resize(160, 90); // asks for less than the bars need
        QTRY_COMPARE(mainWindow()->size(), tonquil::minimumWindowSize);
        press("next");
        waitForTurn();
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 2);
        mainWindow()->resize(700, 440);
        QTRY_COMPARE(mainWindow()->width(), 700);
        press("next");
        waitForTurn();
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 4);
        QVERIFY(!mainWindow()->flipBook()->leftPicture().isNull());
    }

    void edgeStripsShowTheirHints()
    {
        startReader();
        mainWindow()->flipBook()->goToPage(4);
        waitForTurn();
        moveTo(mainWindow()->flipBook()->leftSurface(), mainWindow()->flipBook()->previousStripEnd() - 1);
        QCOMPARE(mainWindow()->flipBook()->leftSurface()->toolTip(), QStringLiteral(" Previus Page "));
        moveTo(mainWindow()->flipBook()->leftSurface(), mainWindow()->flipBook()->previousStripEnd());
        QCOMPARE(mainWindow()->flipBook()->leftSurface()->toolTip(), QString());
        moveTo(mainWindow()->flipBook()->rightSurface(), mainWindow()->flipBook()->nextStripStart() + 1);
        QCOMPARE(mainWindow()->flipBook()->rightSurface()->toolTip(), QStringLiteral(" Next Page "));
        moveTo(mainWindow()->flipBook()->rightSurface(), mainWindow()->flipBook()->nextStripStart());
        QCOMPARE(mainWindow()->flipBook()->rightSurface()->toolTip(), QString());
    }

    void neighbourSpreadsAreDrawnAheadAndTurnAtOnce()
    {
        startReader();
        mainWindow()->flipBook()->goToPage(8);
        waitForTurn();
        // The pages each neighbour turn uncovers first come from the worker while the reader
        // looks at the spread: the next spread's right page and the previous one's left page.
        // Their other pages are drawn while the leaf crosses.
        tonquil::FlipBookView *book = mainWindow()->flipBook();
        QTRY_VERIFY(book->pages()->idle());
        QCoreApplication::processEvents();
        const auto held = [book] {
            QList<int> pages;
            for (int page = book->currentSpread() - 4; page <= book->currentSpread() + 5; ++page) {
                if (book->holdsPicture(page))
                    pages.append(page);
            }
            return pages;
        };
        QCOMPARE(held(), (QList<int>{6, 8, 9, 11}));
        // The pointer at the right page's corner: a hand may take the leaf across at once.
        moveTo(book->rightSurface(), book->rightSurface()->width() - 3);
        QTRY_VERIFY(book->holdsPicture(10));
        QTRY_VERIFY(book->pages()->idle());
        QCOMPARE(held(), (QList<int>{6, 8, 9, 10, 11}));
        moveTo(book->rightSurface(), book->rightSurface()->width() / 2);
        for (const char *button : {"next", "prior", "prior"}) {
            press(button);
            // The turn starts in the click itself: nothing waits for the engine.
            QVERIFY2(mainWindow()->flipBook()->turn()->running(), button);
            waitForTurn();
            QTRY_VERIFY(mainWindow()->flipBook()->pages()->idle());
            QCoreApplication::processEvents();
        }
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 6);
        // The cache stays within its budget.
        QVERIFY(mainWindow()->flipBook()->pages()->cachedBytes() <= mainWindow()->flipBook()->pages()->budget());
    }

    void aBurstOfFarJumpsLandsOnTheNewest()
    {
        startReader(makePdf(41));
        QSignalSpy sounds(mainWindow()->sound(), &tonquil::TurnSound::played);
        // The pages shown are those of the spread: the black block grows a point a page.
        const auto blockHeight = [](const QImage &page) {
            int rows = 0;
            for (int y = 0; y < page.height(); ++y)
                rows += page.pixelColor(page.width() * 20 / 317, y).lightness() < 60;
            return rows;
        };
        const auto expectedBlock = [&](int page) {
            const QImage drawn = tonquil::PagePipeline::compose(
                    *mainWindow()->document(),
                    {{page, mainWindow()->flipBook()->leftSurface()->width(), mainWindow()->flipBook()->leftSurface()->devicePixelRatioF()}},
                    {}, {});
            return blockHeight(drawn);
        };
        // A far jump turns before the page of its second half is drawn; both end right.
        mainWindow()->flipBook()->goToPage(30);
        waitForTurn();
        QCOMPARE(blockHeight(mainWindow()->flipBook()->leftPicture()), expectedBlock(30));
        QCOMPARE(blockHeight(mainWindow()->flipBook()->rightPicture()), expectedBlock(31));
        sounds.clear();

        for (int page : {12, 36, 20})
            mainWindow()->flipBook()->goToPage(page);
        waitForTurn();
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 20);
        QCOMPARE(mainWindow()->bottomBar()->flipBar()->pageBox()->text(), QStringLiteral("20-21  /  38"));
        QVERIFY(sounds.count() <= 2);
        QCOMPARE(blockHeight(mainWindow()->flipBook()->leftPicture()), expectedBlock(20));
        QCOMPARE(blockHeight(mainWindow()->flipBook()->rightPicture()), expectedBlock(21));
    }

    void aLateMachineDropsFramesButNotTime()
    {
        startReader();
        mainWindow()->flipBook()->goToPage(8);
        waitForTurn();
        // Every moment comes 35 ms after the one before: most frames are already late.
        qint64 now = 0;
        qint64 started = -1, ended = -1;
        mainWindow()->flipBook()->turn()->setClock([&now] { return now += 35; });
        connect(mainWindow()->flipBook()->turn(), &tonquil::PageTurn::started, this, [&] { started = now; });
        connect(mainWindow()->flipBook()->turn(), &tonquil::PageTurn::finished, this, [&] { ended = now; });
        QSignalSpy frames(mainWindow()->flipBook()->turn(), &tonquil::PageTurn::frameDrawn);
        press("next");
        waitForTurn();
        mainWindow()->flipBook()->turn()->disconnect(this);
        const int nominalFrames = 2 * tonquil::turnFrameOffsets(mainWindow()->flipBook()->leftSurface()->width()).size();
        QVERIFY2(frames.count() < nominalFrames / 2, qPrintable(QString::number(frames.count())));
        QVERIFY(frames.count() >= 2);
        // The turn ends when its last step is due, not a frame later for every frame.
        const qint64 lasted = ended - started;
        QVERIFY2(lasted >= nominalFrames * tonquil::PageTurn::stepMs - 35 && lasted <= nominalFrames * tonquil::PageTurn::stepMs + 70,
                 qPrintable(QString::number(lasted)));
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 10);
        QCOMPARE(mainWindow()->flipBook()->leftSurface()->x(), 0);
        QCOMPARE(mainWindow()->flipBook()->rightSurface()->x(), mainWindow()->flipBook()->leftSurface()->width());
        QCOMPARE(mainWindow()->bottomBar()->flipBar()->pageBox()->text(), QStringLiteral("10-11  /  18"));
    }

    void booksOfEverySizeOpenAndTurn_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("one page") << 1 << 317.0 << 450.0;
        QTest::newRow("two pages") << 2 << 317.0 << 450.0;
        QTest::newRow("three pages") << 3 << 317.0 << 450.0;
        QTest::newRow("five pages") << 5 << 317.0 << 450.0;
        QTest::newRow("landscape pages") << 12 << 842.0 << 595.0;
        QTest::newRow("tall narrow pages") << 12 << 200.0 << 900.0;
        // Shapes the render bound shrinks, or leaves a pixel of.
        QTest::newRow("1 x 14400 pt pages") << 6 << 1.0 << 14400.0;
        QTest::newRow("14400 x 1 pt pages") << 6 << 14400.0 << 1.0;
        QTest::newRow("14400 x 14400 pt pages") << 6 << 14400.0 << 14400.0;
        QTest::newRow("1 x 1 pt pages") << 6 << 1.0 << 1.0;
    }
    void booksOfEverySizeOpenAndTurn()
    {
        QFETCH(int, pages);
        QFETCH(double, width);
        QFETCH(double, height);
        startReader(makePdf(pages, width, height));
        QCOMPARE(mainWindow()->flipBook()->lastPage(), pages - 1);
        QVERIFY(!mainWindow()->flipBook()->leftPicture().isNull() || !mainWindow()->flipBook()->rightPicture().isNull());
        // Every picture held stays within the render bound, and from four pages on both are there.
        // The surfaces paint every pixel themselves: below a picture that leaves their foot
        // bare, the page area's colour.
        const auto checkPictures = [pages] {
            const tonquil::FlipBookView *book = mainWindow()->flipBook();
            for (const bool left : {true, false}) {
                const QImage &picture = left ? book->leftPicture() : book->rightPicture();
                QVERIFY(!picture.isNull() || pages < 4);
                QVERIFY(tonquil::fitsRenderBound(picture.size()));
                QWidget *surface = left ? book->leftSurface() : book->rightSurface();
                if (!surface->isVisible() || picture.isNull()
                    || picture.deviceIndependentSize().height() > surface->height() - 2)
                    continue;
                const QImage shot = surface->grab().toImage();
                QCOMPARE(shot.pixelColor(shot.width() / 2, shot.height() - 1), QColor(0x33, 0x33, 0x33));
            }
        };
        checkPictures();
        for (int i = 0; i < 8; ++i) {
            press("next");
            waitForTurn();
            checkPictures();
        }
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(u'\n')));
        QVERIFY(mainWindow()->flipBook()->currentSpread() >= 0 && mainWindow()->flipBook()->currentSpread() % 2 == 0);
        QVERIFY(mainWindow()->flipBook()->currentSpread() <= std::max(0, pages - 2));
        press("first");
        waitForTurn();
        QCOMPARE(mainWindow()->flipBook()->currentSpread(), 0);
    }
};

TONQUIL_TEST_MAIN(TestFlipBook)
#include "tst_flipbook.moc"
