// Selecting a book by language and loading it into the document component.
#include "mainwindow/mainform.h"

#include "app/messagebox.h"
#include "book/database.h"
#include "flipbook/pdfdocument.h"
#include "flipbook/spreadmodel.h"
#include "mainwindow/navigationfilter.h"
#include "settings/configform.h"

#include <QComboBox>

bool TMainForm::loadBook(int id, QString *error)
{
    QString why;
    std::optional<Tdb::Book> book = m_database->findBook(id, &why);
    if (!book) {
        *error = why;
        return false;
    }
    // The document keeps the book's device and frees the book it showed before.
    if (!pdf1->load(std::move(book->libro))) {
        *error = QStringLiteral("The book (row %1) cannot be shown: %2.").arg(book->id).arg(pdf1->errorString());
        return false;
    }
    m_database->setCurrentBookId(book->id);
    m_lastPage = pdf1->pageCount() - 1;
    // The keys and the wheel turn pages once there are pages to turn.
    if (m_navigation && !m_closed)
        m_navigation->setEnabled(true);
    return true;
}

void TMainForm::changeBook()
{
    const int previousIndex = m_settings->languageIndex();
    m_settings->showLanguage(libro->currentIndex());
    m_wantedBookId = tonquil::bookIdForLanguage(libro->currentText());
    if (m_database->currentBookId() != m_wantedBookId) {
        QString error;
        const QString wanted = libro->currentText();
        if (!loadBook(m_wantedBookId, &error)) {
            // Keep reading the book that is loaded, and show its language again.
            libro->setCurrentIndex(previousIndex);
            m_settings->showLanguage(previousIndex);
            m_wantedBookId = tonquil::bookIdForLanguage(libro->currentText());
            tonquil::showMessage(isVisible() ? this : nullptr,
                                 QStringLiteral("The book in %1 cannot be opened, so the book stays as it was.\n\n%2")
                                         .arg(wanted, error),
                                 QMessageBox::Warning);
        } else {
            if (pdf1->currentPageIndex() == 0) {
                pdf1->setCurrentPageIndex(1);
                m_currentSpread = 1;
            }
            // The spread kept from the other book may lie beyond this one.
            m_currentSpread = tonquil::spreadInBook(m_currentSpread, m_lastPage);
            layoutPages();
            leftPage->repaint();
            rightPage->repaint();
        }
    }
    libro->clearFocus();
}
