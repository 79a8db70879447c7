// The PDF engine class: pictures of pages of any shape stay within the render bound.
#include "pdf/pdfdocument.h"
#include "pdf/renderbound.h"
#include "links/hotspotgeometry.h"
#include "outsizedbooks.h"
#include "testsupport.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPageSize>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPdfWriter>
#include <QPointer>
#include <QTranslator>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// A buffer that can only be read front to back, as a pipe or a socket.
class SequentialBuffer : public QBuffer
{
public:
    bool isSequential() const override { return true; }
};

std::unique_ptr<QIODevice> bufferOf(const QByteArray &bytes)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    return buffer;
}

// Says every text of the program in capitals, as a translation would say it otherwise.
class MarkingTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *, const char *sourceText, const char *, int) const override
    {
        return QString::fromUtf8(sourceText).toUpper();
    }
};

} // namespace

using namespace tonquil;

class TestPdfDocument : public QObject
{
    Q_OBJECT

    // Every shape at a surface of the design size and at one wider than the bound at dpr 2.
    static void shapesAtWidthsAndRatios()
    {
        QTest::addColumn<QSizeF>("points");
        QTest::addColumn<int>("width");
        QTest::addColumn<qreal>("dpr");
        for (const outsized::Shape &shape : outsized::shapes()) {
            for (int width : {511, 10000}) {
                for (qreal dpr : {1.0, 2.0}) {
                    QTest::addRow("%s, %d px, dpr %g", shape.name, width, dpr) << shape.points << width << dpr;
                }
            }
        }
    }

    // A logical size rounded from what a picture covers; a picture under a pixel counts as one.
    static bool coversWithinHalfAPixel(QSize logical, QSizeF covered)
    {
        const QSizeF atLeastOne = covered.expandedTo(QSizeF(1, 1));
        return qAbs(logical.width() - atLeastOne.width()) <= 0.5 && qAbs(logical.height() - atLeastOne.height()) <= 0.5;
    }

private Q_SLOTS:
    void boundsKeepThePagesShape_data()
    {
        shapesAtWidthsAndRatios();
    }
    void boundsKeepThePagesShape()
    {
        QFETCH(QSizeF, points);
        QFETCH(int, width);
        QFETCH(qreal, dpr);
        const RenderedSize size = renderedSize(points, width, dpr);
        QVERIFY(!size.device.isEmpty());
        QVERIFY2(fitsRenderBound(size.device), qPrintable(QStringLiteral("%1 x %2").arg(size.device.width())
                                                              .arg(size.device.height())));
        // The logical size is what the device pixels cover, rounded, never less than a pixel.
        QVERIFY(coversWithinHalfAPixel(size.logical, QSizeF(size.device) / dpr));

        const int height = renderedHeight(points, width);
        const QSize natural = QSize(width, height) * dpr;
        if (fitsRenderBound(natural)) {
            // A page the bound leaves alone keeps the surface's width and its own height.
            QCOMPARE(size.device, natural);
            QCOMPARE(size.logical, QSize(width, height));
            return;
        }
        // Scaled down until one of the bounds is reached, the other side keeping the shape.
        QVERIFY(size.device.width() < natural.width());
        QVERIFY(size.device.width() == maxRenderSide || size.device.height() == maxRenderSide
                || qint64(size.device.width()) * size.device.height() > maxRenderPixels * 0.999);
        const qreal shape = points.height() / points.width();
        QVERIFY(qAbs(size.device.height() - size.device.width() * shape) <= 1.0
                || qAbs(size.device.width() - size.device.height() / shape) <= 1.0);
    }

    void knownShapesGiveKnownPictures_data()
    {
        QTest::addColumn<QSizeF>("points");
        QTest::addColumn<int>("width");
        QTest::addColumn<qreal>("dpr");
        QTest::addColumn<QSize>("device");
        QTest::newRow("a book page, unchanged") << QSizeF(317, 450) << 511 << 2.0 << QSize(1022, 1450);
        QTest::newRow("a strip of a page: a pixel wide, as tall as allowed") << QSizeF(1, 14400) << 511 << 1.0
                                                                            << QSize(1, 16384);
        QTest::newRow("a ribbon of a page: a pixel high") << QSizeF(14400, 1) << 511 << 2.0 << QSize(1022, 2);
        QTest::newRow("a ribbon wider than the bound") << QSizeF(14400, 1) << 10000 << 2.0 << QSize(16384, 1);
        QTest::newRow("a vast square: held by the pixel count") << QSizeF(14400, 14400) << 10000 << 2.0
                                                                << QSize(5792, 5792);
        QTest::newRow("no size") << QSizeF() << 511 << 1.0 << QSize();
        QTest::newRow("no width") << QSizeF(317, 450) << 0 << 1.0 << QSize();
    }
    void knownShapesGiveKnownPictures()
    {
        QFETCH(QSizeF, points);
        QFETCH(int, width);
        QFETCH(qreal, dpr);
        QFETCH(QSize, device);
        QCOMPARE(renderedSize(points, width, dpr).device, device);
    }

