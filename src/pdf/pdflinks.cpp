/*
 * Turns a page's link annotations into areas on the page as shown, each with an address or a
 * target page. The constructor opens the document through the caller's read function and builds
 * the page index, so a document that fails to open throws there. For each call, read() first works
 * out the page's box and rotation, then goes through its annotations and maps each rectangle with
 * onShownPage. Destinations are looked up through the shared index, and their heights are mapped
 * with the target page's own box and rotation.
 */
#include "pdf/pdflinks.h"

#include "pdf/bookinputsource.h"
#include "pdf/pdfdestinations.h"
#include "pdf/pdfpageindex.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tonquil {

namespace {

// Longer addresses are damage, or made to hurt: shown as a tooltip, one would fill the screen.
constexpr size_t mostAddressBytes = 4096;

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
    // The two corners may come in either order: [300 700 100 650] gives left 100, top 650, right
    // 300, bottom 700. In page space y grows upwards, so top() here holds the lower edge.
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
    // Takes a point from the unturned box's top-left. In a box 600 wide and 800 high turned by 90,
    // (100, 50) becomes (750, 100) on a page shown 800 wide and 600 high. Angles other than 90,
    // 180 and 270 leave the point as it is.
    const auto turn = [&](QPointF p) {
        switch (rotation) {
        case 90: return QPointF(h - p.y(), p.x());
        case 180: return QPointF(w - p.x(), h - p.y());
        case 270: return QPointF(p.y(), w - p.x());
        default: return p;
        }
    };
    // Turning can swap which corner is left or upper, which would give a negative width or height
    // without normalizing.
    return QRectF(turn(a), turn(b)).normalized();
}

} // namespace

// The members are built in the order declared, and each takes references to those before it, so
// that order must stay: the document first, then the object reader, the page index and the
// destinations.
struct PdfPageLinks::Book
{
    static std::unique_ptr<QPDF> open(qint64 size, ReadAt readAt)
    {
        auto pdf = std::make_unique<QPDF>();
        pdf->setSuppressWarnings(true);
        pdf->processInputSource(std::make_shared<BookInputSource>(size, std::move(readAt)));
        return pdf;
    }
    Book(qint64 size, ReadAt readAt)
        : owned(open(size, std::move(readAt)))
        , pdf(*owned)
        , objects(pdf)
        , pages(pdf, objects)
        , destinations(pdf, pages, objects)
    {
    }
    std::unique_ptr<QPDF> owned;
    QPDF &pdf;
    // Pages, their links and where these lead are read one object at a time: qpdf's library
    // would parse the whole object stream each lies in, which for a manual's cross references
    // is most of the book.
    ObjectStreamReader objects;
    PdfPageIndex pages;
    PdfDestinations destinations;
};

PdfPageLinks::PdfPageLinks(qint64 size, ReadAt readAt)
    : m_book(std::make_unique<Book>(size, std::move(readAt)))
{
}

PdfPageLinks::~PdfPageLinks() = default;

int PdfPageLinks::pageCount() const
{
    return m_book->pages.pageCount();
}

QList<PdfLink> PdfPageLinks::read(int page, int most)
{
    QList<PdfLink> links;
    // objectOf() indexes without a check of its own, so a page out of range has to stop here.
    if (page < 0 || page >= pageCount())
        return links;
    try {
        const auto shownBox = [this](int page, int *rotation) -> std::optional<QRectF> {
            const PdfPageIndex &pages = m_book->pages;
            QPDFObjectHandle turned = pages.attributeOf(page, "/Rotate");
            *rotation = turned.isInteger() ? int(((turned.getIntValue() % 360) + 360) % 360) : 0;
            QPDFObjectHandle crop = pages.attributeOf(page, "/CropBox");
            // The media box stands in only when there is no crop box at all; a malformed crop box
            // gives no box, and so no links.
            const std::optional<QRectF> box = rectangleOf(crop.isNull() ? pages.attributeOf(page, "/MediaBox") : crop);
            if (!box || box->isEmpty())
                return std::nullopt;
            return box;
        };
        int rotation = 0;
        const std::optional<QRectF> box = shownBox(page, &rotation);
        if (!box)
            return links;
        ObjectStreamReader &objects = m_book->objects;
        QPDFObjectHandle annotations = objects.resolved(
                objects.resolved(m_book->pdf.getObject(m_book->pages.objectOf(page))).getKey("/Annots"));
        if (!annotations.isArray())
            return links;
        const int count = annotations.getArrayNItems();
        // The limit counts links kept, not annotations looked at, so skipped annotations do not
        // use it up.
        for (int i = 0; i < count && links.size() < most; ++i) {
            QPDFObjectHandle annotation = objects.resolved(annotations.getArrayItem(i));
            if (!annotation.isDictionary() || !objects.resolved(annotation.getKey("/Subtype")).isNameAndEquals("/Link"))
                continue;
            const std::optional<QRectF> rect = rectangleOf(objects.resolved(annotation.getKey("/Rect")));
            if (!rect || rect->isEmpty())
                continue;
            PdfLink link;
            link.area = onShownPage(*rect, *box, rotation);
            QPDFObjectHandle action = objects.resolved(annotation.getKey("/A"));
            // An address action is settled here: if its address is blank or too long the
            // annotation is dropped, without trying a destination instead.
            if (action.isDictionary() && objects.resolved(action.getKey("/S")).isNameAndEquals("/URI")) {
                QPDFObjectHandle uri = objects.resolved(action.getKey("/URI"));
                if (uri.isString() && uri.getStringValue().size() <= mostAddressBytes)
                    link.address = QString::fromStdString(uri.getUTF8Value()).trimmed();
                if (link.address.isEmpty())
                    continue;
            } else {
                const PdfDestination destination = m_book->destinations.destinationOfItem(annotation);
                if (destination.page < 0)
                    continue;
                link.page = destination.page;
                int targetRotation = 0;
                // The target page can have another size or turn than the one being read, so its
                // own box is used. Without a usable box the link keeps its page but names no
                // height.
                const std::optional<QRectF> target = destination.top ? shownBox(destination.page, &targetRotation)
                                                                     : std::nullopt;
                if (target) {
                    // A height is mapped as a rectangle of no size at the box's left edge. On an
                    // unturned page whose box runs from 0 to 800, a destination at 700 comes out
                    // 100 points from the top.
                    const QRectF spot(QPointF(target->left(), *destination.top), QSizeF(0, 0));
                    const QRectF shownSpot = onShownPage(spot, *target, targetRotation);
                    // A quarter turn makes the box's width the shown height; clamping to it keeps
                    // a destination outside the box on the page.
                    const qreal height = targetRotation % 180 ? target->width() : target->height();
                    link.top = std::clamp(shownSpot.top(), 0.0, height);
                }
            }
            links.append(link);
        }
    } catch (...) {
        // A page whose structure cannot be read shows no links of its own; the links read
        // before the damage stay.
    }
    return links;
}

QList<PdfLink> readPageLinks(const QByteArray &book, int page, int most)
{
    try {
        PdfPageLinks links(book.size(), [&book](qint64 offset, char *data, qint64 count) {
            // Comparing with what is left after the offset avoids adding two large numbers, which
            // could overflow.
            if (offset < 0 || count < 0 || count > book.size() - offset)
                return false;
            std::copy_n(book.constData() + offset, count, data);
            return true;
        });
        // read() handles damage within a page itself; the catch below covers a document that
        // cannot be opened. Each call opens the document anew, so PdfPageLinks suits reading many
        // pages better.
        return links.read(page, most);
    } catch (...) {
        return {};
    }
}

} // namespace tonquil
