// A word looked for through the whole book on a worker thread of its own, page by page from
// the page being read outwards, matched as a reader expects (base/foldedtext.h): the hits of
// each page come to the interface as they are found, which never waits for the engine.
#pragma once

#include "base/foldedtext.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace tonquil {

class PdfDocument;

class TextSearch : public QObject
{
    Q_OBJECT
public:
    // Searches the document's book; the document outlives the search.
    explicit TextSearch(PdfDocument *document, QObject *parent = nullptr);
    ~TextSearch() override;

    // Looks for `word` on every page, the pages near `fromPage` first (after it, then before
    // it, by turns). A new word, or an empty one, drops the search under way at once.
    void start(const QString &word, AccentMatching accents, int fromPage);
    void stop();
    QString word() const { return m_word; }
    bool running() const { return m_searched < m_pageCount && !m_word.trimmed().isEmpty(); }
    int pagesSearched() const { return m_searched; }

    // The hits of a page, each as its rectangles on the page in points; null for a page not
    // searched yet.
    using Hits = QList<QList<QRectF>>;
    const Hits *hitsOn(int page) const;
    int hitCount() const { return m_total; }

Q_SIGNALS:
    void pageSearched(int page);
    // Every page is searched.
    void finished();

private:
    void take(quint64 generation, int page, const Hits &hits);
    void work();

    PdfDocument *m_document;
    QString m_word;
    int m_pageCount = 0;
    int m_searched = 0;
    int m_total = 0;
    QHash<int, Hits> m_hits;

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::atomic<quint64> m_generation{0};
    struct Job
    {
        quint64 generation = 0;
        QString word;
        AccentMatching accents = AccentMatching::Ignore;
        std::deque<int> pages;
    };
    Job m_job;           // under m_lock
    bool m_stop = false; // under m_lock
    std::thread m_worker;
};

} // namespace tonquil
