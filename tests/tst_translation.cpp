// The Spanish interface: the translation is complete and current, the windows speak
// Spanish with the Spanish book and English with the English one, and every control
// tells screen readers its name in the interface's language.
#include "testsupport.h"

#include "controls/bitmapbutton.h"
#include "controls/imageswitch.h"
#include "services/helpwindow.h"
#include "settings/settingswindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace tonquil;

using namespace testsupport;

namespace {

const QString catalogue = QStringLiteral(TONQUIL_SOURCE_DIR "/resources/translations/tonquil_es.ts");

// Texts that read the same in both languages: names, and words Spanish shares.
const QStringList sameInBoth = {QStringLiteral("Tonquil"), QStringLiteral("English"), QStringLiteral("Español"),
                                QStringLiteral("Manual"), QStringLiteral("Descargando DJ Beatrell"),
                                QStringLiteral("Descargando Norvane Kestrow"), QStringLiteral("✕"), QStringLiteral("▲"),
                                QStringLiteral("▼")};

struct Message
{
    QString context, source, translation;
    bool finished;
};

QList<Message> readCatalogue(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Message> messages;
    QString context;
    Message message;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QStringLiteral("message"))
            messages.append(message);
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QStringLiteral("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QStringLiteral("message")) {
            message = {context, {}, {}, true};
        } else if (xml.name() == QStringLiteral("source")) {
            message.source = xml.readElementText();
        } else if (xml.name() == QStringLiteral("translation")) {
            message.finished = xml.attributes().value(QStringLiteral("type")).isEmpty();
            message.translation = xml.readElementText();
        }
    }
    return xml.hasError() ? QList<Message>() : messages;
}

QStringList placeholders(const QString &text)
{
    QStringList found;
    for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("%\\d")).globalMatch(text))
        found.append(m.captured());
    found.sort();
    return found;
}

QString edges(const QString &text)
{
    static const QRegularExpression lead(QStringLiteral("^\\s*")), trail(QStringLiteral("\\s*$"));
    return lead.match(text).captured() + u'|' + trail.match(text).captured();
}

// Every text a user or a screen reader meets in the reader's windows, keyed by where it is.
QMap<QString, QString> interfaceTexts()
{
    QMap<QString, QString> texts;
    auto add = [&texts](const QString &where, const QString &text) {
        if (!text.trimmed().isEmpty())
            texts.insert(where, text);
    };
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->inherits("tonquil::SplashWindow"))
            continue; // shown before the settings, so before the language, are read
        QList<QWidget *> widgets = window->findChildren<QWidget *>();
        widgets.prepend(window);
        for (QWidget *w : widgets) {
            QString where = QString::fromLatin1(w->metaObject()->className());
            for (QWidget *p = w; p; p = p->parentWidget())
                where.prepend(p->objectName() + u'/');
            if (w->isWindow())
                add(where + QStringLiteral("#title"), w->windowTitle());
            add(where + QStringLiteral("#tip"), w->toolTip());
            add(where + QStringLiteral("#name"), w->accessibleName());
            add(where + QStringLiteral("#description"), w->accessibleDescription());
            if (auto *label = qobject_cast<QLabel *>(w))
                add(where + QStringLiteral("#text"), label->text());
            if (auto *button = qobject_cast<QAbstractButton *>(w))
                add(where + QStringLiteral("#text"), button->text());
            if (auto *field = qobject_cast<QLineEdit *>(w))
                add(where + QStringLiteral("#placeholder"), field->placeholderText());
        }
    }
    return texts;
}

// The controls a user can press, pick or type into, with no name for screen readers.
QStringList unnamedControls()
{
    QStringList unnamed;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        for (QWidget *w : window->findChildren<QWidget *>()) {
            const bool control = (qobject_cast<QAbstractButton *>(w) && w->focusPolicy() != Qt::NoFocus)
                                 || qobject_cast<BitmapButton *>(w) || qobject_cast<ImageSwitch *>(w)
                                 || qobject_cast<QComboBox *>(w)
                                 || (qobject_cast<QLineEdit *>(w) && !w->parentWidget()->inherits("QComboBox"));
            QAccessibleInterface *told = QAccessible::queryAccessibleInterface(w);
            if (control && !w->inherits("QScrollBar") && (!told || told->text(QAccessible::Name).trimmed().isEmpty()))
                unnamed.append(window->objectName() + u'/' + w->objectName() + QStringLiteral(" (") + w->metaObject()->className()
                               + u')');
        }
    }
    return unnamed;
}

bool speaksSpanish()
{
    auto *first = control<QWidget>("first");
    return first && first->accessibleName() == QStringLiteral("Primera página");
}

