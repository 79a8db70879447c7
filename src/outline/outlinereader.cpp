#include "outline/outlinereader.h"

#include "base/threadniceness.h"
#include "pdf/pdfdocument.h"
#include "pdf/pdfdestinations.h"
#include "pdf/pdfpageindex.h"

#include <QMutexLocker>
#include <QSet>
#include <QThread>

#include <qpdf/QPDF.hh>

#include <set>
#include <utility>

namespace tonquil {

namespace {

// Deeper than any real outline; a damaged one that nests on and on stops here.
constexpr int deepestLevel = 64;
// Far more entries than any real outline holds (a 2,415-page manual has 1,426).
constexpr qsizetype mostEntries = 100000;

// Walks the outline's entries as the file holds them (each entry's first kid, and its next
// sibling), each entry once: a damaged or hostile outline whose entries lead back to each
// other, or share their kids, would otherwise be read again and again, each time deeper.
class OutlineWalk
{
public:
    OutlineWalk(QPDF &pdf, QList<OutlineItem> *outline)
        : m_outline(outline)
        , m_objects(pdf)
        , m_pages(pdf, m_objects)
        , m_destinations(pdf, m_pages, m_objects)
    {
    }

    void append(QPDFObjectHandle reference, int level)
    {
        if (level > deepestLevel)
            return;
        for (;;) {
            QPDFObjectHandle entry = m_objects.resolved(reference);
            if (!entry.isDictionary() || m_outline->size() >= mostEntries)
                return;
            if (reference.isIndirect() && !m_seen.insert(reference.getObjGen()).second)
                return;
            QPDFObjectHandle title = m_objects.resolved(entry.getKey("/Title"));
            // A destination in another file, or one that names no page of this book, leads nowhere.
            const int page = m_destinations.pageOfItem(entry);
            m_outline->append({level, title.isString() ? QString::fromStdString(title.getUTF8Value()) : QString(), page});
            append(entry.getKey("/First"), level + 1);
            reference = entry.getKey("/Next");
        }
    }

private:
    QList<OutlineItem> *m_outline;
    // The outline's entries, the page tree's nodes and the destinations are read one object
    // at a time, not with everything their object streams hold.
    ObjectStreamReader m_objects;
    PdfPageIndex m_pages;
    PdfDestinations m_destinations;
    std::set<QPDFObjGen> m_seen;
};

} // namespace

QList<OutlineItem> readOutline(const QByteArray &book)
{
    QList<OutlineItem> outline;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // The bytes are read where they lie, for as long as `pdf` lives.
        pdf.processMemoryFile("book", book.constData(), size_t(book.size()));
        QPDFObjectHandle outlines = pdf.getRoot().getKey("/Outlines");
        if (outlines.isDictionary())
            OutlineWalk(pdf, &outline).append(outlines.getKey("/First"), 0);
    } catch (...) {
        // A book whose structure cannot be read has no outline to show; its pages may still be.
        outline.clear();
    }
    // What the library let go of with the document.
    returnFreedMemory();
    return outline;
}

OutlineReader::OutlineReader(QObject *parent)
    : QObject(parent)
{
}

OutlineReader::~OutlineReader()
{
    if (m_worker)
        m_worker->wait();
}

void OutlineReader::read(QByteArray book)
{
    read([book] { return book; });
}

void OutlineReader::read(std::function<QByteArray()> book)
{
    ++m_generation;
    m_waitingBook = std::move(book);
    // Reading an outline takes a processor for a while: the worker starts once the interface
    // is back in its event loop, so the pictures of the book just opened come first.
    if (!std::exchange(m_bookWaiting, true))
        QMetaObject::invokeMethod(this, &OutlineReader::startWaitingBook, Qt::QueuedConnection);
}

void OutlineReader::startWaitingBook()
{
    if (m_bookWaiting && !m_worker)
        startWorker();
}

void OutlineReader::forget()
{
    ++m_generation;
    m_waitingBook = {};
    m_bookWaiting = false;
    if (m_fetching) {
        // Waits for a copy under way: what it copies from may go next.
        QMutexLocker lock(&m_fetching->lock);
        m_fetching->fetch = {};
    }
}

bool OutlineReader::isIdle() const
{
    return !m_worker && !m_bookWaiting;
}

void OutlineReader::startWorker()
{
    Q_ASSERT(!m_worker && m_bookWaiting);
    const quint64 generation = m_generation;
    m_bookWaiting = false;
    m_fetching = std::make_shared<Fetch>();
    m_fetching->fetch = std::exchange(m_waitingBook, {});
    m_worker.reset(QThread::create([this, generation, fetching = m_fetching, known = QSet<size_t>(m_read.keyBegin(), m_read.keyEnd())] {
        // A big book's bytes take a good part of a frame to copy: here, not on the interface.
        QByteArray book;
        {
            QMutexLocker lock(&fetching->lock);
            if (fetching->fetch)
                book = std::exchange(fetching->fetch, {})();
        }
        const size_t key = qHash(book);
        std::optional<QList<OutlineItem>> outline;
        if (!known.contains(key)) {
            // A big book's outline takes a second of a processor, which the start of the
            // reader and the turns it shows meanwhile need more.
            setCurrentThreadNiceness(19);
            outline = readOutline(book);
        }
        // The destructor waits for this thread, so the reader is still there to be told.
        QMetaObject::invokeMethod(this, [this, generation, key, outline = std::move(outline)] {
            workerDone(generation, key, outline);
        }, Qt::QueuedConnection);
    }));
    m_worker->setObjectName(QStringLiteral("outline reader"));
    m_worker->start();
}

void OutlineReader::workerDone(quint64 generation, size_t book, const std::optional<QList<OutlineItem>> &outline)
{
    // Told as the worker's last step: it ends at once.
    m_worker->wait();
    m_worker.reset();
    m_fetching.reset();
    // A book read before is said from what was kept.
    if (outline)
        m_read.insert(book, *outline);
    const QList<OutlineItem> result = m_read.value(book);
    if (m_bookWaiting)
        startWorker();
    if (generation == m_generation)
        Q_EMIT outlineRead(result);
}

} // namespace tonquil
