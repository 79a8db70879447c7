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
        std::lock_guard lock(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

void TextSearch::start(const QString &word, AccentMatching accents, int fromPage)
{
    m_word = word;
    m_hits.clear();
    m_searched = 0;
    m_total = 0;
    m_pageCount = word.trimmed().isEmpty() || !m_document->isLoaded() ? 0 : m_document->pageCount();
    const quint64 generation = ++m_generation;
    {
        std::lock_guard lock(m_lock);
        m_job = {generation, word, accents, {}};
        const int from = std::clamp(fromPage, 0, std::max(0, m_pageCount - 1));
        for (int step = 0; m_job.pages.size() < size_t(m_pageCount); ++step) {
            if (from + step < m_pageCount)
                m_job.pages.push_back(from + step);
            if (step > 0 && from - step >= 0)
                m_job.pages.push_back(from - step);
        }
    }
    m_wake.notify_all();
}

void TextSearch::stop()
{
    start(QString(), m_job.accents, 0);
}

const TextSearch::Hits *TextSearch::hitsOn(int page) const
{
    const auto found = m_hits.constFind(page);
    return found == m_hits.constEnd() ? nullptr : &*found;
}

void TextSearch::take(quint64 generation, int page, const Hits &hits)
{
    if (generation != m_generation.load())
        return;
    m_hits.insert(page, hits);
    ++m_searched;
    m_total += int(hits.size());
    Q_EMIT pageSearched(page);
    if (m_searched == m_pageCount)
        Q_EMIT finished();
}

void TextSearch::work()
{
    setCurrentThreadNiceness(10);
    for (;;) {
        int page = -1;
        quint64 generation = 0;
        QString word;
        AccentMatching accents = AccentMatching::Ignore;
        {
            std::unique_lock lock(m_lock);
            m_wake.wait(lock, [this] { return m_stop || !m_job.pages.empty(); });
            if (m_stop)
                return;
            page = m_job.pages.front();
            m_job.pages.pop_front();
            generation = m_job.generation;
            word = m_job.word;
            accents = m_job.accents;
        }
        const TextSelection text = m_document->pageText(page);
        if (generation != m_generation.load())
            continue; // a newer word: this page's text is no use any more
        const QList<TextRange> found = findFolded(foldText(text.text, accents), word, accents);
        const Hits hits = found.isEmpty() ? Hits() : m_document->textRangeRects(page, found);
        QMetaObject::invokeMethod(
                this, [this, generation, page, hits] { take(generation, page, hits); }, Qt::QueuedConnection);
    }
}

} // namespace tonquil
