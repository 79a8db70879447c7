// Artwork that carries words: the Spanish twin chosen by the interface's language,
// every control that shows such a picture drawing it again when the language changes.
#include "controls/artwork.h"
#include "controls/bitmapbutton.h"
#include "controls/imageswitch.h"
#include "services/picturebox.h"
#include "testsupport.h"

#include <QApplication>
#include <QDirIterator>
#include <QLabel>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <QTest>

using namespace tonquil;

using namespace testsupport;

namespace {

// The file drawn straight from its SVG, without the language choice under test.
QImage drawn(const QString &file, QSize size, QColor background = Qt::transparent)
{
    // A file that does not load gives a null image. Two null images have equal sizes and would
    // count as alike in looksAlike, so a test that is to catch a broken file has to ask isNull()
    // itself.
    QSvgRenderer svg(file);
    if (!svg.isValid())
        return {};
    // An empty size, which callers write as {}, stands for the picture's own default size; any
    // other size stretches the drawing to fill it.
    if (size.isEmpty())
        size = svg.defaultSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it has to be filled before an SVG that leaves
    // parts unpainted is drawn on it. The picture box tests pass white, to match the ground of
    // what they grab.
    image.fill(background);
    QPainter p(&image);
    svg.render(&p, QRectF(QPointF(), QSizeF(size)));
    p.end();
    return image;
}

// Brings both sides of a comparison to one format without an alpha channel, so the pixels can be
// compared whatever format a control keeps its picture in.
QImage asRgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// Alike but for the antialiasing of text: glyph edges may come out a few steps
// apart from one drawing to the next (other words differ by far more).
bool looksAlike(const QImage &shown, const QImage &expected)
{
    const QImage a = asRgb(shown);
    const QImage b = asRgb(expected);
    // Sizes are compared first: pictures of different size are never alike, and the loop below
    // reads b with a's coordinates.
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // Each channel is judged alone and one pixel is enough to fail: a red of 200 against
            // 224 passes, against 225 it does not. Nothing is averaged, so a small changed word is
            // not lost in a large picture.
            if (qAbs(qRed(p) - qRed(q)) > 24 || qAbs(qGreen(p) - qGreen(q)) > 24 || qAbs(qBlue(p) - qBlue(q)) > 24)
                return false;
        }
    }
    return true;
}

// Sets the interface's language as the reader does, and tells the widget.
void showIn(QLocale::Language language, QWidget *widget)
{
    // The default locale has to change before the event goes out, because the controls choose
    // their file while they handle it. Any language but Spanish is paired with the United States;
    // the tests pass only Spanish and English.
    QLocale::setDefault(QLocale(language, language == QLocale::Spanish ? QLocale::Spain : QLocale::UnitedStates));
    QEvent change(QEvent::LanguageChange);
    // sendEvent delivers at once, without the event loop, so callers can check the pictures on the
    // very next line.
    QCoreApplication::sendEvent(widget, &change);
}

QString spanishTwin(const QString &path)
{
    // Cuts the four characters of ".svg" and adds the twin's ending: ":/artwork/title.svg" becomes
    // ":/artwork/title.es.svg". The path must end in a four-character extension.
    return path.chopped(4) + QStringLiteral(".es.svg");
}

} // namespace

