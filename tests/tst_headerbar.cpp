// The header's companion buttons at every width down to the narrowest window: shown, in
// reach, narrowed to their pictures when the words do not fit, and saying what they do.
#include "controls/bitmapbutton.h"
#include "mainwindow/headerbar.h"
#include "mainwindow/headerlayout.h"
#include "testsupport.h"

#include <QComboBox>
#include <QTest>

using namespace tonquil;

class TestHeaderBar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void companionsStayWithinReach_data()
    {
        QTest::addColumn<QList<int>>("widths"); // in turn, on the same header
        QTest::newRow("narrowing") << QList<int>{1089, 778, tonquil::minimumWindowSize.width()};
        QTest::newRow("widening again") << QList<int>{tonquil::minimumWindowSize.width(), 700, 1920};
    }
    void companionsStayWithinReach()
    {
        QFETCH(QList<int>, widths);
        HeaderBar header;
        header.resize(widths.first(), 41);
        header.show();
        QVERIFY(QTest::qWaitForWindowExposed(&header));
        auto *language = header.findChild<QComboBox *>(QStringLiteral("libro"));
        QVERIFY(language);
        for (const int width : widths) {
            header.resize(width, 41);
            QTRY_COMPARE(header.width(), width);
            const tonquil::HeaderLayout wanted = tonquil::computeHeaderLayout(width, language->height());
            for (const char *name : {"savevid", "norvanedj"}) {
                auto *button = header.findChild<BitmapButton *>(QString::fromLatin1(name));
                QVERIFY(button);
                const QString where = QStringLiteral("%1 at %2").arg(QLatin1String(name)).arg(width);
                QVERIFY2(button->isVisible(), qPrintable(where));
                QVERIFY2(header.rect().contains(button->geometry()), qPrintable(where));
                QVERIFY2(!button->geometry().intersects(language->geometry()), qPrintable(where));
                QCOMPARE(button->width(), wanted.companionsCompact ? tonquil::compactCompanionWidth
                                                                   : tonquil::companionWidth);
                // A picture alone does not say what the button does: its hint and name do.
                QVERIFY2(!button->toolTip().isEmpty() && !button->accessibleName().isEmpty(), qPrintable(where));
            }
        }
    }
};

TONQUIL_TEST_MAIN(TestHeaderBar)
#include "tst_headerbar.moc"
