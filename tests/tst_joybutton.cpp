// The bitmap button: sizing, frames, presses and clicks, touch, repaint on set, caption.
#include "controls/bitmapbutton.h"
#include "testsupport.h"

#include <QApplication>
#include <QPainter>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTest>

using namespace tonquil;

namespace {

// The index is the frame number that shownFrame() returns: 0 at rest, 1 pressed or a switch that
// is on, 2 disabled, 3 disabled with Down set, 4 hover. The colours must stay distinct, because
// frames are recognised by exact colour.
const QColor frameColours[5] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};

// A strip whose five frames are solid, distinct colours.
QImage colourStrip(QSize frame, qreal dpr = 1.0)
{
    // The frame size is logical and the image size is in pixels: a 19x19 frame at ratio 2 gives a
    // 190x38 image.
    QImage image(QSize(frame.width() * 5, frame.height()) * dpr, QImage::Format_RGB32);
    QPainter p(&image);
    for (int i = 0; i < 5; ++i)
        p.fillRect(QRectF(i * frame.width() * dpr, 0, frame.width() * dpr, frame.height() * dpr), frameColours[i]);
    p.end();
    // The ratio is set only after painting. The rectangles above are already in pixels, and a
    // painter opened on an image with a ratio of 2 would scale them a second time.
    image.setDevicePixelRatio(dpr);
    return image;
}

// The frame the button shows, read back from its painted centre; -1 for none.
int shownFrame(BitmapButton *button)
{
    // The grabbed image is in device pixels, so the centre is taken from the image's own size and
    // not from the widget's.
    const QImage shot = button->grab().toImage();
    const QColor centre = shot.pixelColor(shot.width() / 2, shot.height() / 2);
    for (int i = 0; i < 5; ++i)
        if (centre.rgb() == frameColours[i].rgb())
            return i;
    return -1;
}

// Only exact matches count, so the blended pixels at the edges of antialiased text are left out.
int countColour(const QImage &image, const QColor &colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y).rgb() == colour.rgb();
    return n;
}

// Lowest row that holds the colour; -1 when it is absent.
int lowestRowOf(const QImage &image, const QColor &colour)
{
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb())
                return y;
    return -1;
}

// Counts the paint events sent to the object it is installed on. Returning false lets each event
// go on to that object, so watching does not stop the painting.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// What the gestures() test does with the mouse. Values without a case in its first switch use the
// plain left button at the centre; the drags and the double click are told apart further down.
enum Gesture {
    ClickInside,
    ShiftClick,
    DragOut,
    DragOutAndBack,
    DoubleClick,
    RightClick,
    MiddleClick,
    CtrlClick,
    AltClick,
    FirstColumn,
    FirstRow,
};

} // namespace

// Lets a Gesture travel in a QVariant, which the test data columns need. The macro has to stand at
// global scope, hence its place after the namespace.
Q_DECLARE_METATYPE(Gesture)

class TestJoyButton : public QObject
{
    Q_OBJECT

    QWidget *host = nullptr;
    // A child of host, so deleting host frees it too. init() makes a new pair for each test and
    // each data row.
    BitmapButton *button = nullptr;
    const QPoint buttonAt{30, 30};

    // Events go to the window rather than straight to the button, so Qt works out enter, leave and
    // the grab during a drag as it does for real input. The handle exists only once host has been
    // shown.
    QWindow *window() const { return host->windowHandle(); }
    // A point of the button in window coordinates.
    QPoint at(int x, int y) const { return buttonAt + QPoint(x, y); }
    // The middle of the 20x10 frame that init() installs; tests that set another strip may need
    // their own point.
    QPoint centre() const { return at(10, 5); }
    QPoint outside() const { return QPoint(150, 80); }

private Q_SLOTS:
    // Resources linked in from a static library are not registered unless this is called.
    void initTestCase() { Q_INIT_RESOURCE(resources); }

