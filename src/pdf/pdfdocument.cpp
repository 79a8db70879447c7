#include "pdf/pdfdocument.h"

#include "base/numbers.h"
#include "pdf/renderbound.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <functional>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tonquil {

namespace {

// A book the engine takes longer than this to open is not opened again to read its sizes.
constexpr qint64 slowOpenMs = 250;

} // namespace

int renderedHeight(QSizeF pageSize, int pixelWidth)
{
    // A page of infinite size has no shape to keep.
    if (!(pageSize.width() > 0 && pageSize.height() > 0) || !std::isfinite(pageSize.width())
        || !std::isfinite(pageSize.height()) || pixelWidth <= 0)
        return 0;
    // A very wide page is still a strip a pixel high; the ceiling keeps the product of a
    // very tall page's height and a ratio clear of int's range.
    const double height = pixelWidth * pageSize.height() / pageSize.width();
    return roundHalfEven(std::clamp(height, 1.0, double(1 << 28)));
}

RenderedSize renderedSize(QSizeF pageSize, int pixelWidth, qreal devicePixelRatio)
{
    const int height = renderedHeight(pageSize, pixelWidth);
    if (height <= 0)
        return {};
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const double wide = pixelWidth * dpr;
    if (std::max(wide, height * dpr) < 2.0 * maxRenderSide) {
        const QSize device(roundHalfEven(wide), roundHalfEven(height * dpr));
        if (fitsRenderBound(device))
            return {device, QSize(pixelWidth, height)};
    }
    // From the page's own shape: the rounded height of a very wide page has lost it.
    const QSize fitted = fitToRenderBound(QSizeF(wide, wide * pageSize.height() / pageSize.width()));
    const auto logical = [dpr](int device) { return std::max(1, roundHalfEven(device / dpr)); };
    return {fitted, QSize(logical(fitted.width()), logical(fitted.height()))};
}

PdfDocument::PdfDocument(QObject *parent)
    : QObject(parent)
{
}

PdfDocument::~PdfDocument()
{
    Q_EMIT aboutToBeDestroyed();
    dropPendingLoad();
    finishBackgroundRestart();
    finishSizesRead();
    m_engine.reset(); // before the device it reads from
}

static QString describe(QPdfDocument::Error error)
{
    switch (error) {
    case QPdfDocument::Error::None: return {};
    case QPdfDocument::Error::FileNotFound: return QCoreApplication::translate("Reader", "the document was not found");
    case QPdfDocument::Error::InvalidFileFormat: return QCoreApplication::translate("Reader", "the data is not a PDF document");
    case QPdfDocument::Error::IncorrectPassword: return QCoreApplication::translate("Reader", "the document is protected by a password");
    case QPdfDocument::Error::UnsupportedSecurityScheme: return QCoreApplication::translate("Reader", "the document's protection is not supported");
    case QPdfDocument::Error::DataNotYetAvailable:
    case QPdfDocument::Error::Unknown: break;
    }
    return QCoreApplication::translate("Reader", "the PDF document could not be read");
}

// Loads a PDF from a device already checked to be open, random access and not empty.
static std::unique_ptr<QPdfDocument> loadEngine(QIODevice *device)
{
    auto engine = std::make_unique<QPdfDocument>();
    // A random-access device holds all its bytes, so the load ends before this returns;
    // a document still loading is one the callers refuse, never one waited for here.
    engine->load(device);
    return engine;
}

void returnFreedMemory()
{
#if defined(__GLIBC__)
    // Trimming walks the whole heap, a tenth of a second on a big book: it runs beside the
    // interface, and requests that come while one runs are served by it.
    static std::atomic<bool> s_trimWanted{false};
    if (s_trimWanted.exchange(true))
        return;
    QThreadPool::globalInstance()->start([] {
        s_trimWanted = false;
        malloc_trim(0);
    });
#endif
}

int PdfDocument::openTimeLimitMs = 8000;

static std::atomic<bool> s_engineStuck{false};

bool PdfDocument::engineStuck()
{
    return s_engineStuck;
}

