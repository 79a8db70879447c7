// Turning pages by hand in the real main window: a drag from the outer band follows the
// pointer and finishes past the spine or returns, with one sound for a finished turn; a click
// stays a click and a link still answers; the first spread refuses a turn back; the settings
// store switches it off; a swipe on a touch screen turns.
#include "flipbook/flipbookview.h"
#include "flipbook/handturn.h"
#include "flipbook/pageturn.h"
#include "flipbook/turnsound.h"
#include "links/linklayer.h"
#include "controls/transparentbutton.h"
#include "mainwindow/mainwindow.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QPointingDevice>
#include <QStandardPaths>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using namespace testsupport;
using tonquil::FlipBookView;

class TestFlipHand : public QObject
{
    Q_OBJECT
    ReaderRun m_run;

    static FlipBookView *book() { return mainWindow()->flipBook(); }

    // 21 pages; at spread 6 with the neighbours drawn ahead.
    void startAtSpread(int spread, const QList<LinkFixture> &links = {})
    {
        QVERIFY(m_run.start({{3, makePdf(21)}}, links));
        QTRY_VERIFY_WITH_TIMEOUT(book()->picturesSettled(), 10000);
        if (spread) {
            book()->goToPage(spread);
            QTRY_VERIFY_WITH_TIMEOUT(book()->picturesSettled(), 10000);
            QCOMPARE(book()->currentSpread(), spread);
        }
        // The look-ahead has drawn the neighbours once the turn's first frames are over.
        QTest::qWait(300);
    }

    // A drag on a page surface through points given in the page area.
    static void drag(tonquil::PageSurface *surface, const QList<QPoint> &throughArea)
    {
        const auto local = [surface](QPoint inArea) { return inArea - surface->pos(); };
        QTest::mousePress(surface, Qt::LeftButton, {}, local(throughArea.first()));
        for (qsizetype i = 1; i < throughArea.size(); ++i)
            QTest::mouseMove(surface, local(throughArea[i]));
        QTest::mouseRelease(surface, Qt::LeftButton, {}, local(throughArea.last()));
    }

private Q_SLOTS:
    void initTestCase() { prepareReaderTests(); }
    void cleanup() { m_run.stop(); }

    void aDragTurnsAsFarAsTheHandGoes_data()
    {
        QTest::addColumn<bool>("fromRight");
        QTest::addColumn<qreal>("to"); // where it is let go: 0 the outer edge it began at, 1 the other
        QTest::addColumn<int>("spread");
        QTest::addColumn<int>("sounds");
        QTest::newRow("forward past the spine") << true << 0.6 << 8 << 1;
        QTest::newRow("forward, let go short of the spine") << true << 0.3 << 6 << 0;
        QTest::newRow("back past the spine") << false << 0.8 << 4 << 1;
        QTest::newRow("back, hardly moved") << false << 0.05 << 6 << 0;
    }
    void aDragTurnsAsFarAsTheHandGoes()
    {
        QFETCH(bool, fromRight);
        QFETCH(qreal, to);
        QFETCH(int, spread);
        QFETCH(int, sounds);
        startAtSpread(6);
        QSignalSpy played(mainWindow()->sound(), &tonquil::TurnSound::played);
        QSignalSpy returned(book()->turn(), &tonquil::PageTurn::returned);
        tonquil::PageSurface *surface = fromRight ? book()->rightSurface() : book()->leftSurface();
        const int w = book()->leftSurface()->width();
        const int spine = book()->leftSurface()->x() + w;
        const int y = surface->height() / 2;
        const int start = fromRight ? spine + w - 4 : spine - w + 4;
        const int end = fromRight ? spine + w - int(to * 2 * w) : spine - w + int(to * 2 * w);
        // The page the leaf shows past the spine is drawn only once the hand takes it.
        QVERIFY(!book()->holdsPicture(fromRight ? 8 : 5));
        const qint64 shownLeft = book()->leftPicture().cacheKey();
        const qint64 shownRight = book()->rightPicture().cacheKey();
        QList<QPoint> path;
        for (int i = 0; i <= 6; ++i)
            path.append(QPoint(start + (end - start) * i / 6, y));
        drag(surface, path);
        QTRY_VERIFY_WITH_TIMEOUT(book()->picturesSettled(), 10000);
        QCOMPARE(book()->currentSpread(), spread);
        QCOMPARE(played.count(), sounds);
        QCOMPARE(returned.count(), sounds ? 0 : 1);
        // Both pages of the spread landed on are shown, the late one too.
        QVERIFY(!book()->leftPicture().isNull() && !book()->rightPicture().isNull());
        QCOMPARE(book()->leftPicture().cacheKey() != shownLeft, sounds == 1);
        QCOMPARE(book()->rightPicture().cacheKey() != shownRight, sounds == 1);
        // The spread is whole again, links and all, and the keys turn on from it.
        QVERIFY(!book()->turn()->running());
        book()->next();
        QTRY_VERIFY_WITH_TIMEOUT(book()->picturesSettled(), 10000);
        QCOMPARE(book()->currentSpread(), spread + 2);
    }

