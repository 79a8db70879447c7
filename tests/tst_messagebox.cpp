// The program's message boxes open centred on their owner's window, or on the screen
// when they have none, at the size they are shown at, and stay on the screen.
#include "base/messagebox.h"
#include "testsupport.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

class TestMessageBox : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void boxIsCentredOnItsOwner_data()
    {
        QTest::addColumn<bool>("owned");
        QTest::addColumn<QRect>("owner");
        QTest::newRow("no owner: the screen") << false << QRect();
        QTest::newRow("an owner window") << true << QRect(90, 70, 640, 420);
        QTest::newRow("an owner window off centre") << true << QRect(10, 20, 560, 300);
        QTest::newRow("an owner hanging off the screen's left") << true << QRect(-500, 100, 600, 400);
    }
    void boxIsCentredOnItsOwner()
    {
        QFETCH(bool, owned);
        QFETCH(QRect, owner);
        QWidget window;
        if (owned) {
            window.setGeometry(owner);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // A long message of the start, as wide as such boxes get.
        const QString text = QStringLiteral("The book database could not be opened. Please install the reader again.\n\n"
                                            "The book database /usr/share/norvane-tonquil/datadb.db cannot be read: "
                                            "file is not a database.");
        QRect shown;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget *box = QApplication::activeModalWidget(); box && box->isVisible()) {
                shown = box->frameGeometry();
                box->close();
            }
        });
        poll.start(20);
        tonquil::showMessage(owned ? &window : nullptr, text, QMessageBox::Critical);
        QVERIFY(shown.isValid());
        QVERIFY2(shown.width() > 300, qPrintable(QString::number(shown.width())));

        const QRect over = owned ? window.frameGeometry() : available;
        const QPoint centre = over.center();
        const QPoint got = shown.center();
        if (available.contains(over)) {
            QVERIFY2(qAbs(got.x() - centre.x()) <= 1 && qAbs(got.y() - centre.y()) <= 1,
                     qPrintable(QStringLiteral("box centre %1,%2, wanted %3,%4")
                                        .arg(got.x()).arg(got.y()).arg(centre.x()).arg(centre.y())));
        } else {
            // Moved in only as far as the screen's edge, still level with its owner.
            QCOMPARE(shown.left(), available.left());
            QVERIFY(qAbs(got.y() - centre.y()) <= 1);
        }
        QVERIFY(available.contains(shown));
    }
};

TONQUIL_TEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
