// The bars at every window width: nothing covers anything; the restored window stays on the screen.
#include "mainwindow/headerlayout.h"

#include <QTest>

using namespace tonquil;

Q_DECLARE_METATYPE(QSize)

class TestHeaderLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // As the header narrows, things give way in a fixed order: first the switch leaves the middle,
    // then the companions lose their words, then the logo goes, and last the companions
    // themselves.
    void headerControlsNeverOverlap_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("companions");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("logo");
        QTest::addColumn<bool>("switchAtMiddle");
        QTest::newRow("4K at scale 1") << 3840 << true << false << true << true;
        QTest::newRow("1920") << 1920 << true << false << true << true;
        QTest::newRow("1366") << 1366 << true << false << true << true;
        QTest::newRow("the restored window, 1089") << 1089 << true << false << true << true;
        QTest::newRow("1024") << 1024 << true << false << true << false;
        QTest::newRow("900") << 900 << true << false << true << false;
        QTest::newRow("800") << 800 << true << false << true << false;
        // At 779 the language list starts at 779 - 492 = 287 and the logo ends at 191, which
        // leaves 95 px for the switch. One pixel less and the companions turn compact to make
        // room.
        QTest::newRow("779: the narrowest with words") << 779 << true << false << true << false;
        QTest::newRow("778: companions shrink to pictures") << 778 << true << true << true << false;
        QTest::newRow("700") << 700 << true << true << true << false;
        QTest::newRow("the narrowest window") << minimumWindowSize.width() << true << true << true << false;
        QTest::newRow("narrower still: the logo gives way") << 480 << true << true << false << false;
        QTest::newRow("narrower again: the companions give way") << 420 << false << true << false << false;
    }
    void headerControlsNeverOverlap()
    {
        QFETCH(int, width);
        const HeaderLayout h = computeHeaderLayout(width, 21);
        QTEST(h.companionsShown, "companions");
        QTEST(h.companionsCompact, "compact");
        QTEST(h.logoShown, "logo");
        // The middle place starts 44 px left of half the width: at 1089 that is 544 - 44 = 500,
        // with the language list starting at 597.
        QTEST(h.modeSwitch.x() == width / 2 - 44, "switchAtMiddle");
        const int companion = h.companionsCompact ? compactCompanionWidth : companionWidth;
        // Checked before companionsShown is consulted: even at 420, where both are hidden, their
        // rectangles must have the compact width.
        QCOMPARE(h.saveVideo.width(), companion);
        QCOMPARE(h.djProgram.width(), companion);

        // These three have no shown flag, so they must fit at every width in the table. The
        // indexes in the failure messages follow this list; with the logo hidden, 3 is the save
        // button instead.
        QList<QRect> shown{h.modeSwitch, h.language, h.frameButtons};
        if (h.logoShown)
            shown.append(h.logo);
        if (h.companionsShown)
            shown += {h.saveVideo, h.djProgram};
        for (qsizetype i = 0; i < shown.size(); ++i) {
            // QRect::right() is the last pixel inside, so it may equal width - 1 but not width.
            QVERIFY2(shown[i].left() >= 0 && shown[i].right() < width, qPrintable(QString::number(i)));
            for (qsizetype j = i + 1; j < shown.size(); ++j)
                QVERIFY2(!shown[i].intersects(shown[j]), qPrintable(QStringLiteral("%1 and %2").arg(i).arg(j)));
        }
    }

    // Wide windows keep the header they always had, to the pixel.
    void wideHeaderIsUnchanged_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1920") << 1920;
        QTest::newRow("the restored window, 1089") << 1089;
        QTest::newRow("the narrowest with words") << 779;
    }
    void wideHeaderIsUnchanged()
    {
        QFETCH(int, width);
        const HeaderLayout h = computeHeaderLayout(width, 21);
        // All but the logo hang from the right edge, so their x is the width minus a constant. The
        // switch is left out because it is not at the middle at 779.
        QCOMPARE(h.frameButtons, QRect(width - 126, 8, 121, 33));
        QCOMPARE(h.djProgram, QRect(width - 236, 11, 87, 20));
        QCOMPARE(h.saveVideo, QRect(width - 334, 11, 87, 20));
        QCOMPARE(h.language, QRect(width - 492, 10, 145, 21));
        QCOMPARE(h.logo, QRect(0, 3, 192, 32));
    }

    void everyWidthFromTheNarrowestUp()
    {
        // A sweep finds a width where the switch jumps onto a neighbour, or where a
        // companion button drops out of reach.
        for (int width = minimumWindowSize.width(); width <= 2600; ++width) {
            const HeaderLayout h = computeHeaderLayout(width, 21);
            QVERIFY2(h.logoShown, qPrintable(QString::number(width)));
            // Comparing edges in a chain also fixes the order from left to right, which a plain
            // overlap test would not. Neighbours may touch but not share a pixel.
            QVERIFY2(h.modeSwitch.left() > h.logo.right() && h.modeSwitch.right() < h.language.left(),
                     qPrintable(QString::number(width)));
            QVERIFY2(h.companionsShown, qPrintable(QString::number(width)));
            QVERIFY2(h.language.right() < h.saveVideo.left() && h.saveVideo.right() < h.djProgram.left()
                             && h.djProgram.right() < h.frameButtons.left(),
                     qPrintable(QString::number(width)));
            // The 477 px bar must end before the 129 + 41 = 170 px kept free at the right.
            const int bar = bottomBarLeft(width, 477);
            QVERIFY2(bar >= 0 && bar + 477 <= width - 129 - 41, qPrintable(QString::number(width)));
        }
    }

    // Width and bar are halved down separately before subtracting: 1920 gives 960 - 238 = 722,
    // where (1920 - 477) / 2 would give 721. At 700 the centred place, 112, would end at 589,
    // beyond the limit of 700 - 170 = 530, so the bar moves left to 49.
    void bottomBar_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("left");
        QTest::newRow("even width: centred") << 1920 << 722;
        QTest::newRow("odd width halves down") << 1089 << 306;
        QTest::newRow("narrow: kept clear of the switches") << 700 << 49;
    }
    void bottomBar()
    {
        QFETCH(int, width);
        QTEST(bottomBarLeft(width, 477), "left");
    }

    // The size is first capped to the available area, then centred from that area's own origin. On
    // the right-hand screen x is 1920 + (1280 - 1089) / 2 = 2015 and y is 28 + (996 - 807) / 2 =
    // 122.
    void restoredWindow_data()
    {
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("full HD: centred") << QSize(1089, 807) << QRect(0, 0, 1920, 1040) << QRect(415, 116, 1089, 807);
        QTest::newRow("1366x768 with a panel: height capped, top on screen")
            << QSize(1089, 807) << QRect(0, 0, 1366, 740) << QRect(138, 0, 1089, 740);
        QTest::newRow("a screen to the right of another")
            << QSize(1089, 807) << QRect(1920, 28, 1280, 996) << QRect(2015, 122, 1089, 807);
        QTest::newRow("smaller than the window both ways")
            << QSize(1089, 807) << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600);
    }
    void restoredWindow()
    {
        QFETCH(QSize, wanted);
        QFETCH(QRect, available);
        const QRect got = normalWindowGeometry(wanted, available);
        QTEST(got, "expected");
        QVERIFY(available.contains(got));
    }
};

QTEST_APPLESS_MAIN(TestHeaderLayout)
#include "tst_headerlayout.moc"