// A book's engine being opened on a worker thread.
struct PdfDocument::Opening
{
    struct Result
    {
        std::unique_ptr<QPdfDocument> engine;
        std::atomic<bool> opened{false};
    };
    std::unique_ptr<QIODevice> device;
    // Why the device was refused before any engine saw it, said in the interface's
    // language of when the load finishes: a load begun at the start precedes the translator.
    std::function<QString()> refusal;
    std::shared_ptr<Result> result;
    QThread *worker = nullptr;
};

std::unique_ptr<PdfDocument::Opening> PdfDocument::startOpening(std::unique_ptr<QIODevice> device) const
{
    auto opening = std::make_unique<Opening>();
    const auto refuse = [&opening](std::function<QString()> why) {
        opening->refusal = std::move(why);
        return std::move(opening);
    };
    if (!device || (!device->isOpen() && !device->open(QIODevice::ReadOnly)))
        return refuse([] { return QCoreApplication::translate("Reader", "the document could not be read"); });
    if (device->isSequential())
        return refuse([] { return QCoreApplication::translate("Reader", "the document cannot be read out of order"); });
    if (device->size() <= 0)
        return refuse([] { return QCoreApplication::translate("Reader", "the document is empty"); });
    if (s_engineStuck)
        return refuse([] { return describe(QPdfDocument::Error::Unknown); });
    opening->device = std::move(device);
    opening->result = std::make_shared<Opening::Result>();
    // A damaged book can keep the engine busy for minutes (a page tree nested thousands
    // deep): it opens on a worker, and the window answers meanwhile.
    opening->worker = QThread::create([result = opening->result, book = opening->device.get(), home = thread()] {
        result->engine = loadEngine(book);
        result->engine->moveToThread(home);
        result->opened = true;
    });
    opening->worker->start();
    return opening;
}

std::unique_ptr<QPdfDocument> PdfDocument::waitForEngine(Opening &opening)
{
    QThread *worker = std::exchange(opening.worker, nullptr);
    if (!worker)
        return nullptr;
    // A sound book opens in milliseconds: it is waited for as before, with nothing else
    // running meanwhile. Only a slow one lets the event loop run.
    const int quietMs = std::min(openTimeLimitMs, 500);
    if (!worker->wait(QDeadlineTimer(quietMs))) {
        QEventLoop wait;
        connect(worker, &QThread::finished, &wait, &QEventLoop::quit);
        QTimer::singleShot(openTimeLimitMs - quietMs, &wait, &QEventLoop::quit);
        if (!opening.result->opened)
            wait.exec(QEventLoop::ExcludeUserInputEvents); // a stop asked for meanwhile ends it too
    }
    if (opening.result->opened) {
        worker->wait(); // its last steps after the engine's
        delete worker;
        return std::move(opening.result->engine);
    }
    // An engine busy in the library can be neither stopped nor freed: it keeps its thread
    // and the book it reads for as long as the process lives, past its exit too.
    s_engineStuck = true;
    struct Left
    {
        QThread *worker;
        QIODevice *book;
    };
    static auto *left = new QList<Left>;
    left->append({worker, opening.device.release()});
    return nullptr;
}

bool PdfDocument::loadFromData(const QByteArray &data)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(data);
    return load(std::move(buffer));
}

bool PdfDocument::load(std::unique_ptr<QIODevice> device)
{
    beginLoad(std::move(device));
    return finishLoad();
}

void PdfDocument::beginLoad(std::unique_ptr<QIODevice> device)
{
    // A fresh engine on the old book, or its sizes, are of no use now; nor is a book
    // begun before.
    finishBackgroundRestart();
    finishSizesRead();
    dropPendingLoad();
    m_pendingLoad = startOpening(std::move(device));
}

