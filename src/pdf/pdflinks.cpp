#include "pdf/pdflinks.h"

#include "pdf/pdfdestinations.h"
#include "pdf/pdfpageindex.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <cmath>
#include <optional>

namespace tonquil {

namespace {

// A rectangle of numbers, or nothing.
std::optional<QRectF> rectangleOf(QPDFObjectHandle array)
{
    if (!array.isArray() || array.getArrayNItems() != 4)
        return std::nullopt;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        QPDFObjectHandle item = array.getArrayItem(i);
        if (!item.isNumber())
            return std::nullopt;
        v[i] = item.getNumericValue();
        if (!std::isfinite(v[i]))
            return std::nullopt;
    }
    return QRectF(QPointF(std::min(v[0], v[2]), std::min(v[1], v[3])),
                  QPointF(std::max(v[0], v[2]), std::max(v[1], v[3])));
}

// A rectangle of the page's own space (origin at the bottom left) on the page as shown:
// from its top-left, turned clockwise by `rotation` degrees as the page is.
QRectF onShownPage(const QRectF &rect, const QRectF &box, int rotation)
{
    const double w = box.width(), h = box.height();
    // Corners from the box's top-left, y down.
    const QPointF a(rect.left() - box.left(), box.bottom() - rect.bottom());
    const QPointF b(rect.right() - box.left(), box.bottom() - rect.top());
    const auto turn = [&](QPointF p) {
        switch (rotation) {
        case 90: return QPointF(h - p.y(), p.x());
        case 180: return QPointF(w - p.x(), h - p.y());
        case 270: return QPointF(p.y(), w - p.x());
        default: return p;
        }
    };
    return QRectF(turn(a), turn(b)).normalized();
}

} // namespace

QList<PdfLink> readPageLinks(const QByteArray &book, int page, int most)
{
    QList<PdfLink> links;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // The bytes are read where they lie, for as long as `pdf` lives.
        pdf.processMemoryFile("book", book.constData(), size_t(book.size()));
        const PdfPageIndex pages(pdf);
        if (page < 0 || page >= pages.pageCount())
            return links;
        PdfDestinations destinations(pdf, pages);
        QPDFPageObjectHelper shown(pdf.getObjectByObjGen(pages.objectOf(page)));
        const std::optional<QRectF> box = rectangleOf(shown.getCropBox());
        if (!box || box->isEmpty())
            return links;
        QPDFObjectHandle turned = shown.getAttribute("/Rotate", false);
        const long long rotation = turned.isInteger() ? ((turned.getIntValue() % 360) + 360) % 360 : 0;
        QPDFObjectHandle annotations = shown.getObjectHandle().getKey("/Annots");
        if (!annotations.isArray())
            return links;
        const int count = annotations.getArrayNItems();
        for (int i = 0; i < count && links.size() < most; ++i) {
            QPDFObjectHandle annotation = annotations.getArrayItem(i);
            if (!annotation.isDictionary() || !annotation.getKey("/Subtype").isNameAndEquals("/Link"))
                continue;
            const std::optional<QRectF> rect = rectangleOf(annotation.getKey("/Rect"));
            if (!rect || rect->isEmpty())
                continue;
            PdfLink link;
            link.area = onShownPage(*rect, *box, int(rotation));
            QPDFObjectHandle action = annotation.getKey("/A");
            if (action.isDictionary() && action.getKey("/S").isNameAndEquals("/URI")) {
                QPDFObjectHandle uri = action.getKey("/URI");
                if (uri.isString())
                    link.address = QString::fromStdString(uri.getUTF8Value()).trimmed();
                if (link.address.isEmpty())
                    continue;
            } else {
                link.page = destinations.pageOfItem(annotation);
                if (link.page < 0)
                    continue;
            }
            links.append(link);
        }
    } catch (...) {
        // A page whose structure cannot be read shows no links of its own; the links read
        // before the damage stay.
    }
    return links;
}

} // namespace tonquil
