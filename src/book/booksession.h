// The book being read: which row the language choice asks for, and loading that
// row from the book database into the document the views show.
#pragma once

#include "book/database.h"

#include <QObject>
#include <optional>

namespace tonquil {

class PdfDocument;

class BookSession : public QObject
{
    Q_OBJECT
public:
    // Neither the database nor the document is owned; both outlive the session.
    BookSession(BookDatabase *database, PdfDocument *document, QObject *parent = nullptr);

    enum class Choice { Unchanged, Opened, Failed };
    // Opens the book of a language as the language list names it, unless it is the one
    // open; on failure the open book stays, and so does the row wanted. inUse tells a
    // failure because another program holds the book database.
    Choice chooseLanguage(const QString &language, QString *error, bool *inUse = nullptr);

    // Starts opening the book of a language in the background, so that choosing it later
    // finds it opened or nearly so. Only before the first book is open; what goes wrong
    // is left for chooseLanguage to tell.
    void prepareLanguage(const QString &language);

    int wantedBookId() const { return m_wantedBookId; }
    // The link rows over a page of the open book.
    QList<LinkRow> linksOf(int page) const;

Q_SIGNALS:
    // The document holds a newly opened book.
    void opened();

private:
    bool open(int id, QString *error, bool *inUse);

    BookDatabase *m_database;
    PdfDocument *m_document;
    // The book row being opened ahead, and the id it was wanted for.
    struct Prepared
    {
        int wantedId;
        int row;
    };
    std::optional<Prepared> m_prepared;
    int m_wantedBookId = 3;
};

} // namespace tonquil