    // While the hand holds the leaf it stands where the pointer is.
    void theLeafFollowsThePointer()
    {
        startAtSpread(6);
        tonquil::PageSurface *right = book()->rightSurface();
        const int w = right->width();
        QList<QRect> leaves;
        connect(book()->turn(), &tonquil::PageTurn::frameDrawn, this,
                [&](tonquil::TurnHalf, QRect leaf) { leaves.append(leaf); });
        QTest::mousePress(right, Qt::LeftButton, {}, QPoint(w - 3, 100));
        QTest::mouseMove(right, QPoint(w - 40, 100));
        QVERIFY(book()->turn()->heldByHand());
        QTest::mouseMove(right, QPoint(w / 2, 100));
        QCOMPARE(leaves.last().right() + 1, w / 2);
        QTest::mouseMove(right, QPoint(-w / 4, 100)); // over the left page
        QCOMPARE(leaves.last().left(), w - w / 4);
        QTest::mouseMove(right, QPoint(w / 2, 100)); // and back
        QCOMPARE(leaves.last().right() + 1, w / 2);
        QTest::mouseRelease(right, Qt::LeftButton, {}, QPoint(w / 2, 100));
        QTRY_VERIFY_WITH_TIMEOUT(book()->picturesSettled(), 10000);
        QCOMPARE(book()->currentSpread(), 6);
    }

    // While the hand holds the leaf, the keys wait; a resize under it puts the leaf back.
    void aHeldLeafKeepsTheSpread()
    {
        startAtSpread(6);
        tonquil::PageSurface *right = book()->rightSurface();
        const int w = right->width();
        QSignalSpy returned(book()->turn(), &tonquil::PageTurn::returned);
        QTest::mousePress(right, Qt::LeftButton, {}, QPoint(w - 3, 100));
        QTest::mouseMove(right, QPoint(w / 2, 100));
        QVERIFY(book()->turn()->heldByHand());
        book()->next();
        book()->goToPage(14);
        QVERIFY(book()->turn()->heldByHand());
        QCOMPARE(book()->currentSpread(), 6);
        mainWindow()->resize(mainWindow()->size() - QSize(60, 40));
        QTRY_COMPARE_WITH_TIMEOUT(returned.count(), 1, 5000);
        QVERIFY(!book()->turn()->running());
        QTest::mouseRelease(right, Qt::LeftButton, {}, QPoint(w / 2, 100));
        QTRY_VERIFY_WITH_TIMEOUT(book()->picturesSettled(), 10000);
        QCOMPARE(book()->currentSpread(), 6);
        QVERIFY(!book()->leftPicture().isNull() && !book()->rightPicture().isNull());
        book()->next();
        QTRY_VERIFY_WITH_TIMEOUT(book()->picturesSettled(), 10000);
        QCOMPARE(book()->currentSpread(), 8);
    }

    void clicksAndLinksStayAsTheyWere()
    {
        // A link row over the right page's outer band, to spread 12.
        startAtSpread(6, {{3, 7, 640, 400, 700, 500, 12, QVariant()}});
        tonquil::PageSurface *right = book()->rightSurface();
        QSignalSpy played(mainWindow()->sound(), &tonquil::TurnSound::played);
        // A click in the band, not on the link: nothing turns.
        QTest::mouseClick(right, Qt::LeftButton, {}, QPoint(right->width() - 3, 20));
        QTest::qWait(100);
        QCOMPARE(book()->currentSpread(), 6);
        QVERIFY(!book()->turn()->running());
        QCOMPARE(played.count(), 0);
        // The link answers.
        TransparentButton *link = nullptr;
        for (TransparentButton *b : book()->links()->pool(tonquil::LinkLayer::Side::Right)) {
            if (!b->isHidden())
                link = b;
        }
        QVERIFY(link);
        QTest::mouseClick(link, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(book()->picturesSettled(), 10000);
        QCOMPARE(book()->currentSpread(), 12);
    }

    void theEndsAndTheSettingRefuse()
    {
        startAtSpread(0);
        // The first spread's lone page has no turn back; its turn forward slides the page, so
        // the leaf does not follow the hand, and a drag past the spine runs the animated turn.
        tonquil::PageSurface *right = book()->rightSurface();
        QTest::mousePress(right, Qt::LeftButton, {}, QPoint(3, 100));
        QTest::mouseMove(right, QPoint(right->width() / 2, 100));
        QTest::mouseRelease(right, Qt::LeftButton, {}, QPoint(right->width(), 100));
        QVERIFY(!book()->turn()->running());
        QCOMPARE(book()->currentSpread(), 0);
        QTest::mousePress(right, Qt::LeftButton, {}, QPoint(right->width() - 3, 100));
        QTest::mouseMove(right, QPoint(right->width() / 2, 100));
        QVERIFY(!book()->turn()->heldByHand());
        QTest::mouseRelease(right, Qt::LeftButton, {}, QPoint(right->width() / 2, 100));
        QCOMPARE(book()->currentSpread(), 0); // let go short of the spine
        QTest::mousePress(right, Qt::LeftButton, {}, QPoint(right->width() - 3, 100));
        QTest::mouseMove(right, QPoint(right->width() / 2, 100));
        QTest::mouseRelease(right, Qt::LeftButton, {}, QPoint(-20, 100)); // past the page's inner edge
        QTRY_VERIFY_WITH_TIMEOUT(book()->picturesSettled(), 10000);
        QCOMPARE(book()->currentSpread(), 2);
        m_run.stop();

        // Switched off in the settings store: no fold, no turn by hand.
        {
            QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Norvane"),
                            QStringLiteral("NorvaneTonquil"));
            store.setValue(QStringLiteral("HandTurn"), false);
        }
        startAtSpread(6);
        QVERIFY(!book()->handTurnEnabled());
        right = book()->rightSurface();
        QTest::mouseMove(right, QPoint(right->width() - 3, 100));
        QVERIFY(!book()->foldShownOn());
        QTest::mousePress(right, Qt::LeftButton, {}, QPoint(right->width() - 3, 100));
        QTest::mouseMove(right, QPoint(10, 100));
        QVERIFY(!book()->turn()->running());
        QTest::mouseRelease(right, Qt::LeftButton, {}, QPoint(10, 100));
        QCOMPARE(book()->currentSpread(), 6);
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Norvane"), QStringLiteral("NorvaneTonquil"))
                .remove(QStringLiteral("HandTurn"));
    }