bool PdfDocument::finishLoad()
{
    std::unique_ptr<Opening> opening = std::move(m_pendingLoad);
    if (!opening) {
        m_error = QCoreApplication::translate("Reader", "the document could not be read");
        return false;
    }
    if (opening->refusal) {
        m_error = opening->refusal();
        return false;
    }
    std::unique_ptr<QPdfDocument> engine = waitForEngine(*opening);
    if (!engine) {
        m_error = describe(QPdfDocument::Error::Unknown); // as a damaged book
        return false;
    }
    if (engine->status() != QPdfDocument::Status::Ready || engine->pageCount() <= 0) {
        m_error = engine->pageCount() == 0 && engine->error() == QPdfDocument::Error::None
                ? QCoreApplication::translate("Reader", "the document has no pages")
                : describe(engine->error());
        engine.reset();
        return false;
    }
    m_currentPage = 0;
    replaceEngine(std::move(engine), std::move(opening->device));
    return true;
}

void PdfDocument::dropPendingLoad()
{
    if (!m_pendingLoad)
        return;
    // Its engine goes, before the device it reads from.
    std::unique_ptr<Opening> opening = std::move(m_pendingLoad);
    waitForEngine(*opening).reset();
}

void PdfDocument::replaceEngine(std::unique_ptr<QPdfDocument> engine, std::unique_ptr<QIODevice> device)
{
    std::unique_ptr<QPdfDocument> oldEngine;
    std::unique_ptr<QIODevice> oldDevice;
    const bool sameBook = !device;
    {
        QMutexLocker engineLock(&m_engineLock);
        oldEngine = std::exchange(m_engine, std::move(engine));
        if (device)
            oldDevice = std::exchange(m_device, std::move(device));
        // A fresh engine on the same book has the same pages: their sizes stay known.
        if (!sameBook) {
            ++m_bookGeneration;
            QMutexLocker sizesLock(&m_sizesLock);
            m_pageSizes.clear();
            ++m_sizesBook;
        }
    }
    m_error.clear();
    // The views let go of the old engine when told of the new one; only then does it go,
    // before the device it reads from.
    Q_EMIT documentChanged();
    if (oldEngine) {
        oldEngine.reset();
        oldDevice.reset();
        returnFreedMemory();
    }
}

bool PdfDocument::restartEngine()
{
    finishBackgroundRestart();
    if (!m_engine)
        return false;
    std::unique_ptr<QPdfDocument> engine;
    {
        // The device's position is shared with a render under way.
        QMutexLocker engineLock(&m_engineLock);
        engine = loadEngine(m_device.get());
    }
    if (engine->status() != QPdfDocument::Status::Ready || engine->pageCount() != m_engine->pageCount())
        return false;
    replaceEngine(std::move(engine), nullptr);
    return true;
}

void PdfDocument::restartEngineInBackground()
{
    if (!m_engine || m_restartWorker || s_engineStuck)
        return;
    const quint64 restart = ++m_restarts;
    m_restartWorker = QThread::create([this, home = thread()] {
        std::unique_ptr<QPdfDocument> engine;
        {
            // The device's position is shared with a render under way.
            QMutexLocker engineLock(&m_engineLock);
            engine = loadEngine(m_device.get());
        }
        engine->moveToThread(home);
        m_restarted = std::move(engine);
    });
    m_restartWorker->setObjectName(QStringLiteral("engine restart"));
    connect(m_restartWorker, &QThread::finished, this, [this, restart] {
        if (restart == m_restarts)
            takeRestartedEngine();
    });
    m_restartWorker->start(QThread::LowPriority);
}

void PdfDocument::takeRestartedEngine()
{
    if (!m_restartWorker)
        return;
    m_restartWorker->wait();
    delete m_restartWorker;
    m_restartWorker = nullptr;
    std::unique_ptr<QPdfDocument> engine = std::move(m_restarted);
    if (!engine || !m_engine || engine->status() != QPdfDocument::Status::Ready
        || engine->pageCount() != m_engine->pageCount())
        return;
    replaceEngine(std::move(engine), nullptr);
}

void PdfDocument::finishBackgroundRestart()
{
    if (!m_restartWorker)
        return;
    ++m_restarts; // its word, still on its way, is not waited for
    m_restartWorker->wait();
    delete m_restartWorker;
    m_restartWorker = nullptr;
    m_restarted.reset();
}

bool PdfDocument::isLoaded() const
{
    return m_engine != nullptr;
}

int PdfDocument::pageCount() const
{
    return m_engine ? m_engine->pageCount() : 0;
}

