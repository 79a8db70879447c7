// The book's PDF document: the one place that talks to the PDF engine.
#pragma once

#include "base/foldedtext.h"

#include <QByteArray>
#include <QImage>
#include <QHash>
#include <QIODevice>
#include <QMutex>
#include <QList>
#include <QObject>
#include <QPolygonF>
#include <QSizeF>
#include <atomic>
#include <memory>
#include <optional>

class QPdfDocument;
class QThread;

namespace tonquil {

// A render request as a value, ready to key a cache.
struct RenderRequest
{
    int page = 0;
    int pixelWidth = 0;          // target width in logical pixels
    qreal devicePixelRatio = 1.0;
    friend bool operator==(const RenderRequest &, const RenderRequest &) = default;
};

// Height of a page rendered at pixelWidth: width × page height / page width, rounded,
// and at least one pixel; 0 for a page without a size or a width of 0.
int renderedHeight(QSizeF pageSize, int pixelWidth);

// A page's picture: its size in device pixels, and the logical size it covers.
struct RenderedSize
{
    QSize device;
    QSize logical;
    friend bool operator==(const RenderedSize &, const RenderedSize &) = default;
};

// The picture a request gives: pixelWidth wide and renderedHeight high, times the ratio;
// a page whose picture would pass the render bound is scaled down, shape kept, to fit
// inside it. Both sizes are empty when nothing can be rendered.
RenderedSize renderedSize(QSizeF pageSize, int pixelWidth, qreal devicePixelRatio);

// Text picked on a page: the text, and where it stands on the page in points.
struct TextSelection
{
    QString text;
    QList<QPolygonF> bounds;
};

// The engine frees what it parsed in many small blocks, and dropped pictures leave holes
// in the heap, which the C library would keep for itself: give them back to the system, on
// a thread of their own, soon after the call.
void returnFreedMemory();

class PdfDocument : public QObject
{
    Q_OBJECT
public:
    explicit PdfDocument(QObject *parent = nullptr);
    ~PdfDocument() override;

    // Loads a PDF from a random-access device and keeps it: the engine reads pages from it
    // as they are needed, so only what the engine parses lies in memory. On success the
    // previous document and its device are freed; on failure the previous document stays
    // loaded and errorString() says why.
    // The engine opens the book on a worker thread, the event loop running meanwhile
    // (without user input): a book that is still opening after openTimeLimitMs is refused
    // as a damaged one.
    bool load(std::unique_ptr<QIODevice> device);
    // The same in two steps: the engine starts opening the book on its worker, and the
    // caller goes on with other work until it takes the result. Each begun load is
    // finished, or dropped by the next one.
    void beginLoad(std::unique_ptr<QIODevice> device);
    bool finishLoad();
    bool loadBegun() const { return m_pendingLoad != nullptr; }
    static int openTimeLimitMs;
    // Whether an engine was left opening a book past the time limit. It holds the engine
    // library's process-wide lock for as long as it runs, so no book can be used after it.
    static bool engineStuck();
    // Loads a PDF from memory, sharing the caller's bytes (copied only if the caller changes them).
    bool loadFromData(const QByteArray &data);
    // Starts a fresh engine on the same device and frees the old one with all it parsed.
    // Laying out document mode's column has the engine parse every page, which a long book
    // pays for in memory for as long as that engine lives. The current page is kept; if the
    // fresh engine cannot load, the old one stays and the result is false.
    bool restartEngine();
    // The same, with the fresh engine started on a worker: starting one takes a big book a
    // good tenth of a second, which the window does not wait for. The old engine serves
    // until the fresh one takes over; a new book meanwhile drops the fresh one.
    void restartEngineInBackground();
    // A fresh engine is being started on a worker.
    bool engineRestarting() const { return m_restartWorker != nullptr; }
    bool isLoaded() const;
    QString errorString() const { return m_error; }

    int pageCount() const;
    // A page's size is kept once asked for, so asking again never waits for a render
    // running on another thread.
    QSizeF pagePointSize(int page) const;
    // Reads every page's size on a worker, with an engine of its own that goes when it is
    // done: the engine that draws keeps nothing of what reading them all parses, which on
    // a long book is many megabytes. pageSizesRead() says when it is over.
    void readPageSizesInBackground();
    // The pages that worker reads with one engine before it loads the book afresh.
    static constexpr int sizesPerEngine = 500;
    bool pageSizesReading() const { return m_sizesWorker != nullptr; }
    // A page's size if it is known already; nothing otherwise. Never asks the engine.
    std::optional<QSizeF> knownPagePointSize(int page) const;