// The tests climb from the bare rule for paths, through the files in the resources and the loading
// of one picture, to single controls and then the whole reader. Expected pictures come from
// drawn() with the file named outright, so a wrong choice in the code under test cannot also slip
// into the expectation. The default locale is state of the whole process, shared by all these
// tests.
class TestArtwork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Registers the compiled-in files by hand, which Qt needs when resources are linked from a
        // static library. The tests below read them under ":/artwork".
        Q_INIT_RESOURCE(resources);
        prepareReaderTests();
    }
    // Runs before every test function and every data row, so each one starts in English whatever
    // ran before it.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Also runs when a check has failed and left the function early, as can happen while the
    // locale is still Spanish.
    void cleanup() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void pathFollowsTheLanguage_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QLocale::Language>("language");
        // The files taken to exist for the row. They are only names in a list, so a row may use
        // paths that are in no resource or directory.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("chosen");
        const QStringList both = {QStringLiteral(":/a/flip.svg"), QStringLiteral(":/a/flip.es.svg")};
        QTest::newRow("Spanish with a twin") << QStringLiteral(":/a/flip.svg") << QLocale::Spanish << both
                                             << QStringLiteral(":/a/flip.es.svg");
        QTest::newRow("Spanish without a twin")
            << QStringLiteral(":/a/bclose.svg") << QLocale::Spanish << QStringList{QStringLiteral(":/a/bclose.svg")}
            << QStringLiteral(":/a/bclose.svg");
        QTest::newRow("English keeps the plain file") << QStringLiteral(":/a/flip.svg") << QLocale::English << both
                                                      << QStringLiteral(":/a/flip.svg");
        QTest::newRow("C locale keeps the plain file") << QStringLiteral(":/a/flip.svg") << QLocale::C << both
                                                       << QStringLiteral(":/a/flip.svg");
        QTest::newRow("another language's twin is not Spanish")
            << QStringLiteral(":/a/flip.svg") << QLocale::German << both << QStringLiteral(":/a/flip.svg");
        // The twin keeps the extension's own case: "Title.SVG" leads to "Title.es.SVG", not to
        // "Title.es.svg".
        QTest::newRow("upper-case extension")
            << QStringLiteral("/art/Title.SVG") << QLocale::Spanish
            << QStringList{QStringLiteral("/art/Title.SVG"), QStringLiteral("/art/Title.es.SVG")}
            << QStringLiteral("/art/Title.es.SVG");
        // The directory also ends in ".svg", so replacing every match would spoil the path. Only
        // the twin is listed as existing, which shows that the choice does not depend on the plain
        // file being there.
        QTest::newRow("only the name's end is replaced")
            << QStringLiteral("/svg.svg/title.svg") << QLocale::Spanish
            << QStringList{QStringLiteral("/svg.svg/title.es.svg")} << QStringLiteral("/svg.svg/title.es.svg");
        // Both names a careless rule could build from "strip.png" are listed as existing, and
        // still the path has to come back unchanged.
        QTest::newRow("bitmaps have no twins")
            << QStringLiteral(":/a/strip.png") << QLocale::Spanish
            << QStringList{QStringLiteral(":/a/strip.es.png"), QStringLiteral(":/a/strip.png.es.svg")}
            << QStringLiteral(":/a/strip.png");
        QTest::newRow("a name with dots") << QStringLiteral("help.v2.svg") << QLocale::Spanish
                                          << QStringList{QStringLiteral("help.v2.es.svg")}
                                          << QStringLiteral("help.v2.es.svg");
    }
    void pathFollowsTheLanguage()
    {
        QFETCH(QString, path);
        QFETCH(QLocale::Language, language);
        QFETCH(QStringList, files);
        QFETCH(QString, chosen);
        const QSet<QString> existing(files.cbegin(), files.cend());
        // Language and file check are both handed in, so the rule is tested without the default
        // locale or the disk. The set answers for the file system.
        QCOMPARE(tonquil::artworkPathFor(path, language, [&](const QString &file) { return existing.contains(file); }),
                 chosen);
    }

    // A Spanish picture is only ever a twin of an English one of the same size,
    // which it replaces: it must load, fit the same room, and show other words.
    void everySpanishPictureHasAnEnglishTwin()
    {
        QStringList spanish;
        QDirIterator it(QStringLiteral(":/artwork"), {QStringLiteral("*.es.svg")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            spanish.append(it.next());
        // Directory order is not promised, so sorting makes a failing run stop at the same picture
        // each time.
        spanish.sort();
        // With no twins found the loop would check nothing and the test would pass, so an empty
        // list counts as a failure.
        QVERIFY(!spanish.isEmpty());
        for (const QString &twin : std::as_const(spanish)) {
            // Takes off the seven characters of ".es.svg": "flip.es.svg" leads back to "flip.svg".
            const QString english = twin.chopped(7) + QStringLiteral(".svg");
            QVERIFY2(QFile::exists(english), qPrintable(twin + QStringLiteral(" has no English twin")));
            // Both are drawn at their own default sizes, so the size check below compares what the
            // files declare.
            const QImage es = drawn(twin, {});
            const QImage en = drawn(english, {});
            QVERIFY2(!es.isNull(), qPrintable(twin + QStringLiteral(" does not load")));
            QVERIFY2(!en.isNull(), qPrintable(english + QStringLiteral(" does not load")));
            QVERIFY2(es.size() == en.size(), qPrintable(twin + QStringLiteral(" differs in size from its twin")));
            // One pixel beyond looksAlike's tolerance is enough to count as different, so this
            // catches a plain copy but does not judge the words.
            QVERIFY2(!looksAlike(es, en), qPrintable(twin + QStringLiteral(" shows the same as its twin")));
        }
    }

    // The pictures that draw English words into them all have a Spanish twin.
    void picturesWithWordsHaveSpanishTwins_data()
    {
        QTest::addColumn<QString>("path");
        // Each path also names its data row, so a failure tells which picture lacks its twin.
        for (const char *path : {":/artwork/title.svg", ":/artwork/frame/flip.svg", ":/artwork/frame/savevid.svg",
                                 ":/artwork/frame/swsonido-on.svg", ":/artwork/frame/swsonido-off.svg",
                                 ":/artwork/services/kestrow.svg", ":/artwork/services/beatrell.svg"})
            QTest::newRow(path) << QString::fromLatin1(path);
    }
    void picturesWithWordsHaveSpanishTwins()
    {
        QFETCH(QString, path);
        QVERIFY(QFile::exists(spanishTwin(path)));
    }

    void loadingFollowsTheInterfaceLanguage()
    {
        const QString path = QStringLiteral(":/artwork/frame/savevid.svg");
        // Both expected pictures are made up front from named files, so changing the locale
        // further down cannot alter them.
        const QImage english = drawn(path, {});
        const QImage spanish = drawn(spanishTwin(path), {});
        QVERIFY(looksAlike(tonquil::loadArtwork(path, 1.0), english));
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        QVERIFY(looksAlike(tonquil::loadArtwork(path, 1.0), spanish));
        // At a scale of 2.0 the image has twice as many pixels each way, counted from the twin's
        // own default size.
        QCOMPARE(tonquil::loadArtwork(path, 2.0).size(), spanish.size() * 2);
        // No twin: the plain picture, in any language.
        const QString close = QStringLiteral(":/artwork/frame/bclose.svg");
        QVERIFY(looksAlike(tonquil::loadArtwork(close, 1.0), drawn(close, {})));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Back in English the same path has to give the plain picture again, so the choice cannot
        // stick from an earlier call.
        QVERIFY(looksAlike(tonquil::loadArtwork(path, 1.0), english));
    }

    void bitmapButtonRedrawsItsStrips()
    {
        const QString flip = QStringLiteral(":/artwork/frame/flip.svg");
        const QString savevid = QStringLiteral(":/artwork/frame/savevid.svg");
        BitmapButton button;
        QVERIFY(button.loadGraphic(1, flip));
        QVERIFY(button.loadGraphic(2, savevid));
        // Set from code, not from a file: nothing to read again.
        const QImage own = BitmapButton::defaultStrip();
        button.setGraphic3(own);
        button.setButtonStyle(bsSwitch);
        // The switch is pressed before the language changes, so a redraw that reset its position
        // would show in isDown() below.
        button.setDown(true);
        QVERIFY(looksAlike(button.graphic(), drawn(flip, {})));

        showIn(QLocale::Spanish, &button);
        QVERIFY(looksAlike(button.graphic(), drawn(spanishTwin(flip), {})));
        QVERIFY(looksAlike(button.graphic2(), drawn(spanishTwin(savevid), {})));
        // Compared exactly, without looksAlike's tolerance: an image set from code must come
        // through untouched, not merely similar.
        QCOMPARE(button.graphic3(), own);
        QCOMPARE(button.size(), QSize(87, 20));
        QVERIFY(button.isDown()); // the switch keeps its position

        showIn(QLocale::English, &button);
        QVERIFY(looksAlike(button.graphic(), drawn(flip, {})));
        QVERIFY(looksAlike(button.graphic2(), drawn(savevid, {})));
        QCOMPARE(button.graphic3(), own);
    }

    void imageSwitchRedrawsItsPictures()
    {
        const QString on = QStringLiteral(":/artwork/frame/swsonido-on.svg");
        const QString off = QStringLiteral(":/artwork/frame/swsonido-off.svg");
        ImageSwitch sound;
        QVERIFY(sound.loadPictures(on, off));
        // Turned on first, so that loading the pictures again must leave the state alone to pass.
        sound.setStateOn(true);

        showIn(QLocale::Spanish, &sound);
        QVERIFY(looksAlike(sound.onPicture(), drawn(spanishTwin(on), {})));
        QVERIFY(looksAlike(sound.offPicture(), drawn(spanishTwin(off), {})));
        QVERIFY(sound.stateOn());

        showIn(QLocale::English, &sound);
        QVERIFY(looksAlike(sound.onPicture(), drawn(on, {})));
        QVERIFY(looksAlike(sound.offPicture(), drawn(off, {})));

        // Pictures given from code stay as they are.
        QImage red(41, 41, QImage::Format_RGB32);
        red.fill(Qt::red);
        // Pictures set from code must also make the switch forget the files loaded earlier;
        // otherwise the next language change would put the Spanish twins over the red.
        sound.setPictures(red, red);
        showIn(QLocale::Spanish, &sound);
        QCOMPARE(sound.onPicture(), red);
    }

    void pictureBoxRedrawsItsArtwork_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("Kestrow offer") << QStringLiteral(":/artwork/services/kestrow.svg");
        QTest::newRow("Beatrell offer") << QStringLiteral(":/artwork/services/beatrell.svg");
    }
    void pictureBoxRedrawsItsArtwork()
    {
        QFETCH(QString, path);
        QWidget window;
        // The window owns the box as its child and deletes it when it goes out of scope. Neither
        // is shown, as grab() can render a hidden widget.
        auto *box = new PictureBox(path, &window);
        box->setGeometry(0, 0, 679, 321);
        const QSize size = box->size();
        QVERIFY(looksAlike(box->grab().toImage(), drawn(path, size, Qt::white)));

        showIn(QLocale::Spanish, &window); // reaches the box as Qt passes it on
        QVERIFY(box->hasPicture());
        QVERIFY(looksAlike(box->grab().toImage(), drawn(spanishTwin(path), size, Qt::white)));

        showIn(QLocale::English, &window);
        QVERIFY(looksAlike(box->grab().toImage(), drawn(path, size, Qt::white)));
    }

    void pictureBoxMadeInSpanishStartsInSpanish()
    {
        // The locale is Spanish before the box is made and no LanguageChange is sent, so the
        // constructor's own loading has to make the choice.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        const QString path = QStringLiteral(":/artwork/services/kestrow.svg");
        PictureBox box(path);
        box.resize(679, 321);
        QVERIFY(looksAlike(box.grab().toImage(), drawn(spanishTwin(path), box.size(), Qt::white)));
        // The help window's faces are one per language already, and have no twins.
        PictureBox help(QStringLiteral(":/artwork/services/help_en.svg"));
        QVERIFY(help.hasPicture());
    }

    // The whole reader: choosing the Spanish book turns the pictures with words Spanish.
    void readerShowsThePicturesInTheBooksLanguage()
    {
        ReaderRun run;
        QVERIFY(run.start({{3, makePdf(12)}, {1, makePdf(12)}}));
        auto *flip = control<BitmapButton>("flip");
        auto *savevid = control<BitmapButton>("savevid");
        auto *sound = control<ImageSwitch>("swsonido");
        auto *logo = control<QLabel>("Image1");
        // Every control must be found before it is used below, as a missing one would be a null
        // pointer.
        QVERIFY(flip && savevid && sound && logo);
        const QString title = QStringLiteral(":/artwork/title.svg");
        const auto logoShows = [&](const QString &file) {
            const QImage shown = logo->pixmap().toImage();
            // The logo is compared at the pixel size it is shown in, which need not be the SVG's
            // default size.
            return looksAlike(shown, drawn(file, shown.size()));
        };
        QVERIFY(logoShows(title));

        chooseLanguage(1);
        // The change is waited for on the flip button alone. The other pictures are then checked
        // without waiting, so they have to change in the same turn.
        QTRY_VERIFY(looksAlike(flip->graphic(), drawn(QStringLiteral(":/artwork/frame/flip.es.svg"), {})));
        QVERIFY(looksAlike(savevid->graphic(), drawn(QStringLiteral(":/artwork/frame/savevid.es.svg"), {})));
        QVERIFY(looksAlike(sound->onPicture(), drawn(QStringLiteral(":/artwork/frame/swsonido-on.es.svg"), {})));
        QVERIFY(logoShows(spanishTwin(title)));

        chooseLanguage(0);
        QTRY_VERIFY(looksAlike(flip->graphic(), drawn(QStringLiteral(":/artwork/frame/flip.svg"), {})));
        QVERIFY(looksAlike(sound->onPicture(), drawn(QStringLiteral(":/artwork/frame/swsonido-on.svg"), {})));
        QVERIFY(logoShows(title));
    }
};

TONQUIL_TEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
