// The page pipeline: pictures rendered on the worker, kept within a byte budget, dropped
// with their book, and failures that answer rather than leave a turn waiting.
#include "pdf/pagepipeline.h"
#include "pdf/pdfdocument.h"
#include "testsupport.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

using namespace tonquil;

class TestPagePipeline : public QObject
{
    Q_OBJECT

    static PageRequest page(int n, int width = 200) { return {{n, width, 1.0}}; }

private Q_SLOTS:
    void wantedPagesArriveInOrderAndStay()
    {
        PdfDocument document;
        QVERIFY(document.loadFromData(testsupport::makePdf(6)));
        PagePipeline pipeline(&document);
        QSignalSpy ready(&pipeline, &PagePipeline::pageReady);
        pipeline.want({page(2), page(3), page(2)});
        QTRY_COMPARE(ready.count(), 2);
        QCOMPARE(ready.at(0).at(0).value<PageRequest>(), page(2));
        QVERIFY(pipeline.ready(page(2)).has_value() && !pipeline.ready(page(2))->isNull());
        QCOMPARE(pipeline.ready(page(3))->width(), 200);
        QVERIFY(!pipeline.ready(page(4)).has_value());
        // Asked again, a kept picture is not drawn again.
        pipeline.want({page(2), page(3)});
        QTest::qWait(50);
        QCOMPARE(ready.count(), 2);
        QVERIFY(pipeline.idle());
    }

    void aPageThatCannotBeDrawnAnswersWithANullPicture()
    {
        PdfDocument document;
        QVERIFY(document.loadFromData(testsupport::makePdf(3)));
        PagePipeline pipeline(&document);
        QSignalSpy ready(&pipeline, &PagePipeline::pageReady);
        pipeline.want({page(7), page(1, 0)});
        QTRY_COMPARE(ready.count(), 2);
        // Ready, and null: whoever waits for it goes on with what it had.
        QVERIFY(pipeline.ready(page(7)).has_value() && pipeline.ready(page(7))->isNull());
        QVERIFY(pipeline.renderNow(page(1, 0)).isNull());
        pipeline.want({page(7)});
        QTest::qWait(50);
        QCOMPARE(ready.count(), 2); // not tried again and again
    }

    void theLeastRecentlyUsedPicturesGoFirst()
    {
        PdfDocument document;
        QVERIFY(document.loadFromData(testsupport::makePdf(8)));
        PagePipeline pipeline(&document);
        const qint64 onePage = pipeline.renderNow(page(0)).sizeInBytes();
        pipeline.setBudget(3 * onePage);
        pipeline.renderNow(page(1));
        pipeline.renderNow(page(2));
        QVERIFY(pipeline.ready(page(0)).has_value()); // used again: now the newest
        pipeline.renderNow(page(3));
        QVERIFY(pipeline.cachedBytes() <= pipeline.budget());
        QVERIFY(pipeline.ready(page(0)).has_value());
        QVERIFY(!pipeline.ready(page(1)).has_value());
        QVERIFY(pipeline.ready(page(3)).has_value());
        // Wanted again, however long ago it was drawn, a picture outlasts those only passed by.
        pipeline.want({page(2)});
        QVERIFY(pipeline.idle()); // ready: nothing to draw
        pipeline.renderNow(page(4));
        QVERIFY(pipeline.holds(page(2)));
        QVERIFY(!pipeline.holds(page(0)));
        QVERIFY(pipeline.holds(page(4)));
    }

    // A picture drawn on the worker is shown before the ones it pushes out are freed, which
    // at 4K takes a couple of milliseconds; they go right after, and the budget holds again.
    void theRoomForADeliveredPictureIsMadeAfterItIsShown()
    {
        PdfDocument document;
        QVERIFY(document.loadFromData(testsupport::makePdf(8)));
        PagePipeline pipeline(&document);
        const qint64 onePage = pipeline.renderNow(page(0)).sizeInBytes();
        pipeline.setBudget(2 * onePage);
        pipeline.renderNow(page(1));
        bool oldestHeldWhenShown = false;
        connect(&pipeline, &PagePipeline::pageReady, this, [&](const PageRequest &request) {
            QCOMPARE(request, page(2));
            QVERIFY(pipeline.ready(page(2)).has_value());
            oldestHeldWhenShown = pipeline.holds(page(0));
        });
        QSignalSpy ready(&pipeline, &PagePipeline::pageReady);
        pipeline.want({page(2)});
        QTRY_COMPARE(ready.count(), 1);
        QVERIFY(oldestHeldWhenShown);
        QTRY_VERIFY(!pipeline.holds(page(0)));
        QVERIFY(pipeline.holds(page(1)));
        QVERIFY(pipeline.holds(page(2)));
        QVERIFY(pipeline.cachedBytes() <= pipeline.budget());
        QCOMPARE(pipeline.budget(), 2 * onePage);
    }

    void anotherBookDropsEveryPictureAndEveryRequest()
    {
        PdfDocument document;
        QVERIFY(document.loadFromData(testsupport::makePdf(40)));
        PagePipeline pipeline(&document);
        QSignalSpy ready(&pipeline, &PagePipeline::pageReady);
        pipeline.renderNow(page(0));
        QList<PageRequest> many;
        for (int n = 1; n < 40; ++n)
            many.append(page(n, 600));
        pipeline.want(many);
        // The new book arrives while the worker is busy with the old one.
        QVERIFY(document.loadFromData(testsupport::makePdf(2, 600, 300)));
        pipeline.clear();
        QVERIFY(!pipeline.ready(page(0)).has_value());
        QTRY_VERIFY(pipeline.idle());
        QCoreApplication::processEvents();
        QCOMPARE(ready.count(), 0); // nothing of the old book is delivered
        const QImage wide = pipeline.renderNow(page(0));
        QCOMPARE(wide.size(), QSize(200, 100)); // a page of the new book
    }

    void theSpineShadeLiesOnTheSpineSide()
    {
        PdfDocument document;
        QVERIFY(document.loadFromData(testsupport::makePdf(4)));
        QImage leftShade(4, 4, QImage::Format_RGB32);
        leftShade.fill(Qt::red);
        QImage rightShade(4, 4, QImage::Format_RGB32);
        rightShade.fill(Qt::blue);
        PagePipeline pipeline(&document);
        pipeline.setSpineShades(leftShade, rightShade);
        const QImage left = pipeline.renderNow({{2, 200, 1.0}, SpineSide::Right, QSize(20, 300)});
        QCOMPARE(left.pixelColor(195, 150), QColor(Qt::red));
        QCOMPARE(left.pixelColor(5, 150), QColor(Qt::white));
        const QImage right = pipeline.renderNow({{3, 200, 1.0}, SpineSide::Left, QSize(20, 300)});
        QCOMPARE(right.pixelColor(5, 150), QColor(Qt::blue));
        QCOMPARE(right.pixelColor(195, 150), QColor(Qt::white));
    }
};

int main(int argc, char **argv)
{
    testsupport::isolateUserFolders();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestPagePipeline test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pagepipeline.moc"
