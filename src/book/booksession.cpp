/*
 * Turns a chosen language into a loaded document. The language gives a wanted id, the database
 * gives a row with its PDF device, and the document takes that device in two steps, beginLoad and
 * then finishLoad. prepareLanguage can run the first step ahead of time; chooseLanguage goes
 * through open, which picks up a load already begun for the same id and otherwise starts one.
 */
#include "book/booksession.h"

#include "book/booklanguage.h"
#include "pdf/pdfdocument.h"

namespace tonquil {

BookSession::BookSession(BookDatabase *database, PdfDocument *document, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_document(document)
{
}

BookSession::Choice BookSession::chooseLanguage(const QString &language, QString *error, bool *inUse)
{
    if (inUse)
        *inUse = false;
    const int id = bookIdForLanguage(language);
    if (m_document->isLoaded() && m_database->currentBookId() == id) {
        m_wantedBookId = id;
        return Choice::Unchanged;
    }
    if (!open(id, error, inUse))
        return Choice::Failed;
    m_wantedBookId = id;
    Q_EMIT opened();
    return Choice::Opened;
}

void BookSession::prepareLanguage(const QString &language)
{
    if (m_document->isLoaded() || m_document->loadBegun())
        return;
    const int id = bookIdForLanguage(language);
    std::optional<BookDatabase::Book> book = m_database->findBook(id, nullptr);
    if (!book)
        return; // choosing the language says why
    // Both ids are kept because findBook may fall back to the table's last row: open matches on
    // the wanted id but records the row.
    m_prepared = {id, book->id};
    m_document->beginLoad(std::move(book->libro));
}

bool BookSession::open(int id, QString *error, bool *inUse)
{
    int row = 0;
    if (m_prepared && m_prepared->wantedId == id && m_document->loadBegun()) {
        row = m_prepared->row;
    } else {
        std::optional<BookDatabase::Book> book = m_database->findBook(id, error, inUse);
        if (!book)
            return false;
        row = book->id;
        m_document->beginLoad(std::move(book->libro));
    }
    m_prepared.reset();
    // The document keeps the book's device and frees the book it showed before.
    if (!m_document->finishLoad()) {
        *error = tr("The book (row %1) cannot be shown: %2.").arg(row).arg(m_document->errorString());
        return false;
    }
    // Set only after the load succeeds, so linksOf keeps matching the book shown.
    m_database->setCurrentBookId(row);
    return true;
}

QList<LinkRow> BookSession::linksOf(int page) const
{
    return m_database->linksOf(m_database->currentBookId(), page);
}

} // namespace tonquil