QSizeF PdfDocument::pagePointSize(int page) const
{
    {
        QMutexLocker sizesLock(&m_sizesLock);
        if (const auto known = m_pageSizes.constFind(page); known != m_pageSizes.cend())
            return *known;
    }
    // Only this thread replaces the engine, so it may read it without the engine lock.
    return enginePageSize(page);
}

std::optional<QSizeF> PdfDocument::knownPagePointSize(int page) const
{
    QMutexLocker sizesLock(&m_sizesLock);
    if (const auto known = m_pageSizes.constFind(page); known != m_pageSizes.cend())
        return *known;
    return std::nullopt;
}

void PdfDocument::readPageSizesInBackground()
{
    if (!m_engine || m_sizesWorker || s_engineStuck)
        return;
    const int pages = m_engine->pageCount();
    quint64 book;
    {
        QMutexLocker sizesLock(&m_sizesLock);
        if (m_pageSizes.size() >= pages)
            return;
        book = m_sizesBook;
    }
    m_stopSizes = false;
    m_sizesWorker = QThread::create([this, book] {
        {
            // A copy of the book, read under the engine lock, so the old engine reads on meanwhile.
            QBuffer device;
            device.setData(bookBytes());
            if (!device.open(QIODevice::ReadOnly))
                return;
            std::unique_ptr<QPdfDocument> engine;
            int count = 0;
            bool slowToOpen = false;
            for (int page = 0; !m_stopSizes; ++page) {
                if (!engine || (page % sizesPerEngine == 0 && !slowToOpen)) {
                    // The engine keeps what it parsed to size each page: on a long manual
                    // that came to tens of megabytes over the first document view's
                    // opening. A fresh engine every few hundred pages holds less at a time,
                    // unless the book takes the engine long to open (a damaged one, say).
                    QElapsedTimer opening;
                    opening.start();
                    engine.reset();
                    engine = std::make_unique<QPdfDocument>();
                    engine->load(&device);
                    slowToOpen = opening.elapsed() > slowOpenMs;
                    count = engine->status() == QPdfDocument::Status::Ready ? engine->pageCount() : 0;
                }
                if (page >= count)
                    break;
                const QSizeF size = engine->pagePointSize(page);
                QMutexLocker sizesLock(&m_sizesLock);
                if (book != m_sizesBook)
                    break;
                if (!m_pageSizes.contains(page))
                    m_pageSizes.insert(page, size);
            }
        }
        returnFreedMemory();
    });
    m_sizesWorker->setObjectName(QStringLiteral("page sizes"));
    connect(m_sizesWorker, &QThread::finished, this, [this, worker = m_sizesWorker] {
        if (worker != m_sizesWorker)
            return;
        finishSizesRead();
        Q_EMIT pageSizesRead();
    });
    m_sizesWorker->start(QThread::LowPriority);
}

void PdfDocument::finishSizesRead()
{
    if (!m_sizesWorker)
        return;
    m_stopSizes = true;
    m_sizesWorker->wait();
    delete m_sizesWorker;
    m_sizesWorker = nullptr;
}

QSizeF PdfDocument::enginePageSize(int page) const
{
    if (!m_engine || page < 0 || page >= m_engine->pageCount())
        return {};
    const QSizeF size = m_engine->pagePointSize(page);
    QMutexLocker sizesLock(&m_sizesLock);
    m_pageSizes.insert(page, size);
    return size;
}

