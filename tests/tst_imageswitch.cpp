// The bottom bar's image switch: clicks flip it, code sets it, on/off only on change.
#include "controls/imageswitch.h"
#include "testsupport.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

using namespace tonquil;

class TestImageSwitch : public QObject
{
    Q_OBJECT

    static QImage solid(QColor colour)
    {
        // The size matches the switch's geometry in the click test, and a format without alpha
        // keeps the grabbed pixel equal to the fill colour.
        QImage image(41, 41, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
    // Samples the centre of what the widget really paints, not of the picture it was given. The
    // image is measured in device pixels, so halving its own size finds the centre on a scaled
    // screen too.
    static QColor shownColour(ImageSwitch &s)
    {
        const QImage shot = s.grab().toImage();
        return shot.pixelColor(shot.width() / 2, shot.height() / 2);
    }

private Q_SLOTS:
    void initTestCase() { Q_INIT_RESOURCE(resources); }

    void settingTheStateSignalsOnlyChanges_data()
    {
        QTest::addColumn<bool>("from");
        QTest::addColumn<bool>("to");
        QTest::addColumn<int>("ons");
        QTest::addColumn<int>("offs");
        QTest::newRow("off to on") << false << true << 1 << 0;
        QTest::newRow("on to off") << true << false << 0 << 1;
        QTest::newRow("on stays on") << true << true << 0 << 0;
        QTest::newRow("off stays off") << false << false << 0 << 0;
    }
    void settingTheStateSignalsOnlyChanges()
    {
        QFETCH(bool, from);
        QFETCH(bool, to);
        QFETCH(int, ons);
        QFETCH(int, offs);
        ImageSwitch s;
        // Set before the spies exist, so a signal from this first change is not counted.
        s.setStateOn(from);
        QSignalSpy onSpy(&s, &ImageSwitch::on);
        QSignalSpy offSpy(&s, &ImageSwitch::off);
        s.setStateOn(to);
        QCOMPARE(s.stateOn(), to);
        QCOMPARE(onSpy.count(), ons);
        QCOMPARE(offSpy.count(), offs);
    }

    void clickFlipsAndShowsThePicture()
    {
        QWidget host;
        host.resize(100, 60);
        auto *s = new ImageSwitch(&host);
        // The switch covers 10 to 50 both ways: the clicks at (30, 30) hit its centre, and (90,
        // 50) lies off it.
        s->setGeometry(10, 10, 41, 41);
        s->setPictures(solid(Qt::green), solid(Qt::red));
        s->setStateOn(true);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QSignalSpy onSpy(s, &ImageSwitch::on);
        QSignalSpy offSpy(s, &ImageSwitch::off);
        QCOMPARE(shownColour(*s), QColor(Qt::green));

        // Sent to the host's window, so the position is in host coordinates and Qt picks the
        // widget under it.
        QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(s->stateOn(), false);
        QCOMPARE(offSpy.count(), 1);
        QCOMPARE(shownColour(*s), QColor(Qt::red));
        QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(s->stateOn(), true);
        QCOMPARE(onSpy.count(), 1);

        // A right click, or a press released off the switch, leaves it.
        QTest::mouseClick(host.windowHandle(), Qt::RightButton, {}, QPoint(30, 30));
        QTest::mousePress(host.windowHandle(), Qt::LeftButton, {}, QPoint(30, 30));
        QTest::mouseMove(host.windowHandle(), QPoint(90, 50));
        QTest::mouseRelease(host.windowHandle(), Qt::LeftButton, {}, QPoint(90, 50));
        QCOMPARE(s->stateOn(), true);
        // Still the one off and the one on from the two left clicks.
        QCOMPARE(onSpy.count() + offSpy.count(), 2);
    }

    void hintIsPlainText()
    {
        ImageSwitch s;
        s.setPlainHint(QStringLiteral("Maximize / <b>Normal</b>"));
        // hint() gives the text back as it was set, while the tool tip carries it escaped, since
        // Qt would show text with tags as rich text.
        QCOMPARE(s.hint(), QStringLiteral("Maximize / <b>Normal</b>"));
        QVERIFY(s.toolTip().contains(QStringLiteral("&lt;b&gt;")));
    }

    void loadsTheBarPictures()
    {
        ImageSwitch s;
        QVERIFY(s.loadPictures(QStringLiteral(":/artwork/frame/swsonido-on.svg"),
                               QStringLiteral(":/artwork/frame/swsonido-off.svg")));
        // Pictures are in device pixels: at a ratio of 2 this one is 258 by 82.
        QCOMPARE(s.onPicture().size(), QSize(129, 41) * s.devicePixelRatioF());
        QVERIFY(s.loadPictures(QStringLiteral(":/artwork/frame/smaximizar-on.svg"),
                               QStringLiteral(":/artwork/frame/smaximizar-off.svg")));
        QCOMPARE(s.offPicture().size(), QSize(41, 41) * s.devicePixelRatioF());
        QVERIFY(s.onPicture() != s.offPicture());
        // One missing picture fails the pair, and the off picture keeps the size it had from the
        // load before.
        QVERIFY(!s.loadPictures(QStringLiteral(":/artwork/frame/smaximizar-on.svg"),
                                QStringLiteral(":/artwork/frame/nothing.svg")));
        QCOMPARE(s.offPicture().size(), QSize(41, 41) * s.devicePixelRatioF());
    }
};

TONQUIL_TEST_MAIN(TestImageSwitch)
#include "tst_imageswitch.moc"