    // What the engine hands back is the size the rules promise, and the link areas are
    // laid over a picture of the size that is drawn.
    void renderingGivesTheBoundedPicture_data()
    {
        shapesAtWidthsAndRatios();
    }
    void renderingGivesTheBoundedPicture()
    {
        QFETCH(QSizeF, points);
        QFETCH(int, width);
        QFETCH(qreal, dpr);
        PdfDocument document;
        QVERIFY(document.loadFromData(testsupport::makePdf(2, points.width(), points.height())));
        QCOMPARE(document.pagePointSize(1), points);
        const QImage image = document.render({1, width, dpr});
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), renderedSize(points, width, dpr).device);
        QCOMPARE(image.devicePixelRatio(), dpr);
        QVERIFY(coversWithinHalfAPixel(pagePictureSize(points, width, dpr), image.deviceIndependentSize()));
    }

    void badRequestsGiveNoPicture_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("width");
        QTest::newRow("before the first page") << -1 << 511;
        QTest::newRow("past the last page") << 2 << 511;
        QTest::newRow("no width") << 0 << 0;
        QTest::newRow("a negative width") << 0 << -5;
    }
    void badRequestsGiveNoPicture()
    {
        QFETCH(int, page);
        QFETCH(int, width);
        PdfDocument document;
        QVERIFY(document.render({0, 511, 1.0}).isNull()); // nothing loaded yet
        QVERIFY(document.loadFromData(testsupport::makePdf(2)));
        QVERIFY(document.render({page, width, 1.0}).isNull());
    }

    // The engine reads the book from the device it was given, so the document keeps that
    // device, and only that one: a new book frees the old one, a bad one frees itself.
    void theDocumentKeepsOneBookDevice()
    {
        PdfDocument document;
        QSignalSpy changes(&document, &PdfDocument::documentChanged);
        std::unique_ptr<QIODevice> first = bufferOf(testsupport::makePdf(3));
        QPointer<QIODevice> firstDevice = first.get();
        QVERIFY(document.load(std::move(first)));
        QCOMPARE(document.device(), firstDevice.data());
        QPointer<QPdfDocument> firstEngine = document.engine();

        std::unique_ptr<QIODevice> broken = bufferOf("this is not a PDF");
        QPointer<QIODevice> brokenDevice = broken.get();
        QVERIFY(!document.load(std::move(broken)));
        QVERIFY(brokenDevice.isNull());
        QVERIFY(firstDevice && firstEngine);
        QCOMPARE(document.pageCount(), 3);
        QVERIFY(!document.render(2, 100).isNull());

        QVERIFY(document.load(bufferOf(testsupport::makePdf(5))));
        QVERIFY(firstDevice.isNull());
        QVERIFY(firstEngine.isNull());
        QCOMPARE(document.pageCount(), 5);
        QVERIFY(!document.render(4, 100).isNull());
        QCOMPARE(changes.count(), 2);
    }

    // A load begun ahead is taken by the finish that follows; a newer one drops it, devices
    // and engine freed; one never finished goes with the document.
    void loadsBegunAheadAreTakenOrDropped()
    {
        PdfDocument document;
        std::unique_ptr<QIODevice> first = bufferOf(testsupport::makePdf(3));
        QPointer<QIODevice> firstDevice = first.get();
        document.beginLoad(std::move(first));
        QVERIFY(document.loadBegun());
        QVERIFY(!document.isLoaded());
        document.beginLoad(bufferOf(testsupport::makePdf(4)));
        QVERIFY(firstDevice.isNull());
        QVERIFY(document.finishLoad());
        QVERIFY(!document.loadBegun());
        QCOMPARE(document.pageCount(), 4);
        // A refused device is told of at the finish, in the language of then (a load begun at
        // the start comes before the interface's translator); the open book stays.
        document.beginLoad(bufferOf({}));
        MarkingTranslator marking;
        QCoreApplication::installTranslator(&marking);
        QVERIFY(!document.finishLoad());
        QCoreApplication::removeTranslator(&marking);
        QCOMPARE(document.errorString(), QStringLiteral("THE DOCUMENT IS EMPTY"));
        QCOMPARE(document.pageCount(), 4);
        QVERIFY(!document.finishLoad()); // nothing begun
        QCOMPARE(document.pageCount(), 4);

        std::unique_ptr<QIODevice> left = bufferOf(testsupport::makePdf(2));
        QPointer<QIODevice> leftDevice = left.get();
        {
            PdfDocument unfinished;
            unfinished.beginLoad(std::move(left));
        }
        QVERIFY(leftDevice.isNull());
    }

    void devicesTheEngineCannotReadAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");
        QTest::newRow("nothing") << "null" << "the document could not be read";
        QTest::newRow("a file that cannot be opened") << "missing" << "the document could not be read";
        QTest::newRow("read front to back only") << "sequential" << "the document cannot be read out of order";
        QTest::newRow("no bytes") << "empty" << "the document is empty";
    }
    void devicesTheEngineCannotReadAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        std::unique_ptr<QIODevice> device;
        if (kind == u"missing") {
            device = std::make_unique<QFile>(QStringLiteral("/nonexistent/book.pdf"));
        } else if (kind == u"sequential") {
            auto pipe = std::make_unique<SequentialBuffer>();
            pipe->setData(testsupport::makePdf(2));
            device = std::move(pipe);
        } else if (kind == u"empty") {
            device = bufferOf({});
        }
        PdfDocument document;
        QVERIFY(document.loadFromData(testsupport::makePdf(2)));
        QVERIFY(!document.load(std::move(device)));
        QCOMPARE(document.errorString(), error);
        QCOMPARE(document.pageCount(), 2);
    }

    // A fresh engine on the same device shows the same book at the same page.
    void restartingTheEngineKeepsTheBookAndThePage()
    {
        PdfDocument document;
        QVERIFY(!document.restartEngine()); // nothing loaded
        QVERIFY(document.loadFromData(testsupport::makePdf(4, 200, 300)));
        const QImage before = document.render(2, 150);
        document.setCurrentPageIndex(2);
        QPointer<QPdfDocument> oldEngine = document.engine();
        const QIODevice *device = document.device();
        QSignalSpy changes(&document, &PdfDocument::documentChanged);

        QVERIFY(document.restartEngine());
        QVERIFY(oldEngine.isNull());
        QVERIFY(document.engine());
        QCOMPARE(document.device(), device);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(document.currentPageIndex(), 2);
        QCOMPARE(document.pageCount(), 4);
        QCOMPARE(document.pagePointSize(3), QSizeF(200, 300));
        QCOMPARE(document.render(2, 150), before);
    }

    // Started beside the window, the fresh engine takes over once ready, the old one serving
    // until then; a new book, or an engine restarted at once, meanwhile drops it unseen.
    void restartingInTheBackground_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("nothing") << QString();
        QTest::newRow("a new book") << QStringLiteral("load");
        QTest::newRow("a restart at once") << QStringLiteral("restart");
        QTest::newRow("the document goes") << QStringLiteral("destroy");
    }
    void restartingInTheBackground()
    {
        QFETCH(QString, meanwhile);
        auto document = std::make_unique<PdfDocument>();
        document->restartEngineInBackground(); // nothing loaded: nothing to restart
        QVERIFY(!document->engineRestarting());
        QVERIFY(document->loadFromData(testsupport::makePdf(4, 200, 300)));
        document->setCurrentPageIndex(2);
        const QImage before = document->render(2, 150);
        QPointer<QPdfDocument> oldEngine = document->engine();
        QSignalSpy changes(document.get(), &PdfDocument::documentChanged);

        document->restartEngineInBackground();
        QVERIFY(document->engineRestarting());
        QCOMPARE(document->engine(), oldEngine.data()); // serves meanwhile
        QCOMPARE(document->render(2, 150), before);
        if (meanwhile == u"destroy") {
            document.reset(); // waits for the worker, frees its engine: the sanitizers watch
            return;
        }
        if (meanwhile == u"load") {
            QVERIFY(document->loadFromData(testsupport::makePdf(6, 500, 250)));
            QVERIFY(!document->engineRestarting());
        } else if (meanwhile == u"restart") {
            QVERIFY(document->restartEngine());
            QVERIFY(!document->engineRestarting());
        }
        QPointer<QPdfDocument> current = document->engine();
        const int changed = int(changes.count());
        QTRY_VERIFY_WITH_TIMEOUT(!document->engineRestarting(), 10000);
        QTest::qWait(20); // a late word of a dropped restart would come now
        if (meanwhile.isEmpty()) {
            QVERIFY(oldEngine.isNull());
            QCOMPARE(changes.count(), 1);
            QCOMPARE(document->currentPageIndex(), 2);
            QCOMPARE(document->pageCount(), 4);
            QCOMPARE(document->render(2, 150), before);
        } else {
            QCOMPARE(document->engine(), current.data());
            QCOMPARE(changes.count(), changed);
            QCOMPARE(document->pageCount(), meanwhile == u"load" ? 6 : 4);
        }
    }

    // Every page's size read beside the window is known without asking the engine; a new
    // book meanwhile never shows the old book's sizes.
    void pageSizesReadInTheBackground()
    {
        PdfDocument document;
        document.readPageSizesInBackground(); // nothing loaded
        QVERIFY(!document.pageSizesReading());
        QVERIFY(document.loadFromData(testsupport::makePdf(40, 200, 300)));
        QVERIFY(!document.knownPagePointSize(39));
        QSignalSpy read(&document, &PdfDocument::pageSizesRead);
        document.readPageSizesInBackground();
        QVERIFY(document.pageSizesReading());
        QTRY_COMPARE_WITH_TIMEOUT(read.count(), 1, 10000);
        QVERIFY(!document.pageSizesReading());
        for (const int page : {0, 17, 39})
            QCOMPARE(document.knownPagePointSize(page), std::optional<QSizeF>(QSizeF(200, 300)));
        QVERIFY(!document.knownPagePointSize(40));
        document.readPageSizesInBackground(); // all known: nothing to read
        QVERIFY(!document.pageSizesReading());

        QVERIFY(document.restartEngine());
        QVERIFY(document.loadFromData(testsupport::makePdf(40, 200, 300)));
        document.readPageSizesInBackground();
        QVERIFY(document.loadFromData(testsupport::makePdf(6, 500, 250)));
        QVERIFY(!document.pageSizesReading());
        QTest::qWait(20);
        for (int page = 0; page < 40; ++page) {
            const std::optional<QSizeF> known = document.knownPagePointSize(page);
            QVERIFY(!known || *known == QSizeF(500, 250));
        }
        QCOMPARE(document.pagePointSize(5), QSizeF(500, 250));
    }

    // A book longer than one engine's share: each page has its own size, across the places
    // where the worker loads the book afresh and at the book's end.
    void pageSizesReadAcrossFreshEngines()
    {
        const int pages = 2 * PdfDocument::sizesPerEngine + 3;
        const auto sizeOf = [](int page) { return QSizeF(200 + page % 7 * 10, 300 + page % 5 * 10); };
        QByteArray book;
        {
            QBuffer buffer(&book);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            writer.setResolution(72);
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            writer.setPageSize(QPageSize(sizeOf(0), QPageSize::Point, QString(), QPageSize::ExactMatch));
            QPainter p(&writer);
            for (int page = 1; page < pages; ++page) {
                writer.setPageSize(QPageSize(sizeOf(page), QPageSize::Point, QString(), QPageSize::ExactMatch));
                writer.newPage();
            }
        }
        PdfDocument document;
        QVERIFY(document.loadFromData(book));
        QCOMPARE(document.pageCount(), pages);
        QSignalSpy read(&document, &PdfDocument::pageSizesRead);
        document.readPageSizesInBackground();
        QTRY_COMPARE_WITH_TIMEOUT(read.count(), 1, 30000);
        for (int page = 0; page < pages; ++page) {
            const std::optional<QSizeF> known = document.knownPagePointSize(page);
            QVERIFY2(known, qPrintable(QString::number(page)));
            QCOMPARE(*known, sizeOf(page));
        }
        QVERIFY(!document.knownPagePointSize(pages));
    }

    // Page sizes read once are kept over a fresh engine on the same book, and forgotten
    // with the book: a new book of another shape shows its own sizes at once.
    void pageSizesFollowTheBook()
    {
        PdfDocument document;
        QVERIFY(document.loadFromData(testsupport::makePdf(4, 200, 300)));
        QCOMPARE(document.pagePointSize(1), QSizeF(200, 300));
        QVERIFY(document.restartEngine());
        QCOMPARE(document.pagePointSize(1), QSizeF(200, 300));

        QVERIFY(document.loadFromData(testsupport::makePdf(6, 500, 250)));
        QCOMPARE(document.pagePointSize(1), QSizeF(500, 250));
        QCOMPARE(document.pagePointSize(5), QSizeF(500, 250));
        QCOMPARE(document.pagePointSize(6), QSizeF()); // past the end
        QVERIFY(document.restartEngine());
        QCOMPARE(document.pagePointSize(3), QSizeF(500, 250));
    }

    // Text read from a page, whole or selected, ends its lines in LF alone.
    void textLinesEndInLineFeeds()
    {
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            writer.setPageSize(QPageSize(QSizeF(300, 200), QPageSize::Point));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            writer.setResolution(72);
            QPainter p(&writer);
            p.drawText(QPointF(20, 40), QStringLiteral("First line"));
            p.drawText(QPointF(20, 80), QStringLiteral("Second line"));
            p.drawText(QPointF(20, 120), QStringLiteral("Third line"));
        }
        PdfDocument document;
        QVERIFY(document.loadFromData(bytes));
        const QString whole = document.pageText(0).text;
        const QString selected = document.selectText(0, {22, 35}, {40, 116}).text;
        for (const QString &text : {whole, selected}) {
            QVERIFY2(!text.contains(u'\r'), qPrintable(text.toUtf8().toHex()));
            const QStringList lines = text.trimmed().split(u'\n');
            QCOMPARE(lines.size(), 3);
            QVERIFY2(lines[0].endsWith(QStringLiteral("irst line")) && lines[1] == QStringLiteral("Second line")
                             && lines[2].startsWith(QStringLiteral("Third")),
                     qPrintable(text));
        }
    }

    // Text's soft edges are laid on white as a painter would lay them, give or take a step.
    void pagesLieOnWhitePaper()
    {
        PdfDocument document;
        QVERIFY(document.loadFromData(testsupport::makePdf(3)));
        const QImage page = document.render(2, 400);
        QCOMPARE(page.format(), QImage::Format_RGB32);
        const QImage bare = document.engine()->render(2, page.size());
        QImage painted(page.size(), QImage::Format_RGB32);
        painted.fill(Qt::white);
        {
            QPainter p(&painted);
            p.drawImage(0, 0, bare);
        }
        int softPixels = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QRgb ours = page.pixel(x, y), theirs = painted.pixel(x, y);
                softPixels += qAlpha(bare.pixel(x, y)) % 255 != 0;
                QVERIFY2(std::abs(qRed(ours) - qRed(theirs)) <= 1 && std::abs(qGreen(ours) - qGreen(theirs)) <= 1
                                 && std::abs(qBlue(ours) - qBlue(theirs)) <= 1,
                         qPrintable(QStringLiteral("at %1,%2").arg(x).arg(y)));
            }
        }
        QVERIFY(softPixels > 0); // the text has soft edges to compare
        QCOMPARE(page.pixelColor(page.width() - 2, page.height() - 2), QColor(Qt::white));
    }

    // The stretches a search finds in a page's text are the ones the engine places: on a
    // page of several lines, each hit's own letters, not ones a line or two before them.
    void searchHitsAreTheEnginesOwnLetters()
    {
        QStringList lines;
        for (int line = 0; line < 6; ++line)
            lines << QStringLiteral("line %1 holds a Vector here").arg(line);
        const QByteArray bytes = testsupport::pdfWithText({lines});
        tonquil::PdfDocument document;
        QVERIFY(document.loadFromData(bytes));
        const QString text = document.searchText(0);
        const QList<tonquil::TextRange> found = tonquil::findFolded(tonquil::foldText(text), u"vector");
        QCOMPARE(found.size(), 6);
        const QList<QList<QRectF>> rects = document.textRangeRects(0, found);
        QCOMPARE(rects.size(), 6);
        qreal firstFoot = 0;
        for (int hit = 0; hit < 6; ++hit) {
            QCOMPARE(document.engine()->getSelectionAtIndex(0, found[hit].start, found[hit].length).text(),
                     QStringLiteral("Vector"));
            // On its own line, right of "line N holds a ".
            QVERIFY(!rects[hit].isEmpty());
            QRectF area;
            for (const QRectF &part : rects[hit])
                area = area.united(part);
            if (hit == 0)
                firstFoot = area.bottom();
            QVERIFY2(qAbs(area.bottom() - firstFoot - 20 * hit) < 3 && area.left() > 70,
                     qPrintable(QStringLiteral("hit %1 at %2,%3").arg(hit).arg(area.left()).arg(area.bottom())));
        }
    }
};

TONQUIL_TEST_MAIN(TestPdfDocument)
#include "tst_pdfdocument.moc"