    // Renders a page at a logical width; the image is renderedSize(...).device, so never
    // beyond the render bound, carries the ratio and is painted on white. Null on failure.
    // Safe to call from a worker thread: loading another book waits for a render under way.
    QImage render(const RenderRequest &request) const;
    QImage render(int page, int pixelWidth) const { return render({page, pixelWidth, 1.0}); }

    // The text between two points of a page (in points from its top-left), in reading order,
    // and the whole text of a page. Empty for a page without text or out of range.
    TextSelection selectText(int page, QPointF from, QPointF to) const;
    TextSelection pageText(int page) const;
    // A page's text as the engine counts its characters (its lines end in CR LF), for
    // stretches handed back to textRangeRects.
    QString searchText(int page) const;
    // Where stretches of a page's text (counted as in searchText) stand on the page, in points:
    // the rectangles of each, one per line it runs over.
    QList<QList<QRectF>> textRangeRects(int page, const QList<TextRange> &ranges) const;

    // The viewer's current page; out-of-range values are clamped.
    int currentPageIndex() const { return m_currentPage; }
    void setCurrentPageIndex(int page);

    // For the document-mode view only.
    QPdfDocument *engine() const { return m_engine.get(); }
    // What the engine reads the book from; null before the first load.
    const QIODevice *device() const { return m_device.get(); }
    // A copy of the whole book, for readers that want an engine of their own; empty before
    // the first load.
    QByteArray bookBytes() const;
    // Which book the document reads: changes with every book loaded (not with a restart of
    // the engine on the same book). 0 before the first.
    quint64 bookGeneration() const { return m_bookGeneration.load(); }
    qint64 bookSize() const;
    // From any thread, for readers of the book's structure: reads `count` bytes at `offset`
    // of the book `generation` names; false once another book has taken its place, or when
    // the bytes cannot be read.
    bool readBook(quint64 generation, qint64 offset, char *data, qint64 count) const;

Q_SIGNALS:
    void documentChanged();
    void pageSizesRead();
    // The document is going: whoever renders from it on another thread stops now.
    void aboutToBeDestroyed();
    void selectedPageChanged(int page);

private:
    QSizeF enginePageSize(int page) const;
    struct Opening;
    // Checks a device and starts an engine opening it on a worker; a refused device
    // comes back with the reason and no worker.
    std::unique_ptr<Opening> startOpening(std::unique_ptr<QIODevice> device) const;
    // The engine, once opened within the time limit; null when it was not.
    std::unique_ptr<QPdfDocument> waitForEngine(Opening &opening);
    void dropPendingLoad();
    void replaceEngine(std::unique_ptr<QPdfDocument> engine, std::unique_ptr<QIODevice> device);
    // Ends a background restart under way, its engine dropped.
    void finishBackgroundRestart();
    void takeRestartedEngine();
    // Ends a background read of the page sizes, what it has read kept.
    void finishSizesRead();

    // Held by a render while it uses the engine, and by the swap to a new engine.
    mutable QMutex m_engineLock;
    mutable QMutex m_sizesLock;
    mutable QHash<int, QSizeF> m_pageSizes;
    std::unique_ptr<QPdfDocument> m_engine;
    std::unique_ptr<QIODevice> m_device; // QtPdf reads from it after load: it must outlive m_engine
    QString m_error;
    std::unique_ptr<Opening> m_pendingLoad;
    int m_currentPage = 0;
    QThread *m_restartWorker = nullptr;
    quint64 m_restarts = 0; // so a restart's late word is not taken for a newer one's
    std::unique_ptr<QPdfDocument> m_restarted; // the worker's result, read once it has ended
    QThread *m_sizesWorker = nullptr;
    std::atomic<bool> m_stopSizes{false};
    std::atomic<quint64> m_bookGeneration{0}; // changed under m_engineLock
    quint64 m_sizesBook = 0; // under m_sizesLock: changes with the book, so late sizes are dropped
};

} // namespace tonquil