QList<BookFixture> bothBooks()
{
    return {{3, makePdf(12)}, {1, makePdf(12)}};
}

} // namespace

class TestTranslation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareReaderTests(&m_messages); }

    // Each text is translated whole: its placeholders and its leading and trailing blanks
    // and line breaks kept, so the messages built from pieces still read right.
    void everyTextIsTranslated()
    {
        const QList<Message> messages = readCatalogue(catalogue);
        QVERIFY2(!messages.isEmpty(), qPrintable(catalogue));
        QStringList faults;
        for (const Message &m : messages) {
            if (!m.finished || m.translation.trimmed().isEmpty())
                faults.append(QStringLiteral("untranslated: ") + m.source);
            else if (placeholders(m.source) != placeholders(m.translation))
                faults.append(QStringLiteral("placeholders differ: ") + m.source);
            else if (edges(m.source) != edges(m.translation))
                faults.append(QStringLiteral("blanks at the ends differ: ") + m.source);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // A text added to the program without a translation is found here, before a Spanish
    // user meets it in English.
    void translationFollowsTheSources()
    {
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("tonquil_es.ts"));
        QVERIFY(QFile::copy(catalogue, copy));
        QProcess lupdate;
        lupdate.start(QStringLiteral(TONQUIL_LUPDATE),
                      {QStringLiteral("-no-obsolete"), QStringLiteral("-locations"), QStringLiteral("none"),
                       QStringLiteral(TONQUIL_SOURCE_DIR "/src"), QStringLiteral("-ts"), copy});
        QVERIFY(lupdate.waitForFinished(120000));
        QCOMPARE(lupdate.exitCode(), 0);
        QStringList untranslated;
        for (const Message &m : readCatalogue(copy)) {
            if (!m.finished)
                untranslated.append(m.context + QStringLiteral(": ") + m.source);
        }
        QVERIFY2(untranslated.isEmpty(),
                 qPrintable(QStringLiteral("Not in resources/translations/tonquil_es.ts (build the target "
                                           "update_translations and translate them):\n")
                            + untranslated.join(u'\n')));
    }

    // Every text of every window changes with the Spanish book, and comes back with the English one.
    void windowsSpeakTheBooksLanguage()
    {
        ReaderRun run;
        QVERIFY(run.start(bothBooks()));
        HelpWindow help([] { return 3; }, mainWindow());
        const QMap<QString, QString> english = interfaceTexts();
        QVERIFY(english.size() > 40);
        QVERIFY(!speaksSpanish());

        chooseLanguage(1);
        QTRY_VERIFY(speaksSpanish());
        const QMap<QString, QString> spanish = interfaceTexts();
        QStringList faults;
        for (auto it = english.cbegin(); it != english.cend(); ++it) {
            const QString shown = spanish.value(it.key());
            if (shown.isEmpty())
                faults.append(it.key() + QStringLiteral(" lost its text: ") + it.value());
            else if (shown == it.value() && !sameInBoth.contains(it.value().trimmed()))
                faults.append(it.key() + QStringLiteral(" left in English: ") + it.value());
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QCOMPARE(settingsWindow()->windowTitle(), QStringLiteral("Configuración"));

        chooseLanguage(0);
        QTRY_VERIFY(!speaksSpanish());
        QCOMPARE(interfaceTexts(), english);
    }

    // The interface starts in the language of the book the settings file names, and a
    // book that cannot be opened leaves the interface in the language of the book shown.
    void startsInTheSettingsLanguageAndFollowsOnlyABookThatOpened()
    {
        ReaderRun run;
        QVERIFY(run.start(bothBooks(), {}, "1\r\n1\r\n"));
        QTRY_VERIFY(speaksSpanish());
        run.stop();
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty() || !mainWindow());

        m_messages.clear();
        QVERIFY(run.start({{3, makePdf(12)}, {1, QByteArray("not a PDF")}}));
        chooseLanguage(1);
        QTRY_COMPARE(m_messages.size(), 1);
        QCoreApplication::processEvents();
        QVERIFY(!speaksSpanish());
        QVERIFY2(m_messages.first().startsWith(QStringLiteral("The book in Español cannot be opened")), qPrintable(m_messages.first()));
    }

    // Screen readers can name every control in both languages.
    void everyControlIsNamed()
    {
        ReaderRun run;
        QVERIFY(run.start(bothBooks()));
        HelpWindow help([] { return 3; }, mainWindow());
        QStringList unnamed = unnamedControls();
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
        chooseLanguage(1);
        QTRY_VERIFY(speaksSpanish());
        unnamed = unnamedControls();
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
    }

private:
    QStringList m_messages;
};

TONQUIL_TEST_MAIN(TestTranslation)
#include "tst_translation.moc"
