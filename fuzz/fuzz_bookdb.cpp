// The book database file, which anyone may replace: opened and checked as at start,
// then the book looked up and the link rows of the first pages read.
#include "book/database.h"
#include "fuzzinput.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

using namespace tonquil;

namespace {

// The database's wait cursor needs a GUI application; one serves every input.
QString installFolder()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_bookdb";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    static QTemporaryDir dir;
    FUZZ_CHECK(dir.isValid());
    fuzz::silenceQtMessages();
    return dir.path() + u'/';
}

void checkRows(const QList<LinkRow> &rows)
{
    for (const LinkRow &row : rows) {
        for (const int units : {row.x, row.y, row.xx, row.yy})
            FUZZ_CHECK(units >= -maxLinkUnits && units <= maxLinkUnits);
        FUZZ_CHECK(row.url.size() <= maxLinkUrlLength);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString folder = installFolder();
    // Journals left by an earlier input would change how this one reads.
    QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        FUZZ_CHECK(dir.remove(name));
    QFile file(folder + QStringLiteral("datadb.db"));
    FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    file.close();

    BookDatabase database;
    if (database.openInFolder(folder))
        return 0;
    // The English book, then the Spanish one, as the language list selects them.
    for (const int wanted : {3, 1}) {
        QString error;
        const std::optional<BookDatabase::Book> book = database.findBook(wanted, &error);
        FUZZ_CHECK(book.has_value() || !error.isEmpty());
        const int bookId = book ? book->id : wanted;
        for (int page = 0; page < 4; ++page)
            checkRows(database.linksOf(bookId, page));
    }
    return 0;
}
