// Books of pages of extreme shape, and what document mode asks the PDF engine for with them.
#pragma once

#include "document/documentview.h"
#include "pdf/pagepipeline.h"
#include "document/pagestripview.h"
#include "pdf/renderbound.h"
#include "mainwindow/mainwindow.h"
#include "testsupport.h"

#include <QList>
#include <QSizeF>
#include <QTest>

namespace outsized {

struct Shape
{
    const char *name;
    QSizeF points;
};

// A book page, then the extremes a PDF page may take.
inline const QList<Shape> &shapes()
{
    static const QList<Shape> all = {{"book page", {317, 450}},
                                     {"1 x 14400 pt", {1, 14400}},
                                     {"14400 x 1 pt", {14400, 1}},
                                     {"14400 x 14400 pt", {14400, 14400}},
                                     {"1 x 1 pt", {1, 1}}};
    return all;
}

// The pictures document mode's view has rendered for it, in device pixels, as they come back.
class RenderProbe : public QObject
{
public:
    explicit RenderProbe(tonquil::PageStripView *view)
    {
        if (auto *pipeline = view->findChild<tonquil::PagePipeline *>()) {
            attached = true;
            connect(pipeline, &tonquil::PagePipeline::pageReady, this,
                    [this, pipeline](const tonquil::PageRequest &request) {
                        if (const std::optional<QImage> picture = pipeline->ready(request); picture && !picture->isNull())
                            requested.append(picture->size());
                    });
        }
    }
    bool attached = false;
    QList<QSize> requested;
};

inline QByteArray describe(QSize size)
{
    return QByteArray::number(size.width()) + " x " + QByteArray::number(size.height());
}

// With a book of outsized pages open in the flip book, enters document mode at the zoom
// named and checks that no page is laid out, or asked for, beyond the render bound. The
// layout is checked before the view paints, so a view that would ask for too much never does.
inline void checkDocumentMode(const QString &zoom)
{
    tonquil::PageStripView *view = testsupport::mainWindow()->documentView()->view();
    RenderProbe probe(view);
    QVERIFY(probe.attached);
    if (zoom == u"page width")
        testsupport::press("zhor");
    else
        testsupport::press("flip");
    if (zoom.startsWith(u"free zoom"))
        testsupport::press("idzoomin");
    if (zoom == u"free zoom at 500%")
        testsupport::mainWindow()->documentView()->setZoomFactor(500);
    QVERIFY(testsupport::mainWindow()->documentView()->isVisible());

    const qreal dpr = view->devicePixelRatioF();
    const tonquil::ColumnLayout layout = view->columnLayout();
    QVERIFY(!layout.pages.isEmpty());
    for (const QRect &page : layout.pages)
        QVERIFY2(tonquil::fitsRenderBound(page.size() * dpr), describe(page.size() * dpr).constData());
    QTRY_VERIFY_WITH_TIMEOUT(!probe.requested.isEmpty(), 10000);
    for (QSize size : probe.requested)
        QVERIFY2(tonquil::fitsRenderBound(size), describe(size).constData());
}

} // namespace outsized
