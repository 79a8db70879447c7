// A word looked for through the whole book on a worker thread of its own, page by page from
// the page being read outwards, matched as a reader expects (base/foldedtext.h): each page's
// hits come to the interface as they are found, which never waits for the engine. Where the
// hits stand on a page is asked of the engine only for the pages shown: it reads the page
// again for each hit.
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
#include <optional>
#include <thread>
#include <tuple>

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
    // Stops reading pages but keeps what was found; resume goes on with the pages not read yet,
    // those near `fromPage` first.
    void pause();
    void resume(int fromPage);
    QString word() const { return m_word; }
    bool running() const { return m_searched < m_pageCount; }
    int pagesSearched() const { return m_searched; }
    int hitCount() const { return m_total; }

    // The number of hits on a page; nothing for a page not searched yet.
    std::optional<int> hitCountOn(int page) const;
    // The hits of a page, each as its rectangles on the page in points, once the worker has
    // read them: null until then, and the page is asked for before any other.
    using Hits = QList<QList<QRectF>>;
    const Hits *hitRectsOn(int page);
    // Asks for one hit's rectangles before anything else: hitPlaced says them.
    void placeHit(int page, int index);

Q_SIGNALS:
    void pageSearched(int page);
    void hitRectsRead(int page);
    void hitPlaced(int page, int index, const QList<QRectF> &rects);

private:
    struct PageHits
    {
        QList<TextRange> ranges;
        std::optional<Hits> rects;
        bool rectsAsked = false;
    };
    void takePage(quint64 generation, int page, const QList<TextRange> &ranges);
    void takeRects(quint64 generation, int page, const Hits &rects);
    void work();

    PdfDocument *m_document;
    QString m_word;
    int m_pageCount = 0;
    int m_searched = 0;
    int m_total = 0;
    QHash<int, PageHits> m_pages;

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::atomic<quint64> m_generation{0};
    struct Job
    {
        quint64 generation = 0;
        QString word;
        AccentMatching accents = AccentMatching::Ignore;
        std::deque<int> pages;
        // Pages shown, whose hits' rectangles are wanted before more pages are searched,
        // with their hits; and before those, the hit gone to.
        std::deque<std::pair<int, QList<TextRange>>> rects;
        std::optional<std::tuple<int, int, TextRange>> hit;
    };
    // The pages not searched yet, nearest `from` first (after it, then before it, by turns).
    std::deque<int> pagesToSearch(int from) const;
    Job m_job;           // under m_lock
    bool m_stop = false; // under m_lock
    std::thread m_worker;
};

} // namespace tonquil
