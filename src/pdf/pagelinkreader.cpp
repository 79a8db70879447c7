#include "pdf/pagelinkreader.h"

#include "base/threadniceness.h"
#include "pdf/pdfdocument.h"

#include <memory>

namespace tonquil {

namespace {

// Only the pages shown and their neighbours matter: older asks give way.
constexpr size_t mostWanted = 16;

} // namespace

PageLinkReader::PageLinkReader(PdfDocument *document, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_generation(document->bookGeneration())
{
    connect(document, &PdfDocument::documentChanged, this, &PageLinkReader::documentChanged);
    m_worker = std::thread([this] { work(); });
}

PageLinkReader::~PageLinkReader()
{
    {
        std::lock_guard lock(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

void PageLinkReader::documentChanged()
{
    const quint64 generation = m_document->bookGeneration();
    {
        std::lock_guard lock(m_lock);
        if (generation == m_generation)
            return; // the engine restarted on the same book: its links stand
        m_generation = generation;
        m_wanted.clear();
    }
    m_read.clear();
    m_asked.clear();
    m_wake.notify_all();
}

const QList<PdfLink> *PageLinkReader::linksOf(int page)
{
    const auto read = m_read.constFind(page);
    if (read != m_read.constEnd())
        return &*read;
    if (page >= 0 && !m_asked.value(page)) {
        m_asked.insert(page, true);
        {
            std::lock_guard lock(m_lock);
            m_wanted.push_front(page);
            while (m_wanted.size() > mostWanted) {
                m_asked.remove(m_wanted.back());
                m_wanted.pop_back();
            }
        }
        m_wake.notify_all();
    }
    return nullptr;
}

void PageLinkReader::take(quint64 generation, int page, const QList<PdfLink> &links)
{
    if (generation != m_document->bookGeneration())
        return;
    m_read.insert(page, links);
    Q_EMIT pageRead(page);
}

void PageLinkReader::work()
{
    setCurrentThreadNiceness(10);
    // What the worker has parsed of one book; dropped when the book changes or no page waits.
    struct Parsed
    {
        quint64 generation = 0;
        std::unique_ptr<PdfPageLinks> links;
    };
    std::unique_ptr<Parsed> parsed;
    quint64 unreadable = 0; // a book qpdf could not open is not tried again for every page
    for (;;) {
        int page = -1;
        quint64 generation = 0;
        {
            std::unique_lock lock(m_lock);
            if (m_wanted.empty() && parsed) {
                // What qpdf parsed to resolve a page's links (whole object streams, for a long
                // manual's named destinations) goes as soon as no page waits: kept, it grew by
                // a hundred megabytes over forty pages.
                lock.unlock();
                parsed.reset();
                returnFreedMemory();
                lock.lock();
            }
            m_wake.wait(lock, [this] { return m_stop || !m_wanted.empty(); });
            if (m_stop)
                return;
            page = m_wanted.front();
            m_wanted.pop_front();
            generation = m_generation;
        }
        if (parsed && parsed->generation != generation)
            parsed.reset();
        QList<PdfLink> links;
        try {
            if (!parsed && generation != unreadable) {
                auto fresh = std::make_unique<Parsed>();
                fresh->generation = generation;
                fresh->links = std::make_unique<PdfPageLinks>(
                        m_document->bookSize(), [document = m_document, generation](qint64 offset, char *data, qint64 count) {
                            return document->readBook(generation, offset, data, count);
                        });
                parsed = std::move(fresh);
            }
            if (parsed)
                links = parsed->links->read(page);
        } catch (...) {
            // A book qpdf cannot read, or one that went while it was read: no links of its own.
            if (!parsed)
                unreadable = generation;
            parsed.reset();
        }
        QMetaObject::invokeMethod(
                this, [this, generation, page, links] { take(generation, page, links); }, Qt::QueuedConnection);
    }
}

} // namespace tonquil