QImage PdfDocument::render(const RenderRequest &request) const
{
    QMutexLocker engineLock(&m_engineLock);
    if (!m_engine || request.page < 0 || request.page >= m_engine->pageCount() || request.pixelWidth <= 0)
        return {};
    const qreal dpr = request.devicePixelRatio > 0 ? request.devicePixelRatio : 1.0;
    const QSize device = renderedSize(enginePageSize(request.page), request.pixelWidth, dpr).device;
    if (device.isEmpty())
        return {};
    QImage page = m_engine->render(request.page, device);
    if (page.isNull())
        return {};
    if (page.size() != device || page.format() != QImage::Format_ARGB32) {
        QImage out(device, QImage::Format_RGB32);
        out.fill(Qt::white);
        {
            QPainter p(&out);
            p.drawImage(0, 0, page);
        }
        out.setDevicePixelRatio(dpr);
        return out;
    }
    // The engine leaves the paper transparent: lay the page on white where it stands,
    // which costs less than painting it onto a second picture (and than the painter's
    // own blend on this format).
    for (int y = 0; y < page.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(page.scanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            const quint32 c = line[x];
            const quint32 alpha = c >> 24;
            if (alpha == 0) {
                line[x] = 0xffffffffu;
            } else if (alpha != 255) {
                const quint32 white = 255 * (255 - alpha) + 127;
                const auto channel = [&](int shift) { return ((c >> shift & 0xff) * alpha + white) / 255 << shift; };
                line[x] = 0xff000000u | channel(16) | channel(8) | channel(0);
            }
        }
    }
    page.reinterpretAsFormat(QImage::Format_RGB32);
    page.setDevicePixelRatio(dpr);
    return page;
}

static TextSelection textSelection(const QPdfSelection &selection)
{
    if (!selection.isValid())
        return {};
    // The engine ends its lines in CR LF; text on this side ends them in LF, as pages do.
    QString text = selection.text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return {text, selection.bounds()};
}

TextSelection PdfDocument::selectText(int page, QPointF from, QPointF to) const
{
    QMutexLocker engineLock(&m_engineLock);
    if (!m_engine || page < 0 || page >= m_engine->pageCount())
        return {};
    return textSelection(m_engine->getSelection(page, from, to));
}

TextSelection PdfDocument::pageText(int page) const
{
    QMutexLocker engineLock(&m_engineLock);
    if (!m_engine || page < 0 || page >= m_engine->pageCount())
        return {};
    return textSelection(m_engine->getAllText(page));
}

QString PdfDocument::searchText(int page) const
{
    QMutexLocker engineLock(&m_engineLock);
    if (!m_engine || page < 0 || page >= m_engine->pageCount())
        return {};
    return m_engine->getAllText(page).text();
}

QList<QList<QRectF>> PdfDocument::textRangeRects(int page, const QList<TextRange> &ranges) const
{
    QList<QList<QRectF>> rects;
    rects.reserve(ranges.size());
    for (const TextRange &range : ranges) {
        // The engine reads the page again for each stretch: a render waits for one at most.
        QMutexLocker engineLock(&m_engineLock);
        if (!m_engine || page < 0 || page >= m_engine->pageCount())
            return {};
        QList<QRectF> parts;
        for (const QPolygonF &bound : m_engine->getSelectionAtIndex(page, range.start, range.length).bounds())
            parts.append(bound.boundingRect());
        rects.append(parts);
    }
    return rects;
}

QByteArray PdfDocument::bookBytes() const
{
    // The device's position is shared with a render under way.
    QMutexLocker engineLock(&m_engineLock);
    if (!m_device)
        return {};
    const qint64 position = m_device->pos();
    QByteArray bytes;
    if (m_device->seek(0))
        bytes = m_device->read(m_device->size());
    m_device->seek(position);
    return bytes;
}

qint64 PdfDocument::bookSize() const
{
    QMutexLocker engineLock(&m_engineLock);
    return m_device ? m_device->size() : 0;
}

bool PdfDocument::readBook(quint64 generation, qint64 offset, char *data, qint64 count) const
{
    // The device's position is shared with a render under way.
    QMutexLocker engineLock(&m_engineLock);
    if (!m_device || generation != m_bookGeneration.load() || offset < 0 || count < 0
        || count > m_device->size() - offset)
        return false;
    const qint64 position = m_device->pos();
    const bool read = m_device->seek(offset) && m_device->read(data, count) == count;
    m_device->seek(position);
    return read;
}

void PdfDocument::setCurrentPageIndex(int page)
{
    const int last = pageCount() - 1;
    page = std::clamp(page, 0, std::max(0, last));
    if (page == m_currentPage)
        return;
    m_currentPage = page;
    Q_EMIT selectedPageChanged(page);
}

} // namespace tonquil
