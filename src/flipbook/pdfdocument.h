// The book's PDF document: the one place that talks to the PDF engine.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSizeF>
#include <memory>

class QBuffer;
class QPdfDocument;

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

class PdfDocument : public QObject
{
    Q_OBJECT
public:
    explicit PdfDocument(QObject *parent = nullptr);
    ~PdfDocument() override;

    // Loads a PDF from memory. The document keeps its own copy, so the caller
    // may free its bytes at once. On failure the previous document stays
    // loaded and errorString() says why.
    bool loadFromData(const QByteArray &data);
    bool isLoaded() const;
    QString errorString() const { return m_error; }

    int pageCount() const;
    QSizeF pagePointSize(int page) const;

    // Renders a page at a logical width; the image is renderedSize(...).device, so never
    // beyond the render bound, carries the ratio and is painted on white. Null on failure.
    QImage render(const RenderRequest &request) const;
    QImage render(int page, int pixelWidth) const { return render({page, pixelWidth, 1.0}); }

    // The viewer's current page; out-of-range values are clamped.
    int currentPageIndex() const { return m_currentPage; }
    void setCurrentPageIndex(int page);
    int rotationAngle() const { return 0; }

    // For the document-mode view only.
    QPdfDocument *engine() const { return m_engine.get(); }

Q_SIGNALS:
    void documentChanged();
    void selectedPageChanged(int page);

private:
    std::unique_ptr<QPdfDocument> m_engine;
    std::unique_ptr<QBuffer> m_buffer; // QtPdf reads from it after load: it must outlive m_engine's use
    QByteArray m_bytes;
    QString m_error;
    int m_currentPage = 0;
};

} // namespace tonquil
