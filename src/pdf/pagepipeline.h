// Page pictures rendered on a worker thread and kept in a cache bounded in bytes, so a
// spread that was asked for ahead of time is there when the reader turns to it.
#pragma once

#include "pdf/pdfdocument.h"

#include <QCache>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QWaitCondition>
#include <optional>

class QThread;

namespace tonquil {

// Where a page's spine shade lies: inner pages carry it on the side of the spine.
enum class SpineSide : quint8 { None, Left, Right };

// One picture of a page, as a value: what to render and how to finish it.
struct PageRequest
{
    RenderRequest render;
    SpineSide spine = SpineSide::None;
    QSize shade; // the spine shade's size in logical pixels; empty for none
    friend bool operator==(const PageRequest &, const PageRequest &) = default;
};
size_t qHash(const PageRequest &request, size_t seed = 0) noexcept;

class PagePipeline : public QObject
{
    Q_OBJECT
public:
    // Renders pages of the document, which outlives the pipeline.
    explicit PagePipeline(PdfDocument *document, QObject *parent = nullptr);
    ~PagePipeline() override;

    // The shades drawn along the spine: of a left page (at its right edge) and of a right page.
    void setSpineShades(const QImage &leftPage, const QImage &rightPage);
    // The cache's size in bytes; the least recently used pictures go first.
    void setBudget(qint64 bytes);
    qint64 budget() const { return m_budget; }
    qint64 cachedBytes() const { return m_cache.totalCost(); }

    // A picture that is ready: the picture, or a null image for a page that failed to
    // render; nothing when it is not ready yet.
    std::optional<QImage> ready(const PageRequest &request);
    // Whether the cache holds the picture, without counting as a use.
    bool holds(const PageRequest &request) const { return m_cache.contains(request); }
    // Renders on this thread at once (a picture the reader waits for anyway) and keeps it.
    QImage renderNow(const PageRequest &request);
    // The worker's queue becomes these, in this order, leaving out what is ready; what was
    // queued and is no longer wanted is dropped. What is ready of them is kept longest.
    void want(const QList<PageRequest> &requests);
    // A new book: drops every picture and every request; renders under way are not kept.
    void clear();
    // Nothing queued, nothing rendering.
    bool idle() const;

    // Renders and finishes one picture; the worker's step, shared by renderNow.
    static QImage compose(const PdfDocument &document, const PageRequest &request, const QImage &leftShade,
                          const QImage &rightShade);

Q_SIGNALS:
    // A picture asked for with want() is ready (or failed: ready() then gives a null image).
    void pageReady(const tonquil::PageRequest &request);

private:
    // Ends the worker; nothing is rendered after this.
    void stop();
    void work();
    void deliver(const PageRequest &request, const QImage &picture, quint64 generation);
    void keep(const PageRequest &request, const QImage &picture);

    PdfDocument *m_document;
    QCache<PageRequest, QImage> m_cache; // this thread only
    qint64 m_budget = 256 << 20;
    bool m_trimQueued = false;
    QSet<PageRequest> m_failed;          // this thread only

    // Shared with the worker.
    mutable QMutex m_lock;
    QWaitCondition m_wake;
    QList<PageRequest> m_queue;
    std::optional<PageRequest> m_rendering;
    quint64 m_generation = 0;
    bool m_stopping = false;
    QImage m_leftShade, m_rightShade;

    QThread *m_worker = nullptr;
};

} // namespace tonquil
