// The book's outline read on a worker thread, from the PDF's structure, as plain values.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QThread;

namespace tonquil {

// One entry of an outline, in reading order: below the nearest entry before it of a lower level.
struct OutlineItem
{
    int level = 0; // 0 for the top of the outline
    QString title;
    int page = -1; // 0-based; -1 for an entry that leads nowhere
    friend bool operator==(const OutlineItem &, const OutlineItem &) = default;
};

// The outline of the PDF in `book`, on whatever thread calls it; empty for a book without
// one or that cannot be read. It is read from the PDF's structure alone: no page is drawn,
// and the engine that draws the pages is not held while it runs.
QList<OutlineItem> readOutline(const QByteArray &book);

// Reads one book's outline at a time on a worker thread and says it on its own thread.
// A long outline takes a while, so the interface never waits for it.
class OutlineReader : public QObject
{
    Q_OBJECT
public:
    explicit OutlineReader(QObject *parent = nullptr);
    // Waits for a read under way: it cannot be stopped in the middle of an outline.
    ~OutlineReader() override;

    // Reads the outline of `book`. Only the newest book's outline is said: a read of an older
    // book still under way is let finish and its result dropped. A book read before is not
    // read again (each read leaves memory behind): its outline is said from what was kept.
    void read(QByteArray book);
    // The same with the book's bytes fetched by the worker, when the read starts. forget()
    // waits for a fetch under way: what it fetches from need live no longer than that.
    void read(std::function<QByteArray()> book);
    // Drops the result of any read asked for so far.
    void forget();
    // No worker runs and none waits to start: every result wanted has been said.
    bool isIdle() const;

Q_SIGNALS:
    void outlineRead(const QList<tonquil::OutlineItem> &outline);

private:
    void startWaitingBook();
    void startWorker();
    // outline is empty when the book was read before.
    void workerDone(quint64 generation, size_t book, const std::optional<QList<OutlineItem>> &outline);

    std::unique_ptr<QThread> m_worker;
    // The worker's way to the bytes of its book, until it has them.
    struct Fetch
    {
        QMutex lock;
        std::function<QByteArray()> fetch;
    };
    std::shared_ptr<Fetch> m_fetching;
    // Where the bytes of the book that waits for the worker under way come from; only the
    // newest one waits.
    std::function<QByteArray()> m_waitingBook;
    // The outlines read so far, by the hash of their book's bytes.
    QHash<size_t, QList<OutlineItem>> m_read;
    bool m_bookWaiting = false;
    // Counts the books asked for: a result of an older count is not wanted any more.
    quint64 m_generation = 0;
};

} // namespace tonquil
