/*
 * Gives tests of a Qt reader application what they need to run it in their own process: a
 * throwaway environment, fixture books and PDFs, and ways to press and look at its windows. User
 * folders are redirected first, then ReaderRun::start() writes an install folder, its database and
 * optionally its configuration before it creates the reader. The window helpers search the live
 * widgets on each call and keep no pointers, so they follow a reader that is stopped and started
 * again. The PDF builders return bytes and touch no disk; those that write objects by hand depend
 * on objects being appended in the order of their numbers.
 */
#include "testsupport.h"

#include "settings/readingpositions.h"

#include "base/messagebox.h"
#include "book/database.h"
#include "app/startup.h"
#include "controls/imageswitch.h"
#include "flipbook/flipbookview.h"
#include "controls/pagebox.h"
#include "flipbook/spreadmodel.h"
#include "app/splashwindow.h"
#include "mainwindow/mainwindow.h"
#include "settings/settingswindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QWidget>
#include <sys/stat.h>
#include <unistd.h>

using namespace tonquil;

namespace testsupport {

// Searches the live top-level widgets and takes the first whose type matches, so with two windows
// of one type the order of Qt's list decides.
template<typename Window>
static Window *topLevel()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<Window *>(widget))
            return window;
    }
    return nullptr;
}

MainWindow *mainWindow()
{
    return topLevel<MainWindow>();
}

SettingsWindow *settingsWindow()
{
    return topLevel<SettingsWindow>();
}

SplashWindow *splashWindow()
{
    return topLevel<SplashWindow>();
}

tonquil::FlipBookView *flipBook()
{
    MainWindow *window = mainWindow();
    return window ? window->flipBook() : nullptr;
}

// QVERIFY returns from this function only: after a failure here the calling test function runs on,
// with the failure already recorded.
void press(const char *name)
{
    QWidget *button = control(name);
    QVERIFY2(button, name);
    // QAbstractButton::click() does nothing on a disabled button. Other widgets have their clicked
    // signal invoked by name, which fails the check when they have no such signal without
    // arguments.
    if (auto *plain = qobject_cast<QAbstractButton *>(button))
        plain->click();
    else
        QVERIFY(QMetaObject::invokeMethod(button, "clicked"));
}

QComboBox *languageBox()
{
    return control<QComboBox>("libro");
}

void chooseLanguage(int index)
{
    QComboBox *box = languageBox();
    QVERIFY(box);
    box->setCurrentIndex(index);
    // setCurrentIndex() alone never emits activated, which QComboBox keeps for choices made by the
    // user, so it is emitted by hand, even when the index was already current.
    Q_EMIT box->activated(index);
}

void switchSound(bool on)
{
    auto *sound = control<ImageSwitch>("swsonido");
    QVERIFY(sound);
    // A click toggles, so it is sent only when the state differs; the comparison after it catches
    // a click that had no effect.
    if (sound->stateOn() != on)
        QTest::mouseClick(sound, Qt::LeftButton);
    QCOMPARE(sound->stateOn(), on);
}

void isolateUserFolders()
{
    // Static, so the folder lasts as long as the environment variables that name it; it is removed
    // when the program ends.
    static QTemporaryDir home;
    const QString root = home.path();
    // On Unix, QSettings and QStandardPaths take their per-user folders from these variables, so
    // the stores opened later in makeInstallFolder() land here too.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root + "/cache"));
    QDir().mkpath(root + "/config");
    QDir().mkpath(root + "/data");
    // A session of its own, so a reader the user has open never answers a test.
    const QString runtime = root + "/runtime";
    QDir().mkpath(runtime);
    // The runtime folder must be open to its owner alone (mode 0700), or QStandardPaths complains
    // about its permissions.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
}

QByteArray makePdf(int pages, double widthPt, double heightPt)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer and painter live in an inner scope because the PDF is complete only once they
        // are destroyed: the painter goes first and ends the document, and only then is bytes
        // ready to return.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QSizeF(widthPt, heightPt), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // At 72 dots per inch one painter unit is one point, so the coordinates below are in
        // points.
        writer.setResolution(72);
        QPainter p(&writer);
        // The painter begins on the first page, so only later pages call newPage(). Page numbers
        // start at 0 in the text as well as in the block's height: page 0 has a block 10 points
        // high, page 5 one of 15.
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                writer.newPage();
            // A black block whose height tells the page apart in a rendered image.
            p.fillRect(QRectF(10, 10, 20, 10 + i), Qt::black);
            p.drawText(QPointF(40, 40), QStringLiteral("Page %1").arg(i));
        }
    }
    return bytes;
}

