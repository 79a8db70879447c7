// The book database: one read-only connection to datadb.db and the books and links it holds.
#pragma once

#include <QIODevice>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QSqlQuery;

namespace tonquil {

// Link coordinates far outside the 703 x 998 page are held to this, so the
// arithmetic on them stays within 32 bits.
inline constexpr int maxLinkUnits = 65536;
// The url column's declared size; longer texts are cut to it.
inline constexpr int maxLinkUrlLength = 255;

struct LinkRow
{
    int x = 0, y = 0, xx = 0, yy = 0;
    int irpagina = 0; // NULL reads as 0
    QString url;      // NULL reads as empty
};

class BookDatabase : public QObject
{
    Q_OBJECT
public:
    explicit BookDatabase(QObject *parent = nullptr);
    ~BookDatabase() override;

    // Opens installFolder + "datadb.db" and checks its tables. On failure returns the
    // message for the user and leaves nothing open.
    std::optional<QString> openInFolder(const QString &installFolder);

    struct Book
    {
        int id = 0;
        // The PDF, read from the database file as the engine asks for it; open, never null.
        std::unique_ptr<QIODevice> libro;
    };

    // The row whose id is wanted, else the table's last row; nothing when the
    // table is empty or cannot be read (error says why; inUse, whether another
    // program holds the file, in which case error is inUseMessage()).
    std::optional<Book> findBook(int idlibro, QString *error, bool *inUse = nullptr);

    // The id of the book row last loaded, as the book cursor's current row.
    int currentBookId() const { return m_currentBookId; }
    void setCurrentBookId(int id) { m_currentBookId = id; }

    // The link rows of one page of one book, in the order the table gives them.
    QList<LinkRow> linksOf(int bookId, int page, QString *error = nullptr) const;

    QString fileName() const { return m_fileName; }

    // The statements that make an empty book database of the reader's schema.
    static QStringList schema();

    static const QString connectionName;
    static QString missingDatabaseMessage();
    // For a file another program holds locked: nothing is damaged, closing that program helps.
    static QString inUseMessage(const QString &file);

private:
    QString m_fileName;
    int m_currentBookId = 0;
};

} // namespace tonquil
