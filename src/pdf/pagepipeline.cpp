/*
 * Draws pages of a document ahead of need on one worker thread and keeps the pictures in a cache
 * bounded by their size in bytes. A wanted list replaces the queue; the worker takes its first
 * request, composes page and spine shade, and posts the picture back to the object's thread, where
 * it is cached and announced. A page needed at once is drawn on the calling thread instead. The
 * lock guards what both threads share: queue, request being drawn, shades, stop flag and
 * generation. The cache and the set of failed requests are never touched by the worker, so they go
 * without it.
 */
#include "pdf/pagepipeline.h"

#include "base/threadniceness.h"

#include <QHash>
#include <QPainter>
#include <QThread>
#include <QTimer>

namespace tonquil {

namespace {
constexpr int rendererNiceness = 5;
}

// The pixel ratio is hashed in whole thousandths, so 1.25 counts as 1250.
size_t qHash(const PageRequest &request, size_t seed) noexcept
{
    return qHashMulti(seed, request.render.page, request.render.pixelWidth,
                      qRound(request.render.devicePixelRatio * 1000), int(request.spine), request.shade.width(),
                      request.shade.height());
}

PagePipeline::PagePipeline(PdfDocument *document, QObject *parent)
    : QObject(parent)
    , m_document(document)
{
    m_cache.setMaxCost(m_budget);
    m_worker = QThread::create([this] { work(); });
    m_worker->setObjectName(QStringLiteral("page renderer"));
    m_worker->start();
    // Direct, so that the worker has ended before the signal returns: it draws from the document
    // and must not outlive it.
    connect(document, &PdfDocument::aboutToBeDestroyed, this, &PagePipeline::stop, Qt::DirectConnection);
}

PagePipeline::~PagePipeline()
{
    stop();
}

void PagePipeline::stop()
{
    // The destructor comes here a second time when the document went first.
    if (!m_worker)
        return;
    {
        QMutexLocker lock(&m_lock);
        m_stopping = true;
        m_queue.clear();
    }
    m_wake.wakeAll();
    // A page being drawn is finished, not cut short, so this can take as long as one rendering.
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    m_document = nullptr;
}

void PagePipeline::setSpineShades(const QImage &leftPage, const QImage &rightPage)
{
    QMutexLocker lock(&m_lock);
    m_leftShade = leftPage;
    m_rightShade = rightPage;
}

void PagePipeline::setBudget(qint64 bytes)
{
    m_budget = std::max<qint64>(bytes, 1);
    m_cache.setMaxCost(m_budget);
}

// Three answers: a picture, a null image for a page that failed to draw, and nullopt for one not
// drawn yet.
std::optional<QImage> PagePipeline::ready(const PageRequest &request)
{
    if (const QImage *picture = m_cache.object(request))
        return *picture;
    if (m_failed.contains(request))
        return QImage();
    return std::nullopt;
}

QImage PagePipeline::renderNow(const PageRequest &request)
{
    if (const std::optional<QImage> picture = ready(request))
        return *picture;
    if (!m_document)
        return {};
    QImage leftShade, rightShade;
    {
        QMutexLocker lock(&m_lock);
        // Taken off the queue so that the worker does not draw it as well.
        m_queue.removeAll(request);
        leftShade = m_leftShade;
        rightShade = m_rightShade;
    }
    const QImage picture = compose(*m_document, request, leftShade, rightShade);
    keep(request, picture);
    return picture;
}

void PagePipeline::want(const QList<PageRequest> &requests)
{
    QList<PageRequest> queue;
    for (const PageRequest &request : requests) {
        if (!m_cache.contains(request) && !m_failed.contains(request) && !queue.contains(request))
            queue.append(request);
    }
    // What is wanted and ready becomes the most recently used: pictures no longer wanted
    // make room first.
    for (auto it = requests.crbegin(); it != requests.crend(); ++it)
        m_cache.object(*it);
    {
        QMutexLocker lock(&m_lock);
        if (m_rendering)
            queue.removeAll(*m_rendering); // on its way already
        // Requests still queued from an earlier call and not repeated in this one are dropped.
        m_queue = queue;
    }
    m_wake.wakeAll();
}

void PagePipeline::clear()
{
    {
        QMutexLocker lock(&m_lock);
        m_queue.clear();
        // A page being drawn cannot be called back: begun under generation 4, it finds 5 on
        // delivery and is discarded.
        ++m_generation;
    }
    m_cache.clear();
    m_failed.clear();
}

bool PagePipeline::idle() const
{
    QMutexLocker lock(&m_lock);
    return m_queue.isEmpty() && !m_rendering;
}

QImage PagePipeline::compose(const PdfDocument &document, const PageRequest &request, const QImage &leftShade,
                             const QImage &rightShade)
{
    QImage picture = document.render(request.render);
    if (picture.isNull() || request.spine == SpineSide::None || request.shade.isEmpty())
        return picture;
    // A left page's spine is at its right edge, and it takes the left page's shade.
    const bool right = request.spine == SpineSide::Right;
    const QImage &shade = right ? leftShade : rightShade;
    if (!shade.isNull()) {
        // With a page 1000 pixels wide and a shade of 40, the shade starts at 960.
        const int x = right ? request.render.pixelWidth - request.shade.width() : 0;
        QPainter p(&picture);
        p.drawImage(QRect(QPoint(x, 0), request.shade), shade);
    }
    return picture;
}

void PagePipeline::work()
{
    // Pictures drawn ahead must not take the processor from the frames on screen.
    setCurrentThreadNiceness(rendererNiceness);
    for (;;) {
        PageRequest request;
        quint64 generation;
        QImage leftShade, rightShade;
        {
            QMutexLocker lock(&m_lock);
            // Checked again after each wake, since an empty wanted list wakes the worker too.
            while (m_queue.isEmpty() && !m_stopping)
                m_wake.wait(&m_lock);
            if (m_stopping)
                return;
            request = m_queue.takeFirst();
            m_rendering = request;
            generation = m_generation;
            leftShade = m_leftShade;
            rightShade = m_rightShade;
        }
        // Drawn without the lock, so the interface can change the queue meanwhile.
        const QImage picture = compose(*m_document, request, leftShade, rightShade);
        {
            QMutexLocker lock(&m_lock);
            m_rendering.reset();
        }
        QMetaObject::invokeMethod(
                this, [this, request, picture, generation] { deliver(request, picture, generation); },
                Qt::QueuedConnection);
    }
}

void PagePipeline::deliver(const PageRequest &request, const QImage &picture, quint64 generation)
{
    {
        QMutexLocker lock(&m_lock);
        if (generation != m_generation)
            return; // a picture of the book before
    }
    // The pictures a new one pushes out are let go once the pass that shows it is over:
    // freeing a 4K picture takes a couple of milliseconds that a far jump's first frame
    // would wait for.
    m_cache.setMaxCost(m_budget + std::max<qint64>(0, picture.sizeInBytes()));
    keep(request, picture);
    // One trim serves all deliveries before it runs. With a budget of 100 MB, a 30 MB picture
    // raises the limit to 130 until then.
    if (!m_trimQueued) {
        m_trimQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_trimQueued = false;
            m_cache.setMaxCost(m_budget);
        });
    }
    Q_EMIT pageReady(request);
}

void PagePipeline::keep(const PageRequest &request, const QImage &picture)
{
    if (picture.isNull()) {
        // Remembered until the pipeline is cleared, or a page that cannot be drawn would be queued
        // again with every wanted list.
        m_failed.insert(request);
        return;
    }
    m_failed.remove(request);
    // A picture larger than the whole budget is not kept; its caller still has it.
    m_cache.insert(request, new QImage(picture), std::max<qint64>(1, picture.sizeInBytes()));
}

} // namespace tonquil