QByteArray pdfWithText(const QList<QStringList> &pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QSizeF(317, 450), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(72);
        QPainter p(&writer);
        for (qsizetype i = 0; i < pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            for (qsizetype line = 0; line < pages[i].size(); ++line)
                p.drawText(QPointF(30, 40 + 20 * line), pages[i][line]);
        }
    }
    return bytes;
}

QByteArray makeDeepPageTreePdf(int depth)
{
    QByteArray pdf = "%PDF-1.4\n";
    // The entry for object 0, which heads the free list, makes an index in this list equal to an
    // object number.
    QList<qsizetype> offsets{0};
    // An object's number follows from the order of the calls, while references to later objects
    // are computed ahead, so moving a call breaks the links.
    const auto add = [&](const QByteArray &body) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(offsets.size() - 1) + " 0 obj\n" + body + "\nendobj\n";
    };
    add("<< /Type /Catalog /Pages 2 0 R >>");
    // Each node holds just the next one. With depth 3, objects 2, 3 and 4 are tree nodes, 5 is the
    // page and 6 its content; the top node, object 2, has no /Parent.
    for (int level = 0; level < depth; ++level) {
        const int id = 2 + level;
        add("<< /Type /Pages /Kids [" + QByteArray::number(id + 1) + " 0 R] /Count 1"
            + (level ? " /Parent " + QByteArray::number(id - 1) + " 0 R" : QByteArray()) + " >>");
    }
    const int page = 2 + depth;
    const QByteArray content = "BT /F1 24 Tf 72 700 Td (Deep) Tj ET";
    add("<< /Type /Page /Parent " + QByteArray::number(page - 1) + " 0 R /MediaBox [0 0 612 792] /Contents "
        + QByteArray::number(page + 1) + " 0 R >>");
    add("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream");
    const qsizetype xref = pdf.size();
    // Every entry must be exactly 20 bytes: a ten-digit offset, a five-digit generation, a letter,
    // and a space with a newline as the line end. Readers compute an entry's place from that size.
    pdf += "xref\n0 " + QByteArray::number(offsets.size()) + "\n0000000000 65535 f \n";
    for (qsizetype i = 1; i < offsets.size(); ++i)
        pdf += QByteArray::number(offsets[i]).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(offsets.size()) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

bool waitFor(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds succeeds even with ms at
    // 0, and one that comes true during the last pause still counts. The wait can overrun ms by
    // about one pause.
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        QTest::qWait(50);
    }
    return true;
}

QStringList defaultSchema()
{
    return BookDatabase::schema();
}

