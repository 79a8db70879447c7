// The PDF engine class: pictures of pages of any shape stay within the render bound.
#include "flipbook/pdfdocument.h"
#include "flipbook/renderbound.h"
#include "links/hotspotgeometry.h"
#include "outsizedbooks.h"
#include "testsupport.h"

#include <QApplication>
#include <QTest>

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
};

TONQUIL_TEST_MAIN(TestPdfDocument)
#include "tst_pdfdocument.moc"