    void theFoldShowsWhereTheLeafCanBeTaken()
    {
        startAtSpread(6);
        tonquil::PageSurface *right = book()->rightSurface();
        QTest::mouseMove(right, QPoint(right->width() / 2, 100));
        QVERIFY(!book()->foldShownOn());
        QTest::mouseMove(right, QPoint(right->width() - 3, 100));
        QCOMPARE(book()->foldShownOn(), right);
        QTest::mouseMove(book()->leftSurface(), QPoint(3, 100));
        QCOMPARE(book()->foldShownOn(), book()->leftSurface());
    }

    // A reader whose desktop asks for less motion turns pages by hand without the fold.
    void noFoldForLessMotion()
    {
        const QString gtk = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                + QStringLiteral("/gtk-3.0");
        QVERIFY(QDir().mkpath(gtk));
        {
            QFile settings(gtk + QStringLiteral("/settings.ini"));
            QVERIFY(settings.open(QIODevice::WriteOnly));
            settings.write("[Settings]\ngtk-enable-animations=false\n");
        }
        startAtSpread(6);
        QFile::remove(gtk + QStringLiteral("/settings.ini"));
        tonquil::PageSurface *right = book()->rightSurface();
        QTest::mouseMove(right, QPoint(right->width() - 3, 100));
        QVERIFY(!book()->foldShownOn());
        drag(right, {right->pos() + QPoint(right->width() - 3, 100), right->pos() + QPoint(right->width() / 2, 100),
                     right->pos() + QPoint(-right->width() / 4, 100)});
        QTRY_VERIFY_WITH_TIMEOUT(book()->picturesSettled(), 10000);
        QCOMPARE(book()->currentSpread(), 8);
    }

    void aSwipeOnATouchScreenTurns()
    {
        startAtSpread(6);
        std::unique_ptr<QPointingDevice> screen(QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen));
        QWidget *window = mainWindow();
        const QPoint middle = book()->rightSurface()->mapTo(window, book()->rightSurface()->rect().center());
        QTest::touchEvent(window, screen.get()).press(0, middle);
        for (int step = 1; step <= 5; ++step)
            QTest::touchEvent(window, screen.get()).move(0, middle - QPoint(step * 40, 0));
        QTest::touchEvent(window, screen.get()).release(0, middle - QPoint(200, 0));
        QTRY_VERIFY_WITH_TIMEOUT(book()->picturesSettled(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(book()->currentSpread(), 8, 5000);

        QTest::touchEvent(window, screen.get()).press(0, middle);
        for (int step = 1; step <= 5; ++step)
            QTest::touchEvent(window, screen.get()).move(0, middle + QPoint(step * 40, 0));
        QTest::touchEvent(window, screen.get()).release(0, middle + QPoint(200, 0));
        QTRY_COMPARE_WITH_TIMEOUT(book()->currentSpread(), 6, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(book()->picturesSettled(), 10000);

        // A tap is not a swipe.
        QTest::touchEvent(window, screen.get()).press(0, middle);
        QTest::touchEvent(window, screen.get()).release(0, middle);
        QTest::qWait(200);
        QCOMPARE(book()->currentSpread(), 6);
    }
};

TONQUIL_TEST_MAIN(TestFlipHand)
#include "tst_fliphand.moc"