bool makeBookDatabase(const QString &path, const QList<BookFixture> &books, const QList<LinkFixture> &links,
                      const QStringList &schema)
{
    // A database left at this path would keep its tables and make the schema's statements fail.
    QFile::remove(path);
    // A connection name of its own keeps this one apart from connections the reader opens in the
    // same process.
    const QString name = QUuid::createUuid().toString();
    bool ok = true;
    {
        // db and q must be gone before removeDatabase() below, which otherwise warns that the
        // connection is still in use; hence the inner scope.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        for (const QString &statement : schema)
            ok = ok && q.exec(statement);
        for (const BookFixture &b : books) {
            q.prepare(QStringLiteral("INSERT INTO datab (id, libro, language, tipo) VALUES (?, ?, ?, ?)"));
            q.addBindValue(b.id);
            q.addBindValue(b.libro);
            // Books 1 and 2 are stored as Spanish and those with higher ids as English, so the ids
            // a test picks decide the language.
            q.addBindValue(b.id > 2 ? QStringLiteral("English") : QStringLiteral("Español"));
            q.addBindValue(QStringLiteral("A"));
            ok = ok && q.exec();
        }
        for (const LinkFixture &l : links) {
            q.prepare(QStringLiteral("INSERT INTO links (page, x, y, xx, yy, irpagina, url, libroID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
            // Values are bound by position, so this order must match the column list above, where
            // libroID comes last.
            for (const QVariant &v : {QVariant(l.page), QVariant(l.x), QVariant(l.y), QVariant(l.xx), QVariant(l.yy),
                                      l.irpagina, l.url, QVariant(l.libroID)})
                q.addBindValue(v);
            ok = ok && q.exec();
        }
        if (!ok)
            qWarning("makeBookDatabase: %s", qPrintable(q.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool makeSharedFolder(const QString &path)
{
    // chmod() sets the mode exactly, whereas the mode of a newly made folder is cut down by the
    // process's umask.
    return QDir().mkpath(path) && ::chmod(QFile::encodeName(path).constData(), 01777) == 0;
}

bool plantLink(const QString &path, const QString &target)
{
    // lchown() changes the link itself; chown() would follow it and give away the target. When the
    // change of owner fails, the link stays in place.
    return QFile::link(target, path) && ::lchown(QFile::encodeName(path).constData(), otherUserId, otherUserId) == 0;
}

bool plantFile(const QString &path, const QByteArray &bytes)
{
    return writeBytes(path, bytes) && ::chmod(QFile::encodeName(path).constData(), 0666) == 0
           && ::chown(QFile::encodeName(path).constData(), otherUserId, otherUserId) == 0;
}

qint64 entryOwner(const QString &path)
{
    // The result is wider than the 32-bit user id, so -1 cannot be mistaken for an owner.
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? qint64(info.st_uid) : -1;
}

QString makeInstallFolder(const QString &folder)
{
    QDir().mkpath(folder);
    // The organisation and application are named outright, so the store does not depend on what
    // QCoreApplication was given. ReaderRun::start() opens the same store to clear the reading
    // positions.
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Norvane"),
                    QStringLiteral("NorvaneTonquil"));
    store.setValue(QStringLiteral("InstallPath"), folder);
    // The reader's online services stay on this machine: a closed local port answers at once.
    for (const char *key : {"ConnectivityUrl", "UpdateUrl", "ProductPageUrl", "DownloadBaseUrl", "VideoChannelUrl"})
        store.setValue(QString::fromLatin1(key), QStringLiteral("http://127.0.0.1:9/"));
    store.sync();
    // The path returned ends in a slash, because callers append file names to it directly.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

void prepareReaderTests(QStringList *messages)
{
    QApplication::setQuitOnLastWindowClosed(false);
    MainWindow::splashPauseMs = 0;
    // The handler keeps the pointer, not a copy of the list, so the list must outlive every
    // message shown while this handler is installed.
    tonquil::setMessageHandler([messages](const tonquil::MessageRequest &request) {
        if (messages)
            messages->append(request.text);
        return QMessageBox::Ok;
    });
}

bool ReaderRun::start(const QList<BookFixture> &books, const QList<LinkFixture> &links, const QByteArray &cfg)
{
    // The earlier reader and its folder go first. A start that fails below therefore leaves no
    // reader, though the new folder may remain until stop().
    stop();
    // Every run starts at the beginning of its books, whatever an earlier one read.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Norvane"), QStringLiteral("NorvaneTonquil"))
            .remove(tonquil::ReadingPositions::group);
    dir = std::make_unique<QTemporaryDir>();
    bookFolder = makeInstallFolder(dir->path());
    if (!makeBookDatabase(bookFolder + QStringLiteral("datadb.db"), books, links))
        return false;
    // A null cfg writes no file, while an empty one that is not null writes an empty file.
    if (!cfg.isNull() && !writeBytes(bookFolder + QStringLiteral("cfg.txt"), cfg))
        return false;
    reader = std::make_unique<tonquil::Reader>();
    return reader->start();
}

bool ReaderRun::restart()
{
    // The old reader is destroyed before the new one is built; assigning directly would have both
    // alive for a moment. Unlike start(), this keeps the reading positions.
    reader.reset();
    reader = std::make_unique<tonquil::Reader>();
    return reader->start();
}

void ReaderRun::stop()
{
    // The reader goes before the folder, so its files are still there while it shuts down.
    // Repeated calls do no harm, which the destructor relies on.
    reader.reset();
    dir.reset();
}

QString counterOverflow(PageBox *box, const QString &text)
{
    box->setCounterText(text);
    if (box->text() != text)
        return QStringLiteral("the box shows \"%1\"").arg(box->text());
    // A line edit keeps two pixels on each side of its contents for the cursor.
    const int room = box->contentsRect().width() - box->textMargins().left() - box->textMargins().right() - 4;
    // The font is read after the text was set, so a size the box chose for this text is the one
    // measured. With contents 60 px wide and text margins of 2 px, the room is 60 - 4 - 4 = 52 px.
    const qreal needed = QFontMetricsF(box->font()).horizontalAdvance(text);
    if (needed > room)
        return QStringLiteral("\"%1\" needs %2 px of %3").arg(text).arg(needed).arg(room);
    // QFontInfo reports the size really in use; QFont::pixelSize() would give -1 for a font set in
    // points.
    if (QFontInfo(box->font()).pixelSize() < 6)
        return QStringLiteral("\"%1\" shrank below 6 px").arg(text);
    return {};
}

QStringList widestCounters(int lastIndex)
{
    const int total = tonquil::lastShownPage(lastIndex);
    // The largest even number not above total - 2: 98 for a total of 100 or 101. A total of 1
    // gives -2, which is raised to 0.
    const int spread = std::max(0, (total - 2) & ~1);
    return {tonquil::flipCounterText(spread, lastIndex), tonquil::docCounterText(lastIndex, lastIndex),
            tonquil::docCounterText(total, lastIndex)};
}

QRect shownPixels(QWidget *widget, const std::function<bool(QRgb)> &match)
{
    // The fixed 32-bit format lets each scan line be read as QRgb values, whatever format the grab
    // came in.
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRect found;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Uniting with a null rectangle gives the other one, so found grows into one box
            // around all matches, including the gaps between them.
            if (match(line[x]))
                found |= QRect(x, y, 1, 1);
        }
    }
    if (found.isNull())
        return {};
    // The grab is in device pixels. At a ratio of 2, pixels 11 to 15 become 5.5 to 8 and are
    // rounded outwards to 5 to 8, so no matching pixel is cut off.
    const qreal dpr = image.devicePixelRatio();
    const QRectF logical(found.x() / dpr, found.y() / dpr, found.width() / dpr, found.height() / dpr);
    return logical.toAlignedRect().translated(widget->pos());
}

QString readFile(const QString &path)
{
    return QString::fromUtf8(readBytes(path));
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// QFile does not create missing folders, so the parent folder must exist.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

// Writes a title as big-endian UTF-16 after a byte order mark, in hexadecimal: "A" becomes
// <feff0041>. In this form brackets and backslashes need no escaping.
static QByteArray hexTitle(const QString &title)
{
    QByteArray utf16("\xfe\xff", 2);
    for (QChar c : title) {
        utf16.append(char(c.unicode() >> 8));
        utf16.append(char(c.unicode() & 0xff));
    }
    return '<' + utf16.toHex() + '>';
}

QByteArray pdfWithOutline(int pages, const QList<OutlineFixture> &entries)
{
    // Objects are the catalog, the page tree, the pages, the outline root, then the entries. With
    // 2 pages, the pages are 3 and 4, the root 5 and the first entry 6. The appends below must
    // keep this order, since assemblePdf() numbers by position.
    const int firstPage = 3;
    const int outlineRoot = firstPage + pages;
    const auto entryObject = [&](qsizetype i) { return outlineRoot + 1 + int(i); };
    const auto ref = [](int object) { return QByteArray::number(object) + " 0 R"; };

    // Each entry's parent (-1 for the root), and every node's children.
    QList<qsizetype> parents;
    QHash<qsizetype, QList<qsizetype>> children;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Climbs from the previous entry through its ancestors to the first of a lower level. For
        // levels 0, 1, 2, 1 the last entry passes entries 2 and 1 and stops at 0. A skipped level,
        // such as 2 straight after 0, simply hangs below the 0.
        qsizetype parent = i - 1;
        while (parent >= 0 && entries.at(parent).level >= entries.at(i).level)
            parent = parents.at(parent);
        parents.append(parent);
        children[parent].append(i);
    }
    // Counts all descendants, not just children, as /Count requires of an outline whose entries
    // are open. For levels 0, 1, 2, 1 the root has 4 and the first entry 3. The lambda receives
    // itself as an argument because it cannot name itself.
    const auto countBelow = [&](auto &&self, qsizetype node) -> int {
        int count = 0;
        for (qsizetype child : children.value(node))
            count += 1 + self(self, child);
        return count;
    };

    QList<QByteArray> objects;
    objects << "<< /Type /Catalog /Pages 2 0 R"
                       + (entries.isEmpty() ? QByteArray() : " /Outlines " + ref(outlineRoot))
                       + " >>";
    QByteArray kids;
    for (int p = 0; p < pages; ++p)
        kids += ref(firstPage + p) + ' ';
    objects << "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>";
    for (int p = 0; p < pages; ++p)
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] >>";
    const QList<qsizetype> top = children.value(-1);
    // Written even without entries, when the catalog does not refer to it.
    objects << (top.isEmpty() ? QByteArray("<< /Type /Outlines /Count 0 >>")
                              : "<< /Type /Outlines /First " + ref(entryObject(top.first())) + " /Last "
                                        + ref(entryObject(top.last())) + " /Count "
                                        + QByteArray::number(countBelow(countBelow, -1)) + " >>");
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const OutlineFixture &entry = entries.at(i);
        const QList<qsizetype> siblings = children.value(parents.at(i));
        const qsizetype place = siblings.indexOf(i);
        QByteArray object = "<< /Title " + hexTitle(entry.title) + " /Parent "
                + ref(parents.at(i) < 0 ? outlineRoot : entryObject(parents.at(i)));
        if (place > 0)
            object += " /Prev " + ref(entryObject(siblings.at(place - 1)));
        if (place + 1 < siblings.size())
            object += " /Next " + ref(entryObject(siblings.at(place + 1)));
        if (const QList<qsizetype> own = children.value(i); !own.isEmpty())
            object += " /First " + ref(entryObject(own.first())) + " /Last " + ref(entryObject(own.last()))
                    + " /Count " + QByteArray::number(countBelow(countBelow, i));
        // Pages count from 0, and 300 is the top edge of the page. For Nowhere the string is built
        // but not written, so the default page of -1 does no harm there.
        const QByteArray destination = "[" + ref(firstPage + entry.page) + " /XYZ 0 300 1]";
        if (entry.target == OutlineFixture::Dest)
            object += " /Dest " + destination;
        else if (entry.target == OutlineFixture::Action)
            object += " /A << /S /GoTo /D " + destination + " >>";
        objects << object + " >>";
    }

    return assemblePdf(objects);
}

QByteArray assemblePdf(const QList<QByteArray> &objects)
{
    QByteArray pdf("%PDF-1.4\n");
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Offsets are byte positions from the start of the file, so each is taken just before its
        // object is appended.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
            + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QByteArray assemblePackedPdf(const QList<QByteArray> &objects, const QByteArray &header,
                             const QByteArray &dictionary)
{
    Q_ASSERT(!objects.isEmpty());
    // With four objects, 1 is the catalog, 2 to 4 are packed, 5 is the object stream and 6 the
    // cross-reference stream.
    const int stream = int(objects.size()) + 1;
    const int xref = stream + 1;
    QByteArray places;
    QByteArray packed;
    for (qsizetype i = 1; i < objects.size(); ++i) {
        // Pairs of object number and offset, counted from the start of the packed bodies. If
        // objects 2 and 3 are 10 and 7 bytes long, this gives "2 0 3 11 ", the newline after each
        // body included.
        places += QByteArray::number(i + 1) + ' ' + QByteArray::number(packed.size()) + ' ';
        packed += objects.at(i) + '\n';
    }
    if (!header.isNull())
        places = header + ' ';
    const QByteArray data = places + packed;
    // /First is the length of the list, where the bodies begin. It is measured after header has
    // replaced the list, so it fits the replacement unless dictionary overrides it too.
    const QByteArray counts = dictionary.isNull() ? "/N " + QByteArray::number(objects.size() - 1) + " /First "
                                                            + QByteArray::number(places.size())
                                                  : dictionary;

    QByteArray pdf("%PDF-1.5\n");
    const qsizetype catalogAt = pdf.size();
    pdf += "1 0 obj\n" + objects.first() + "\nendobj\n";
    const qsizetype streamAt = pdf.size();
    pdf += QByteArray::number(stream) + " 0 obj\n<< /Type /ObjStm " + counts + " /Length "
            + QByteArray::number(data.size()) + " >>\nstream\n" + data + "\nendstream\nendobj\n";
    // The cross-reference stream: a type byte, four bytes of offset or stream, two of index.
    QByteArray entries;
    // Writes seven bytes, high byte first, to match /W [1 4 2] below. Object 3 at index 1 of
    // stream 5 becomes 02, 00 00 00 05, 00 01.
    auto entry = [&entries](int type, qint64 field, int index) {
        entries += char(type);
        for (int shift = 24; shift >= 0; shift -= 8)
            entries += char((field >> shift) & 0xff);
        entries += char((index >> 8) & 0xff);
        entries += char(index & 0xff);
    };
    const qsizetype xrefAt = pdf.size();
    // With no /Index in the dictionary, entries run from object 0 upwards without gaps, so these
    // calls must follow the object numbers. The last describes the cross-reference stream itself,
    // whose offset is therefore taken before it is written.
    entry(0, 0, 0xffff);
    entry(1, catalogAt, 0);
    for (int i = 1; i < int(objects.size()); ++i)
        entry(2, stream, i - 1);
    entry(1, streamAt, 0);
    entry(1, xrefAt, 0);
    pdf += QByteArray::number(xref) + " 0 obj\n<< /Type /XRef /Size " + QByteArray::number(xref + 1)
            + " /W [1 4 2] /Root 1 0 R /Length " + QByteArray::number(entries.size()) + " >>\nstream\n" + entries
            + "\nendstream\nendobj\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return pdf;
}


} // namespace testsupport
