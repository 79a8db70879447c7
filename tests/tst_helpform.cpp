/*
 * Drives a HelpWindow with clicks and close messages, then reads back which language face is on
 * top, what it asked to open and how exec() ended. The window gets its book id from a callback, so
 * each test picks the language through the number it returns. A replacement opener, set once
 * before the tests, collects the requested URLs in m_opened, which is emptied before each run so
 * that a comparison sees only its own clicks.
 */
#include "base/installpath.h"
#include "controls/transparentbutton.h"
#include "links/urlopener.h"
#include "services/helpwindow.h"
#include "services/picturebox.h"
#include "services/servicesettings.h"
#include "testsupport.h"

#include <QApplication>
#include <QSettings>
#include <QTest>
#include <QTimer>

using namespace tonquil;

class TestHelpForm : public QObject
{
    Q_OBJECT

    QList<QUrl> m_opened;

    // The face on top, as the user sees it.
    static PictureBox *visibleFace(HelpWindow &form)
    {
        // childAt() gives the topmost visible child at a point that both faces are expected to
        // cover. If anything else lies there the result is null, and the callers' QCOMPARE fails
        // before the pointer is used.
        const QWidget *top = form.childAt(QPoint(150, 150));
        return top == form.englishFace ? form.englishFace : top == form.spanishFace ? form.spanishFace : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Registers the compiled-in resources explicitly, before any form is built.
        Q_INIT_RESOURCE(resources);
        tonquil::setExternalOpener([this](const QUrl &url) { m_opened.append(url); });
    }
    // QTest runs this before every data row, not just once per test function.
    void init() { m_opened.clear(); }

    void faceAndDocumentsFollowTheBook_data()
    {
        QTest::addColumn<int>("idlibro");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("quickStart");
        QTest::addColumn<QString>("manual");
        QTest::newRow("English book") << 3 << true << "Tonquil_QuickStart.pdf" << "Tonquil_Manual(en).pdf";
        QTest::newRow("Spanish book") << 1 << false << "Tonquil_InicioRapido.pdf" << "Tonquil_Manual(es).pdf";
        QTest::newRow("id 2 is not English") << 2 << false << "Tonquil_InicioRapido.pdf" << "Tonquil_Manual(es).pdf";
    }
    void faceAndDocumentsFollowTheBook()
    {
        QFETCH(int, idlibro);
        QFETCH(bool, english);
        QFETCH(QString, quickStart);
        QFETCH(QString, manual);
        HelpWindow form([idlibro] { return idlibro; });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.showsEnglish(), english);
        QCOMPARE(visibleFace(form), english ? form.englishFace : form.spanishFace);
        QVERIFY(visibleFace(form)->hasPicture());
        // The click areas stay above the face.
        QCOMPARE(form.childAt(QPoint(300, 110)), form.quickStartButton);

        // mouseClick delivers straight to the given widget whatever lies over it, so only the
        // childAt check above shows that a user could reach the button.
        QTest::mouseClick(form.quickStartButton, Qt::LeftButton);
        QTest::mouseClick(form.manualButton, Qt::LeftButton);
        QTest::mouseClick(form.videoChannelButton, Qt::LeftButton);
        const QString folder = tonquil::executableFolder();
        // Compares order and count too: exactly one request per click.
        QCOMPARE(m_opened, (QList<QUrl>{QUrl::fromLocalFile(folder + quickStart), QUrl::fromLocalFile(folder + manual),
                                        QUrl(QStringLiteral("https://video.example/vadivurirurirozoz"))}));
        QVERIFY(form.isVisible()); // only Cancel or the messages close it
    }

    // The face is chosen again at every showing.
    void faceFollowsALanguageChange()
    {
        int id = 3;
        // Captured by reference, so the later change of id reaches the form.
        HelpWindow form([&id] { return id; });
        form.show();
        QVERIFY(form.showsEnglish());
        // Calling show() on a visible widget does nothing, so the form must be hidden before the
        // face can be chosen again.
        form.hide();
        id = 1;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(!form.showsEnglish());
        QCOMPARE(visibleFace(form), form.spanishFace);
    }

    void closing_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("Cancel button") << 0 << int(HelpWindow::mrCancel);
        QTest::newRow("close message with OK") << 1 << int(HelpWindow::mrOk);
        QTest::newRow("close message with Cancel") << 2 << int(HelpWindow::mrCancel);
    }
    void closing()
    {
        QFETCH(int, how);
        QFETCH(int, result);
        HelpWindow form([] { return 3; });
        // exec() blocks, so the closing action is queued first and runs once its event loop
        // starts. Capturing locals by reference works because they outlive that call.
        QTimer::singleShot(0, &form, [&] {
            if (how == 0)
                QTest::mouseClick(form.closeButton, Qt::LeftButton);
            else if (how == 1)
                HelpWindow::postCloseOk(&form);
            else
                HelpWindow::postCloseCancel(&form);
        });
        QCOMPARE(form.exec(), result);
        QVERIFY(!form.isVisible());
    }

    void layout()
    {
        HelpWindow form([] { return 3; });
        QCOMPARE(form.size(), QSize(680, 320));
        QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
        // The face starts at (1, -1) and is 679 by 321, so it reaches the right and bottom edges
        // of the 680 by 320 form and leaves only the first column uncovered.
        QCOMPARE(form.spanishFace->geometry(), QRect(1, -1, 679, 321));
        QCOMPARE(form.videoChannelButton->geometry(), QRect(283, 160, 82, 22));
        QCOMPARE(form.closeButton->geometry(), QRect(531, 225, 83, 23));
        QCOMPARE(form.manualButton->geometry(), QRect(282, 130, 82, 23));
    }
};

TONQUIL_TEST_MAIN(TestHelpForm)
#include "tst_helpform.moc"