    void init()
    {
        // The mark is static and so shared by every button. Left over from a touch test, it would
        // suppress hover in the next one.
        BitmapButton::s_lastPressByTouch = false;
        host = new QWidget;
        host->resize(200, 100);
        button = new BitmapButton(host);
        button->setGraphic(colourStrip({20, 10}));
        button->move(buttonAt);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host));
        // On a real display the pointer must be in the window too, or its own
        // enter and leave would cross the simulated ones.
        QCursor::setPos(host->mapToGlobal(outside()));
        // Starting outside makes a later move to centre() count as entering the button.
        QTest::mouseMove(window(), outside());
    }

    void cleanup()
    {
        delete host;
        host = nullptr;
    }

    void newButton()
    {
        BitmapButton fresh(host);
        QCOMPARE(fresh.geometry(), QRect(0, 0, 50, 50));
        QCOMPARE(fresh.isDown(), false);
        QCOMPARE(fresh.buttonStyle(), bsButton);
        QCOMPARE(fresh.number(), 1);
        QCOMPARE(fresh.carga(), 0);
        QVERIFY(!fresh.maskColor().isValid());
        QCOMPARE(fresh.glyphIndex(), 0);

        // "jvbutton": five white frames, each with a one-pixel black outline.
        const QImage strip = fresh.currentStrip();
        QCOMPARE(strip.size(), QSize(250, 50));
        QCOMPARE(strip.depth(), 24);
        for (int i = 0; i < 5; ++i) {
            // Frame i covers columns i * 50 to i * 50 + 49, and the sampled points are black in
            // both its first and last column. The white samples start one pixel further in, which
            // pins the outline at one pixel.
            const int left = i * 50;
            for (QPoint p : {QPoint(left, 0), QPoint(left + 49, 0), QPoint(left, 49), QPoint(left + 49, 49),
                             QPoint(left + 25, 0), QPoint(left, 25)})
                QCOMPARE(strip.pixelColor(p), QColor(Qt::black));
            for (QPoint p : {QPoint(left + 1, 1), QPoint(left + 25, 25), QPoint(left + 48, 48)})
                QCOMPARE(strip.pixelColor(p), QColor(Qt::white));
        }
        const QImage shot = fresh.grab().toImage();
        QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::black));
        QCOMPARE(shot.pixelColor(25, 25), QColor(Qt::white));
    }

    void sizeFollowsTheStrip()
    {
        // The button is one fifth of the strip's width: 435 / 5 = 87. Later calls to resize() and
        // setGeometry() can move it but cannot change that size.
        button->setGraphic(QImage(435, 20, QImage::Format_RGB32));
        QCOMPARE(button->size(), QSize(87, 20));
        button->resize(100, 40);
        QCOMPARE(button->size(), QSize(87, 20));
        button->setGeometry(5, 6, 100, 40);
        QCOMPARE(button->geometry(), QRect(5, 6, 87, 20));

        // The division drops the remainder: 437 / 5 is 87.4 and gives 87. A null image gives an
        // empty button.
        button->setGraphic(QImage(437, 20, QImage::Format_RGB32));
        QCOMPARE(button->size(), QSize(87, 20));
        button->setGraphic(QImage(95, 19, QImage::Format_RGB32));
        QCOMPARE(button->size(), QSize(19, 19));
        button->setGraphic(QImage());
        QCOMPARE(button->size(), QSize(0, 0));
    }

    void stripNumberPicksTheCurrentStrip()
    {
        button->setGraphic2(colourStrip({30, 12}));
        button->setGraphic3(colourStrip({8, 8}));
        QCOMPARE(button->size(), QSize(20, 10)); // strips 2 and 3 are only stored

        button->setNumber(2);
        QCOMPARE(button->size(), QSize(30, 12));
        QCOMPARE(shownFrame(button), 0);
        button->setNumber(7); // no such strip: the current one stays
        // number() reports the value that was set even when no strip goes with it, so it need not
        // name the strip being shown.
        QCOMPARE(button->number(), 7);
        QCOMPARE(button->size(), QSize(30, 12));
        button->setNumber(3);
        QCOMPARE(button->size(), QSize(8, 8));
        QCOMPARE(button->currentStrip().size(), QSize(40, 8));
        button->setNumber(1);
        QCOMPARE(button->size(), QSize(20, 10));
    }

    void framesFollowTheState()
    {
        QCOMPARE(shownFrame(button), 0);
        QTest::mouseMove(window(), centre());
        QCOMPARE(shownFrame(button), 4);
        // The pressed frame takes precedence over hover while the button is held; the release over
        // the button brings hover back.
        QTest::mousePress(window(), Qt::LeftButton, {}, centre());
        QCOMPARE(shownFrame(button), 1);
        QTest::mouseRelease(window(), Qt::LeftButton, {}, centre());
        QCOMPARE(shownFrame(button), 4);
        QTest::mouseMove(window(), outside());
        QCOMPARE(shownFrame(button), 0);

        // The push button's Down flipped at the press; only a disabled button shows it.
        QCOMPARE(button->isDown(), true);
        button->setEnabled(false);
        QCOMPARE(shownFrame(button), 3);
        button->setDown(false);
        QCOMPARE(shownFrame(button), 2);

        button->setEnabled(true);
        button->setButtonStyle(bsSwitch);
        // Down was cleared above, so the switch shows the rest frame. Unlike a push button, an
        // enabled switch shows Down as frame 1 without any mouse input.
        QCOMPARE(shownFrame(button), 0);
        button->setDown(true);
        QCOMPARE(shownFrame(button), 1);
    }

    void frameCutFromScaledStrip()
    {
        // 2x artwork: the geometry stays logical, each frame is cut whole.
        button->setGraphic(colourStrip({19, 19}, 2.0));
        QCOMPARE(button->size(), QSize(19, 19));
        for (int i = 0; i < 5; ++i) {
            // The clip offset is in logical units: for i = 2 it is 38, which is pixel 76 of the 2x
            // strip and the start of frame 2. The empty size does not stop the frame from being
            // drawn.
            button->setClipRect(QRect(i * 19, 0, 0, 0));
            QCOMPARE(shownFrame(button), i);
        }
    }

    void clipRectShiftsTheSource()
    {
        // An offset of 20 is exactly one frame width, so the resting button shows frame 1 in place
        // of frame 0.
        button->setClipRect(QRect(20, 0, 10, 10));
        QCOMPARE(shownFrame(button), 1);
    }

    void gestures_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<int>("pressedFrame"); // shown while the button is held
        QTest::addColumn<int>("clicks");
        QTest::addColumn<bool>("downAfter");
        QTest::addColumn<int>("frameAfter");
        for (int style : {int(bsButton), int(bsSwitch)}) {
            // The expected values assume Down starts false. The press sets it to true; after a
            // release outside, a push button keeps true while a switch goes back to false, hence
            // !sw in the drag rows.
            const bool sw = style == bsSwitch;
            const QByteArray s = sw ? "switch: " : "button: ";
            // After a click over the button: a switch shows on, a button hover.
            QTest::newRow(s + "click") << style << ClickInside << 1 << 1 << true << (sw ? 1 : 4);
            QTest::newRow(s + "click with Shift") << style << ShiftClick << 1 << 1 << true << (sw ? 1 : 4);
            // Dragged out and released outside: a switch returns; the frame is the one before the press.
            QTest::newRow(s + "drag out") << style << DragOut << 1 << 0 << !sw << 0;
            // Coming back does not bring hover back, so the release there does not click.
            QTest::newRow(s + "drag out and back") << style << DragOutAndBack << 1 << 0 << !sw << 0;
            // Only the first press of a double click counts.
            QTest::newRow(s + "double click") << style << DoubleClick << 1 << 1 << true << (sw ? 1 : 4);
            // This press is ignored: the hover frame stays and Down does not flip. The same holds
            // for the middle button and for Ctrl or Alt, but not for Shift.
            QTest::newRow(s + "right button") << style << RightClick << 4 << 0 << false << 4;
            QTest::newRow(s + "middle button") << style << MiddleClick << 4 << 0 << false << 4;
            QTest::newRow(s + "Ctrl held") << style << CtrlClick << 4 << 0 << false << 4;
            QTest::newRow(s + "Alt held") << style << AltClick << 4 << 0 << false << 4;
            // Column 0 and row 0 belong to the button for hover, so frame 4 shows, but a press
            // there is not taken.
            QTest::newRow(s + "first column") << style << FirstColumn << 4 << 0 << false << 4;
            QTest::newRow(s + "first row") << style << FirstRow << 4 << 0 << false << 4;
        }
    }
    void gestures()
    {
        QFETCH(int, style);
        QFETCH(Gesture, gesture);
        QFETCH(int, pressedFrame);
        QFETCH(int, clicks);
        QFETCH(bool, downAfter);
        QFETCH(int, frameAfter);

        button->setButtonStyle(BitmapButtonStyle(style));
        // The spies must exist before the gesture, since they record only what is emitted after
        // they are made.
        QSignalSpy clicked(button, &BitmapButton::clicked);
        QSignalSpy downs(button, &BitmapButton::mouseDown);
        QSignalSpy ups(button, &BitmapButton::mouseUp);
        // Hovering first makes an ignored press visible as frame 4, distinct from both the resting
        // and the pressed frame.
        QTest::mouseMove(window(), centre());

        Qt::MouseButton which = Qt::LeftButton;
        Qt::KeyboardModifiers modifiers;
        QPoint where = centre();
        switch (gesture) {
        case ShiftClick: modifiers = Qt::ShiftModifier; break;
        case RightClick: which = Qt::RightButton; break;
        case MiddleClick: which = Qt::MiddleButton; break;
        case CtrlClick: modifiers = Qt::ControlModifier; break;
        case AltClick: modifiers = Qt::AltModifier; break;
        case FirstColumn: where = at(0, 5); break;
        case FirstRow: where = at(10, 0); break;
        default: break;
        }
        if (gesture == DoubleClick) {
            // This sends press, release, press, release, so mouseDown and mouseUp each fire twice.
            // Only the first press flips Down, which therefore ends true and not back at false.
            QTest::mouseDClick(window(), which, modifiers, where);
            QCOMPARE(downs.count(), 2);
            QCOMPARE(ups.count(), 2);
        } else {
            QTest::mouseMove(window(), where);
            QTest::mousePress(window(), which, modifiers, where);
            QCOMPARE(shownFrame(button), pressedFrame);
            if (gesture == DragOut || gesture == DragOutAndBack) {
                QTest::mouseMove(window(), outside());
                QCOMPARE(shownFrame(button), 1); // still held
                where = outside();
            }
            if (gesture == DragOutAndBack) {
                QTest::mouseMove(window(), centre());
                where = centre();
            }
            QTest::mouseRelease(window(), which, modifiers, where);
            // mouseDown and mouseUp also fire for presses the button otherwise ignores, such as a
            // right click or one on the first row; only clicked and Down depend on the press being
            // accepted.
            QCOMPARE(downs.count(), 1);
            QCOMPARE(ups.count(), 1);
        }
        QCOMPARE(clicked.count(), clicks);
        QCOMPARE(button->isDown(), downAfter);
        QCOMPARE(shownFrame(button), frameAfter);
    }

    void touchNeverShowsHoverButStillClicks()
    {
        auto *second = new BitmapButton(host);
        second->setGraphic(colourStrip({20, 10}));
        second->move(100, 30);
        // A child added after its parent was shown stays hidden until it is shown itself.
        second->show();
        QSignalSpy firstClicks(button, &BitmapButton::clicked);
        QSignalSpy secondClicks(second, &BitmapButton::clicked);
        QPointingDevice *screen = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);

        // The temporary sends its event when it is destroyed at the end of the statement, so press
        // and release arrive as two separate events.
        QTest::touchEvent(window(), screen).press(0, centre());
        QTest::touchEvent(window(), screen).release(0, centre());
        QCOMPARE(firstClicks.count(), 1);
        QVERIFY(BitmapButton::s_lastPressByTouch);

        // After a touch, entering a button shows no hover...
        QTest::mouseMove(window(), QPoint(110, 35));
        QCOMPARE(shownFrame(second), 0);
        // ...and a tap on it still clicks.
        QTest::touchEvent(window(), screen).press(0, QPoint(110, 35));
        QCOMPARE(shownFrame(second), 1);
        QTest::touchEvent(window(), screen).release(0, QPoint(110, 35));
        QCOMPARE(secondClicks.count(), 1);
        QCOMPARE(shownFrame(second), 0);

        // A mouse press clears the touch mark; hover shows again on the next entry.
        QTest::mouseMove(window(), centre());
        // The touch mark still holds here, so even a real mouse move shows no hover until a mouse
        // button has been pressed.
        QCOMPARE(shownFrame(button), 0);
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre());
        QCOMPARE(firstClicks.count(), 2);
        QVERIFY(!BitmapButton::s_lastPressByTouch);
        QTest::mouseMove(window(), QPoint(110, 35));
        QCOMPARE(shownFrame(second), 4);
    }

    void touchDraggedOffDoesNotClick()
    {
        // A switch is used because its Down returns to false after a release outside, so the last
        // check shows that the press was undone.
        button->setButtonStyle(bsSwitch);
        QSignalSpy clicked(button, &BitmapButton::clicked);
        QPointingDevice *screen = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
        QTest::touchEvent(window(), screen).press(0, centre());
        QTest::touchEvent(window(), screen).move(0, outside());
        QTest::touchEvent(window(), screen).release(0, outside());
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(button->isDown(), false);
    }

    void repaintOnSet_data()
    {
        QTest::addColumn<QString>("setter");
        QTest::addColumn<int>("paints");
        // The number is how many paints arrive inside the setter call itself. Zero does not rule
        // out a repaint that is queued for the event loop.
        QTest::newRow("caption") << "caption" << 0;
        QTest::newRow("Style") << "Style" << 0;
        QTest::newRow("Grafico2") << "Grafico2" << 0;
        QTest::newRow("Grafico3") << "Grafico3" << 0;
        QTest::newRow("ClipRect") << "ClipRect" << 0;
        QTest::newRow("carga") << "carga" << 0;
        QTest::newRow("GraphicName") << "GraphicName" << 0;
        QTest::newRow("Grafico") << "Grafico" << 1;
        // The three colour setters paint even when given the colour they already have, while Down,
        // TextDown and MaskColor paint only on a change.
        QTest::newRow("caption_colorup unchanged") << "colorup" << 1;
        QTest::newRow("caption_colorover unchanged") << "colorover" << 1;
        QTest::newRow("caption_colordown unchanged") << "colordown" << 1;
        QTest::newRow("Down changed") << "Down" << 1;
        QTest::newRow("Down unchanged") << "Down same" << 0;
        QTest::newRow("TextDown changed") << "TextDown" << 1;
        QTest::newRow("TextDown unchanged") << "TextDown same" << 0;
        QTest::newRow("MaskColor changed") << "MaskColor" << 1;
        QTest::newRow("MaskColor unchanged") << "MaskColor same" << 0;
    }
    void repaintOnSet()
    {
        QFETCH(QString, setter);
        QFETCH(int, paints);
        // The same frame size as in init(), so setting this strip does not resize the button and
        // the paint counted comes from the set itself.
        const QImage strip = colourStrip({20, 10});
        // The rows carry names because Qt Test runs the data function before init() has made the
        // button. The "same" entries rely on a new button's starting values: Down and TextDown
        // false, no mask colour.
        const std::map<QString, std::function<void()>> setters{
            {"caption", [&] { button->setCaption(QStringLiteral("GO")); }},
            {"Style", [&] { button->setButtonStyle(bsSwitch); }},
            {"Grafico2", [&] { button->setGraphic2(strip); }},
            {"Grafico3", [&] { button->setGraphic3(strip); }},
            {"ClipRect", [&] { button->setClipRect(QRect(1, 1, 5, 5)); }},
            {"carga", [&] { button->setCarga(3); }},
            {"GraphicName", [&] { button->setGraphicName(QStringLiteral("strip")); }},
            {"Grafico", [&] { button->setGraphic(strip); }},
            {"colorup", [&] { button->setCaptionColorUp(button->captionColorUp()); }},
            {"colorover", [&] { button->setCaptionColorOver(button->captionColorOver()); }},
            {"colordown", [&] { button->setCaptionColorDown(button->captionColorDown()); }},
            {"Down", [&] { button->setDown(true); }},
            {"Down same", [&] { button->setDown(false); }},
            {"TextDown", [&] { button->setTextDown(true); }},
            {"TextDown same", [&] { button->setTextDown(false); }},
            {"MaskColor", [&] { button->setMaskColor(Qt::red); }},
            {"MaskColor same", [&] { button->setMaskColor(QColor()); }},
        };
        // Paints still pending from init() are delivered first, before the counter is attached, or
        // they could be counted against the setter.
        QCoreApplication::processEvents();
        PaintCounter counter;
        button->installEventFilter(&counter);
        setters.at(setter)(); // a paint must happen at once, not at the next event loop
        QCOMPARE(counter.paints, paints);
    }

    void captionColourFollowsTheFrame()
    {
        // White frames with a black outline hold none of the three caption colours, so each such
        // pixel found comes from the text.
        button->setGraphic(BitmapButton::defaultStrip()); // white frames
        QFont big = button->font();
        // Large bold strokes have solid interiors, which countColour() needs to find more than 20
        // exact matches.
        big.setPixelSize(30);
        big.setBold(true);
        button->setFont(big);
        button->setCaption(QStringLiteral("H"));
        button->setCaptionColorUp(Qt::red);
        button->setCaptionColorOver(Qt::green);
        button->setCaptionColorDown(Qt::blue);
        // Read while the button is enabled: on a disabled widget, palette() answers from the
        // disabled colour group, which can differ from the colour expected at the end.
        const QColor fontColour = button->palette().color(QPalette::WindowText);

        // True when the expected colour is clearly present and none of the other two or three
        // caption colours is. For fontColour, red, green and blue must all be absent.
        auto only = [&](const QColor &expected) {
            const QImage shot = button->grab().toImage();
            bool ok = countColour(shot, expected) > 20;
            for (const QColor &other : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
                if (other != expected)
                    ok = ok && countColour(shot, other) == 0;
            return ok;
        };
        const QPoint middle = buttonAt + QPoint(25, 25);
        QVERIFY(only(Qt::red));
        QTest::mouseMove(window(), middle);
        QVERIFY(only(Qt::green));
        QTest::mousePress(window(), Qt::LeftButton, {}, middle);
        QVERIFY(only(Qt::blue));
        QTest::mouseRelease(window(), Qt::LeftButton, {}, middle);
        button->setEnabled(false);
        QVERIFY(only(fontColour));
    }

    void captionAtTheBottomWithTextDown()
    {
        button->setGraphic(BitmapButton::defaultStrip());
        QFont big = button->font();
        big.setPixelSize(20);
        button->setFont(big);
        button->setCaption(QStringLiteral("H"));
        button->setCaptionColorUp(Qt::red);
        const QImage centredShot = button->grab().toImage();
        const int centred = lowestRowOf(centredShot, Qt::red);
        button->setTextDown(true);
        const int down = lowestRowOf(button->grab().toImage(), Qt::red);
        // An undrawn caption would give -1 in both shots and a difference of 0, so this makes sure
        // there was text to measure.
        QVERIFY(centred > 0);
        const int th = QFontMetrics(big).height();
        // The same letter is drawn twice, so its lowest row moves as far as the text's top edge
        // does. With a height of 24 the top goes from 13 to 25, a shift of 12, then multiplied by
        // the pixel ratio because the rows are counted in device pixels.
        QCOMPARE(down - centred, int(((50 - th - 1) - (50 - th) / 2) * centredShot.devicePixelRatio()));
    }

    void loadsStripFromResource()
    {
        QVERIFY(button->loadGraphic(1, QStringLiteral(":/artwork/frame/bclose.svg")));
        QCOMPARE(button->size(), QSize(19, 19));
        QCOMPARE(button->graphic().devicePixelRatio(), button->devicePixelRatioF());
        // Loading strip 2 does not make it current, so the size stays that of strip 1 until
        // setNumber(2).
        QVERIFY(button->loadGraphic(2, QStringLiteral(":/artwork/frame/flip.svg")));
        QCOMPARE(button->size(), QSize(19, 19));
        button->setNumber(2);
        QCOMPARE(button->size(), QSize(87, 20));

        // Both a missing file and a strip number outside 1 to 3 return false, and strip 1 keeps
        // the image loaded before, as the size check below confirms.
        QVERIFY(!button->loadGraphic(1, QStringLiteral(":/artwork/frame/missing.svg")));
        QVERIFY(!button->loadGraphic(4, QStringLiteral(":/artwork/frame/bclose.svg")));
        QCOMPARE(button->graphic().size(), QSize(95, 19) * button->devicePixelRatioF());

        // Rendered for a 2x screen: twice the pixels, the same logical frame.
        const QImage sharp = tonquil::loadArtwork(QStringLiteral(":/artwork/frame/flip.svg"), 2.0);
        // The image size is in pixels, 435x20 doubled; the button divides the ratio out again and
        // ends at 87x20.
        QCOMPARE(sharp.size(), QSize(870, 40));
        // This replaces strip 1 while strip 2 is still current, so setNumber(1) is needed before
        // the size can tell anything about it.
        button->setGraphic(sharp);
        button->setNumber(1);
        QCOMPARE(button->size(), QSize(87, 20));
    }
};

TONQUIL_TEST_MAIN(TestJoyButton)
#include "tst_joybutton.moc"
