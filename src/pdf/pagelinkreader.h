// The links the book itself carries on its pages, read on a worker thread of their own as the
// pages are shown, with qpdf's library, from the book's bytes where they lie.
#pragma once

#include "pdf/pdflinks.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace tonquil {

class PdfDocument;

class PageLinkReader : public QObject
{
    Q_OBJECT
public:
    // Reads the links of the document's book; the document outlives the reader.
    explicit PageLinkReader(PdfDocument *document, QObject *parent = nullptr);
    ~PageLinkReader() override;

    // The links of a page once read; null until then, and the page is asked for. The pages
    // asked for last are read first.
    const QList<PdfLink> *linksOf(int page);

Q_SIGNALS:
    // The links of a page of the book shown are read: linksOf has them.
    void pageRead(int page);

private:
    void documentChanged();
    void work();
    void take(quint64 generation, int page, const QList<PdfLink> &links);

    PdfDocument *m_document;
    QHash<int, QList<PdfLink>> m_read;
    QHash<int, bool> m_asked;

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<int> m_wanted; // under m_lock, the newest first
    quint64 m_generation = 0; // under m_lock: the book the pages are wanted of
    bool m_stop = false;      // under m_lock
    std::thread m_worker;
};

} // namespace tonquil
