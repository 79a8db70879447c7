/*
 * Searches a document for a word on one worker thread, page by page, and works out the rectangles
 * of hits when they are asked for. Requests go into m_job under m_lock and wake the worker, which
 * posts its results back as queued calls to this object's thread. The found pages and totals are
 * touched only outside the worker, so they need no lock. Each start() raises the generation, and
 * results carrying an older one are dropped on arrival.
 */
#include "pdf/textsearch.h"

#include "base/threadniceness.h"
#include "pdf/pdfdocument.h"

namespace tonquil {

TextSearch::TextSearch(PdfDocument *document, QObject *parent)
    : QObject(parent)
    , m_document(document)
{
    m_worker = std::thread([this] { work(); });
}

TextSearch::~TextSearch()
{
    {
        // The flag is set under the lock so the worker cannot miss it between testing its
        // condition and falling asleep. Joining then waits for any page still being read.
        std::lock_guard lock(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

void TextSearch::start(const QString &word, AccentMatching accents, int fromPage)
{
    m_word = word;
    m_pages.clear();
    m_searched = 0;
    m_total = 0;
    // A word that folds to nothing but spaces, or a document not loaded, counts as no pages, which
    // leaves the queue empty and the worker asleep.
    m_pageCount = foldText(word, accents).text.trimmed().isEmpty() || !m_document->isLoaded() ? 0
                                                                                              : m_document->pageCount();
    const quint64 generation = ++m_generation;
    {
        std::lock_guard lock(m_lock);
        // Replacing the whole job also drops rectangles and a hit still waiting for the previous
        // word.
        m_job = {generation, word, accents, pagesToSearch(fromPage), {}, std::nullopt};
    }
    m_wake.notify_all();
}

// Lists the pages not yet searched, nearest first and the later one before the earlier: with 5
// pages and a start at 2, the order is 2, 3, 1, 4, 0.
std::deque<int> TextSearch::pagesToSearch(int from) const
{
    std::deque<int> pages;
    from = std::clamp(from, 0, std::max(0, m_pageCount - 1));
    const auto add = [&](int page) {
        if (!m_pages.contains(page))
            pages.push_back(page);
    };
    for (int step = 0; from + step < m_pageCount || from - step >= 0; ++step) {
        if (from + step < m_pageCount)
            add(from + step);
        if (step > 0 && from - step >= 0)
            add(from - step);
    }
    return pages;
}

// Only the page queue is emptied, so requests for rectangles are still served, and a page already
// in the worker's hands still delivers its result.
void TextSearch::pause()
{
    std::lock_guard lock(m_lock);
    m_job.pages.clear();
}

void TextSearch::resume(int fromPage)
{
    if (!running())
        return;
    std::deque<int> pages = pagesToSearch(fromPage);
    {
        std::lock_guard lock(m_lock);
        // A page the worker holds now comes in after this: it is read once more at worst.
        m_job.pages = std::move(pages);
    }
    m_wake.notify_all();
}

// Starting with an empty word clears the results and makes those under way stale; the thread
// itself stays, waiting for the next word.
void TextSearch::stop()
{
    start(QString(), AccentMatching::Ignore, 0);
}

// No value means the page has not been searched yet, while 0 means it was searched without a hit.
std::optional<int> TextSearch::hitCountOn(int page) const
{
    const auto found = m_pages.constFind(page);
    if (found == m_pages.constEnd())
        return std::nullopt;
    return int(found->ranges.size());
}

// Returns null until the rectangles are known, asking for them on the first call; hitRectsRead
// tells when to call again. The pointer leads into m_pages, which start() clears, so it must not
// be kept across a new search.
const TextSearch::Hits *TextSearch::hitRectsOn(int page)
{
    const auto found = m_pages.find(page);
    if (found == m_pages.end())
        return nullptr;
    if (found->rects)
        return &*found->rects;
    if (found->ranges.isEmpty()) {
        found->rects = Hits();
        return &*found->rects;
    }
    // Asking once per page keeps repeated calls from queueing the same work while the answer is
    // pending.
    if (!found->rectsAsked) {
        found->rectsAsked = true;
        {
            std::lock_guard lock(m_lock);
            m_job.rects.emplace_back(page, found->ranges);
        }
        m_wake.notify_all();
    }
    return nullptr;
}

void TextSearch::placeHit(int page, int index)
{
    const auto found = m_pages.constFind(page);
    if (found == m_pages.constEnd() || index < 0 || index >= found->ranges.size())
        return;
    if (found->rects) {
        Q_EMIT hitPlaced(page, index, found->rects->value(index));
        return;
    }
    {
        std::lock_guard lock(m_lock);
        // There is room for one waiting hit: a newer request replaces one the worker has not yet
        // taken.
        m_job.hit = std::make_tuple(page, index, found->ranges[index]);
    }
    m_wake.notify_all();
}

void TextSearch::takePage(quint64 generation, int page, const QList<TextRange> &ranges)
{
    // After a pause and resume a page can be read twice; skipping the second result keeps the
    // totals right.
    if (generation != m_generation.load() || m_pages.contains(page))
        return;
    m_pages.insert(page, {ranges, std::nullopt, false});
    ++m_searched;
    m_total += int(ranges.size());
    Q_EMIT pageSearched(page);
}

void TextSearch::takeRects(quint64 generation, int page, const Hits &rects)
{
    const auto found = m_pages.find(page);
    if (generation != m_generation.load() || found == m_pages.end())
        return;
    found->rects = rects;
    Q_EMIT hitRectsRead(page);
}

void TextSearch::work()
{
    setCurrentThreadNiceness(10);
    for (;;) {
        int page = -1;
        quint64 generation = 0;
        QString word;
        AccentMatching accents = AccentMatching::Ignore;
        std::optional<QList<TextRange>> rectsOf;
        // The request is copied out under the lock and worked on after its release, so callers do
        // not wait while a page is read.
        std::optional<std::tuple<int, int, TextRange>> hit;
        {
            std::unique_lock lock(m_lock);
            m_wake.wait(lock, [this] {
                return m_stop || !m_job.pages.empty() || !m_job.rects.empty() || m_job.hit;
            });
            if (m_stop)
                return;
            generation = m_job.generation;
            // A single hit goes before rectangles, and both go before further pages, so requests
            // are answered while a long search is still running.
            if (m_job.hit) {
                hit = std::exchange(m_job.hit, std::nullopt);
            } else if (!m_job.rects.empty()) {
                page = m_job.rects.front().first;
                rectsOf = std::move(m_job.rects.front().second);
                m_job.rects.pop_front();
            } else {
                page = m_job.pages.front();
                m_job.pages.pop_front();
                word = m_job.word;
                accents = m_job.accents;
            }
        }
        if (hit) {
            const auto [hitPage, index, range] = *hit;
            const QList<QRectF> rects = m_document->textRangeRects(hitPage, {range}).value(0);
            QMetaObject::invokeMethod(
                    this,
                    [this, generation, hitPage = hitPage, index = index, rects] {
                        // The generation is tested on delivery, since a new search may have begun
                        // while the call was queued.
                        if (generation == m_generation.load())
                            Q_EMIT hitPlaced(hitPage, index, rects);
                    },
                    Qt::QueuedConnection);
            continue;
        }
        if (rectsOf) {
            const Hits rects = m_document->textRangeRects(page, *rectsOf);
            QMetaObject::invokeMethod(
                    this, [this, generation, page, rects] { takeRects(generation, page, rects); }, Qt::QueuedConnection);
            continue;
        }
        // Counted as the engine counts, so the stretches found are the ones it places.
        const QString text = m_document->searchText(page);
        // This only saves folding and searching a stale page; takePage() tests the generation
        // again, as it can still change before delivery.
        if (generation != m_generation.load())
            continue; // a newer word: this page's text is no use any more
        const QList<TextRange> found = findFolded(foldText(text, accents), word, accents);
        QMetaObject::invokeMethod(
                this, [this, generation, page, found] { takePage(generation, page, found); }, Qt::QueuedConnection);
    }
}

} // namespace tonquil
