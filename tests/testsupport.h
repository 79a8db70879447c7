// Shared helpers of the test programs: isolated settings stores, temporary install folders.
#pragma once

#include "app/startup.h"
#include "mainwindow/mainwindow.h"

#include <QByteArray>
#include <QColor>
#include <QRect>
#include <functional>
#include <QTemporaryDir>
#include <memory>
#include <QString>
#include <QStringList>
#include <QVariant>

class QComboBox;
class QWidget;
namespace tonquil {
class FlipBookView;
class MainWindow;
class PageBox;
class SettingsWindow;
class SplashWindow;
}

namespace testsupport {

using namespace tonquil;

// The reader's windows in this process, found among the top-level windows as a
// user would find them; null when there is none.
MainWindow *mainWindow();
SettingsWindow *settingsWindow();
SplashWindow *splashWindow();

// The main window's flip book, as the window wires it.
tonquil::FlipBookView *flipBook();

// A control of the main window by its name ("next", "flip", "Edit1", "swsonido").
template<typename Control = QWidget>
Control *control(const char *name);

// Clicks a named button of the main window as the user would (its clicked signal,
// so a button of the bar not shown still answers, as its keyboard shortcut would).
void press(const char *name);

// Chooses a language in the header's list, as a user picks it.
void chooseLanguage(int index);
QComboBox *languageBox();

// Sets the bottom bar's sound switch by clicking it when it differs.
void switchSound(bool on);

QStringList defaultSchema();

// Waits, with the event loop running, until the condition holds or ms have passed.
bool waitFor(const std::function<bool()> &condition, int ms);

// Points the per-user settings and data folders at a fresh temporary folder, so
// no test reads or writes the real user's files. Call before QApplication.
void isolateUserFolders();

// A small valid PDF of the given page count (pages of 1268 : 1800 unless sized).
QByteArray makePdf(int pages, double widthPt = 317, double heightPt = 450);
// A PDF of 317 x 450 point pages with these lines of text on each, 20 points apart, as the
// engine reads them back (for search tests).
QByteArray pdfWithText(const QList<QStringList> &pages);
// A one-page PDF whose page tree nests depth levels deep: past about 1,500 the engine
// spends minutes opening it.
QByteArray makeDeepPageTreePdf(int depth);

// An entry of a book's outline, in reading order: below the nearest entry before it of a
// lower level; it leads to a page through a destination or a link action, or nowhere.
struct OutlineFixture
{
    int level; // 0 for the top of the outline
    QString title;
    int page = -1;
    enum Target { Dest, Action, Nowhere } target = Dest;
};
// A PDF of blank pages (200 x 300 points) written by hand, with this outline.
QByteArray pdfWithOutline(int pages, const QList<OutlineFixture> &entries);
// A PDF of these objects, numbered from 1, with its cross-reference table; object 1 is the catalog.
QByteArray assemblePdf(const QList<QByteArray> &objects);
// The same objects, the first (the catalog) on its own and the others in one object stream,
// found through a cross-reference stream, as most books written today keep them. `header`
// and `dictionary`, when given, stand in for the stream's list of objects and offsets and
// for its /N and /First, so that a test can damage them.
QByteArray assemblePackedPdf(const QList<QByteArray> &objects, const QByteArray &header = {},
                             const QByteArray &dictionary = {});

struct BookFixture
{
    int id;
    QByteArray libro;
};

struct LinkFixture
{
    int libroID, page, x, y, xx, yy;
    QVariant irpagina; // null for NULL
    QVariant url;
};

// Writes a book database with the reader's schema; the statements let a test
// drop a table or column to show a damaged file.
bool makeBookDatabase(const QString &path, const QList<BookFixture> &books,
                      const QList<LinkFixture> &links = {},
                      const QStringList &schema = defaultSchema());

// A temporary install folder that the per-user settings store names as InstallPath.
QString makeInstallFolder(const QString &folder);

// In-process reader tests: no splash pause, no quitting when a window closes,
// message boxes answered with OK (their texts kept in messages when given).
void prepareReaderTests(QStringList *messages = nullptr);

// A reader started in-process on a temporary install folder holding these books.
struct ReaderRun
{
    bool start(const QList<BookFixture> &books, const QList<LinkFixture> &links = {}, const QByteArray &cfg = {});
    // Stops the reader and starts it again on the same folder and settings store.
    bool restart();
    void stop();
    ~ReaderRun() { stop(); }

    std::unique_ptr<QTemporaryDir> dir;
    QString bookFolder;
    std::unique_ptr<tonquil::Reader> reader;
};

// Empty when a page box shows `text` whole (measured with the box's own font
// metrics against the room inside it); otherwise what does not fit.
QString counterOverflow(PageBox *box, const QString &text);

// The widest counters of a book whose last page index is lastIndex, both bars.
QStringList widestCounters(int lastIndex);

// Where a widget shows pixels that match, in its parent's logical coordinates;
// empty when none do.
QRect shownPixels(QWidget *widget, const std::function<bool(QRgb)> &match);

// The user other users' entries belong to in the tests (nobody); giving them to it needs root.
inline constexpr unsigned otherUserId = 65534;
// A folder every user may write in, where only an entry's owner may replace it (mode 1777),
// as an install folder shared by several users can be.
bool makeSharedFolder(const QString &path);
// Puts at path, owned by the other user, a link to target or a file holding bytes
// (writable by all); false when that cannot be done (not root).
bool plantLink(const QString &path, const QString &target);
bool plantFile(const QString &path, const QByteArray &bytes);
// The owner of the entry at path itself (a link's, not its target's); -1 when there is none.
qint64 entryOwner(const QString &path);

QString readFile(const QString &path);
QByteArray readBytes(const QString &path);
bool writeBytes(const QString &path, const QByteArray &bytes);

template<typename Control>
Control *control(const char *name)
{
    MainWindow *window = mainWindow();
    return window ? window->findChild<Control *>(QString::fromLatin1(name)) : nullptr;
}

} // namespace testsupport

// A test program's entry: isolated user folders, then a widgets application.
#define TONQUIL_TEST_MAIN(TestClass)                                   \
    int main(int argc, char **argv)                                    \
    {                                                                  \
        testsupport::isolateUserFolders();                             \
        QApplication app(argc, argv);                                  \
        QCoreApplication::setOrganizationName(QStringLiteral("Norvane")); \
        QCoreApplication::setApplicationName(QStringLiteral("NorvaneTonquil")); \
        TestClass test;                                                \
        return QTest::qExec(&test, argc, argv);                        \
    }
