#include "outline/outlinereader.h"

#include "pdf/pdfdocument.h"

#include <QBuffer>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QThread>

#include <utility>

namespace tonquil {

namespace {

void appendInReadingOrder(const QAbstractItemModel &model, const QModelIndex &parent, int level,
                          QList<OutlineItem> *outline)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex entry = model.index(row, 0, parent);
        const QVariant page = entry.data(int(QPdfBookmarkModel::Role::Page));
        outline->append({level, entry.data(int(QPdfBookmarkModel::Role::Title)).toString(),
                         page.isValid() ? page.toInt() : -1});
        appendInReadingOrder(model, entry, level + 1, outline);
    }
}

} // namespace

QList<OutlineItem> readOutline(const QByteArray &book)
{
    QList<OutlineItem> outline;
    {
        QBuffer device;
        device.setData(book);
        if (!device.open(QIODevice::ReadOnly))
            return outline;
        QPdfDocument engine;
        // A buffer holds all its bytes, so the load ends before this returns.
        engine.load(&device);
        if (engine.status() != QPdfDocument::Status::Ready)
            return outline;
        QPdfBookmarkModel model;
        model.setDocument(&engine);
        appendInReadingOrder(model, QModelIndex(), 0, &outline);
        model.setDocument(nullptr);
    }
    // What the engine let go of with the document, at least.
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
    ++m_generation;
    if (const auto known = m_read.constFind(qHash(book)); known != m_read.cend()) {
        m_waitingBook.clear();
        m_bookWaiting = false;
        ++m_knownOnTheirWay;
        QMetaObject::invokeMethod(this, [this, generation = m_generation, outline = *known] {
            --m_knownOnTheirWay;
            if (generation == m_generation)
                Q_EMIT outlineRead(outline);
        }, Qt::QueuedConnection);
        return;
    }
    m_waitingBook = std::move(book);
    // The engine library serves one call at a time in the whole process, and an outline
    // holds it from its first entry to its last: the worker starts once the interface is
    // back in its event loop, so the pictures of the book just opened, drawn right after
    // the open, never wait for it.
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
    m_waitingBook.clear();
    m_bookWaiting = false;
}

bool OutlineReader::isIdle() const
{
    return !m_worker && !m_bookWaiting && m_knownOnTheirWay == 0;
}

void OutlineReader::startWorker()
{
    Q_ASSERT(!m_worker && m_bookWaiting);
    const quint64 generation = m_generation;
    m_bookWaiting = false;
    const size_t key = qHash(m_waitingBook);
    m_worker.reset(QThread::create([this, generation, key, book = std::exchange(m_waitingBook, {})] {
        QList<OutlineItem> outline = readOutline(book);
        // The destructor waits for this thread, so the reader is still there to be told.
        QMetaObject::invokeMethod(this, [this, generation, key, outline = std::move(outline)] {
            workerDone(generation, key, outline);
        }, Qt::QueuedConnection);
    }));
    m_worker->setObjectName(QStringLiteral("outline reader"));
    m_worker->start(QThread::LowPriority);
}

void OutlineReader::workerDone(quint64 generation, size_t book, const QList<OutlineItem> &outline)
{
    // Told as the worker's last step: it ends at once.
    m_worker->wait();
    m_worker.reset();
    m_read.insert(book, outline);
    if (m_bookWaiting)
        startWorker();
    if (generation == m_generation)
        Q_EMIT outlineRead(outline);
}

} // namespace tonquil
