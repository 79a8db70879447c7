/*
 * Draws the demo course as a PDF and lists its link boxes as CSV. drawBook sets up a PDF writer
 * over an in-memory buffer, and BookPainter then walks the pages in order, choosing each layout
 * from the page index. Whenever a link box is painted, its rounded page-unit rectangle is recorded
 * too, so the list follows page order and matches the drawing. Fixed seeds, cyclic text selection
 * and a neutralised creation date keep run-to-run differences out of the content. linksCsv later
 * flattens the collected boxes of several books into one table.
 */
#include "demobook.h"

#include "book/bookshape.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRadialGradient>
#include <QRegularExpression>

#include <cmath>

namespace demobook {

namespace {

// The chapter list in BookText needs at least this many entries, because chapters are fetched by
// index up to 11. It should stay even as well: the contents are split into two halves of
// ChapterCount / 2.
constexpr int ChapterCount = 12;
// Pages 0 to 3 are the cover, the about page and the two contents pages, so chapters start at 4.
// Adding front matter means moving this and ContentsPages together.
constexpr int FirstChapterPage = 4;
// The resources close the book on the last page the flip book shows; the pages after it,
// an empty endpaper and the back cover, it never shows.
const int ResourcesPage = tonquil::lastShownPage(PageCount - 1);
// This page is left blank and without a page number, yet it still takes up an index in the PDF.
const int EndpaperPage = ResourcesPage + 1;
// The first entry holds the heading and the first half of the chapters, the second the other half
// and the resources link. The first is also where the "contents" links on other pages lead.
constexpr int ContentsPages[] = {2, 3};

constexpr qreal Margin = 56;
constexpr qreal BodyTop = 78;
// Default lower limit for paragraph(). The page number is drawn from 852 down, so body text ends
// at least 20 points above it.
constexpr qreal BodyBottom = 832;
// Text is both measured and drawn at this width. Changing Margin therefore changes the wrapping,
// and with it how many paragraphs fit on a page.
constexpr qreal BodyWidth = PageWidthPt - 2 * Margin;

// Chapter openers carry a band of this colour across the top of the page.
const QColor bandColour(176, 28, 84);
const QColor inkColour(34, 32, 33);
const QColor softInk(96, 92, 94);
const QColor linkColour(0, 96, 184);
const QColor linkFill(232, 242, 252);
const QColor coverColour(26, 24, 25);
const QColor accentColour(255, 45, 160);

QFont sans(qreal size, bool bold = false)
{
    // Qt substitutes another family if this one is not installed. Line breaks and heights are
    // measured from the real font, so a substitute also shifts the link boxes placed below text.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(size);
    f.setBold(bold);
    return f;
}

QFont serif(qreal size, bool bold = false)
{
    // Same dependence on the installed font as sans(). With the writer at 72 dpi, a point size
    // here is also a size in painter units.
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPointSizeF(size);
    f.setBold(bold);
    return f;
}

// The first page of each chapter; the remaining pages are shared out so the
// last chapter ends just before the resources page.
QList<int> chapterStarts()
{
    QList<int> starts;
    // Pages to share among the chapters. With 100 pages, 100 / 12 gives 8 each and 4 are left
    // over, so chapters 0 to 3 get 9 pages and the others 8; the starts are then 4, 13, 22, 31,
    // 40, 48 and so on.
    const int pages = ResourcesPage - FirstChapterPage;
    int page = FirstChapterPage;
    for (int c = 0; c < ChapterCount; ++c) {
        starts.append(page);
        page += pages / ChapterCount + (c < pages % ChapterCount ? 1 : 0);
    }
    // An extra end marker after the last chapter. It lets the page count of any chapter be
    // computed as starts[c + 1] - starts[c], and it stops the chapter search in drawChapterPage().
    starts.append(ResourcesPage);
    return starts;
}

// Rounds the four edges and derives the size from them, instead of rounding the width and height.
// At a scale of 1, edges 10.4 and 20.6 become 10 and 21, so the width is 11; rounding the width
// 10.2 on its own would put the right edge at 20.
QRect toUnits(const QRectF &points)
{
    const int x = qRound(points.left() * UnitsWidth / PageWidthPt);
    const int y = qRound(points.top() * UnitsHeight / PageHeightPt);
    const int xx = qRound(points.right() * UnitsWidth / PageWidthPt);
    const int yy = qRound(points.bottom() * UnitsHeight / PageHeightPt);
    return QRect(x, y, xx - x, yy - y);
}

// Inverse of toUnits() for a rectangle already on whole units. The far edges are x + width and y +
// height because QRect::right() and bottom() are one less: x 100 and width 50 give right() 149,
// not 150.
QRectF toPoints(const QRect &units)
{
    const qreal sx = PageWidthPt / UnitsWidth;
    const qreal sy = PageHeightPt / UnitsHeight;
    return QRectF(QPointF(units.x() * sx, units.y() * sy),
                  QPointF((units.x() + units.width()) * sx, (units.y() + units.height()) * sy));
}

// A cheap fixed-seed generator: the pictures must come out the same every run.
struct Noise
{
    // The whole state of the generator. Unsigned arithmetic wraps modulo 2^32, which is well
    // defined, so a given seed gives the same sequence on every platform.
    quint32 state;
    // Returns a value from 0 to range - 1; range must be positive. It uses the upper 16 bits
    // because the low bits of this kind of generator repeat after short periods. From state 1 the
    // upper half of the next state is 15496, and 15496 % 17 gives 9.
    int next(int range)
    {
        state = state * 1664525u + 1013904223u;
        return int((state >> 16) % quint32(range));
    }
};

// Paints one book, once: draw() ends the painter, so a second run needs a new object. The writer
// and the text are held by reference and must outlive it. Helpers take a y position and return the
// next free one, which is how content flows down a page.
class BookPainter
{
public:
    // Opening the painter on the writer starts the first page, so page size, margins and
    // resolution have to be set on the writer before this object is built.
    BookPainter(QPdfWriter &writer, const BookText &text)
        : m_writer(writer), m_p(&writer), m_text(text), m_starts(chapterStarts())
    {
        m_p.setRenderHint(QPainter::Antialiasing);
    }

    QList<LinkBox> draw()
    {
        for (int page = 0; page < PageCount; ++page) {
            // Page 0 already exists once the painter is open. Calling newPage() for it too would
            // put a blank sheet in front and shift every page index in the link table.
            if (page > 0)
                m_writer.newPage();
            // Must be set before drawPage(): the layout choice, the page number and the page
            // stored with each link are all read from m_page.
            m_page = page;
            drawPage();
        }
        // Finishes the PDF output while the writer and its buffer are still alive.
        m_p.end();
        return m_links;
    }

private:
    // The covers and the endpaper return early and so get no page number. The endpaper needs no
    // drawing, because draw() has already added the empty page. Whatever is left after the named
    // pages belongs to a chapter.
    void drawPage()
    {
        if (m_page == 0)
            return drawCover();
        if (m_page == PageCount - 1)
            return drawBackCover();
        if (m_page == EndpaperPage)
            return;
        if (m_page == 1)
            drawAbout();
        else if (m_page == ContentsPages[0] || m_page == ContentsPages[1])
            drawContents();
        else if (m_page == ResourcesPage)
            drawResources();
        else
            drawChapterPage();
        drawFolio();
    }

    void drawFolio()
    {
        m_p.setFont(sans(9));
        m_p.setPen(softInk);
        // The reader counts pages from 0, so the printed number is the page's index.
        const Qt::Alignment side = m_page % 2 ? Qt::AlignRight : Qt::AlignLeft;
        m_p.drawText(QRectF(Margin, 852, BodyWidth, 20), side | Qt::AlignVCenter, QString::number(m_page));
    }

    // Draws a link box around the wanted area, snapped to whole page units so
    // the table row describes exactly what is on the page. Returns the box.
    QRectF linkBox(const QRectF &wanted, const QString &label, std::optional<int> target, const QString &url,
                   const QString &trailing = {})
    {
        // Rounding to units and converting back means the painted box and the recorded rectangle
        // share the same edges. Painting the wanted area directly could leave them up to half a
        // unit apart.
        const QRect units = toUnits(wanted);
        const QRectF box = toPoints(units);
        m_p.setPen(QPen(linkColour, 1.2));
        m_p.setBrush(linkFill);
        m_p.drawRect(box);
        // Clears the fill so that shapes drawn after the link are outlined only, unless they set a
        // brush of their own.
        m_p.setBrush(Qt::NoBrush);
        m_p.setFont(sans(10.5));
        m_p.setPen(linkColour);
        // Insets the text 10 points at each side. The label and the trailing text share this one
        // line, so a long label would run into the trailing page number.
        const QRectF inner = box.adjusted(10, 0, -10, 0);
        m_p.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, label);
        if (!trailing.isEmpty())
            m_p.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, trailing);
        // target is the page to jump to and url the address. Either may be absent: no target is an
        // empty optional, no address an empty string.
        m_links.append({m_page, units, target, url});
        return box;
    }

    // Measures with the font already set, since boundingRect() uses the painter's current font.
    // The height of 1000 only gives wrapped lines room. Returns the y 10 points below the last
    // line, and does not check the page bottom.
    qreal heading(qreal y, const QString &text, qreal size = 15)
    {
        m_p.setFont(sans(size, true));
        m_p.setPen(inkColour);
        const QRectF r = m_p.boundingRect(QRectF(Margin, y, BodyWidth, 1000), Qt::TextWordWrap, text);
        m_p.drawText(r, Qt::TextWordWrap, text);
        return r.bottom() + 10;
    }

    // Draws a paragraph if it fits above bottom; returns the next line's y, or -1.
    qreal paragraph(qreal y, const QString &text, qreal bottom = BodyBottom)
    {
        m_p.setFont(serif(12.5));
        const QRectF r = m_p.boundingRect(QRectF(Margin, y, BodyWidth, 1000), Qt::TextWordWrap, text);
        // Nothing has been painted at this point, so a caller that gets -1 can keep its old y and
        // use the space for something else.
        if (r.bottom() > bottom)
            return -1;
        m_p.setPen(inkColour);
        // Draws at the full body width, not in the tighter measured rectangle, so that the lines
        // break where they did when measured.
        m_p.drawText(QRectF(Margin, y, BodyWidth, r.height()), Qt::TextWordWrap, text);
        return r.bottom() + 14;
    }

    // Centred small print below a picture; returns the y 16 points under it. The alignment flag
    // goes to both calls so the text is drawn where it was measured.
    qreal caption(qreal y, const QString &text)
    {
        m_p.setFont(sans(9));
        m_p.setPen(softInk);
        const QRectF r = m_p.boundingRect(QRectF(Margin, y, BodyWidth, 1000),
                                          Qt::TextWordWrap | Qt::AlignHCenter, text);
        m_p.drawText(r, Qt::TextWordWrap | Qt::AlignHCenter, text);
        return r.bottom() + 16;
    }

    void drawCover()
    {
        m_p.fillRect(QRectF(0, 0, PageWidthPt, PageHeightPt), coverColour);
        // A platter seen from above, with grooves and a glowing label.
        const QPointF centre(PageWidthPt / 2, 470);
        QRadialGradient glow(centre, 300);
        glow.setColorAt(0, QColor(90, 20, 70));
        glow.setColorAt(1, coverColour);
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(glow);
        m_p.drawEllipse(centre, 300, 300);
        m_p.setBrush(QColor(12, 12, 12));
        m_p.drawEllipse(centre, 210, 210);
        m_p.setBrush(Qt::NoBrush);
        // Radii run from 80 to 200 in steps of 6, between the label (70) and the rim (210). r % 4
        // alternates between 0 and 2, so every second groove gets the thicker 1.2 pen.
        for (int r = 80; r < 206; r += 6) {
            m_p.setPen(QPen(QColor(60, 58, 62), r % 4 ? 0.6 : 1.2));
            m_p.drawEllipse(centre, r, r);
        }
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(accentColour);
        m_p.drawEllipse(centre, 70, 70);
        m_p.setBrush(coverColour);
        m_p.drawEllipse(centre, 6, 6);
        // Tonearm.
        QPainterPath arm;
        arm.moveTo(560, 230);
        arm.lineTo(545, 520);
        arm.lineTo(490, 600);
        m_p.setBrush(Qt::NoBrush);
        m_p.setPen(QPen(QColor(200, 200, 205), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        m_p.drawPath(arm);
        m_p.setBrush(QColor(200, 200, 205));
        m_p.drawEllipse(QPointF(560, 230), 16, 16);
        // A waveform along the foot.
        QPainterPath wave;
        for (int i = 0; i <= 260; ++i) {
            const qreal x = 40 + i * (PageWidthPt - 80) / 260;
            // The fast sine shapes neighbouring bars and the slow one swells them in groups. The
            // factor 0.4 + 0.6 * ... stays between 0.4 and 1, so a bar reaches at most 18 points
            // above and below the centre line.
            const qreal a = 18 * std::abs(std::sin(i * 0.37)) * (0.4 + 0.6 * std::abs(std::sin(i * 0.05)));
            // Each bar is its own subpath. Without the moveTo() the bars would be joined into a
            // zigzag.
            wave.moveTo(x, 790 - a);
            wave.lineTo(x, 790 + a);
        }
        m_p.setPen(QPen(accentColour, 1.2));
        m_p.drawPath(wave);

        m_p.setPen(Qt::white);
        m_p.setFont(sans(30, true));
        m_p.drawText(QRectF(30, 60, PageWidthPt - 60, 110), Qt::AlignCenter | Qt::TextWordWrap, m_text.coverTitle);
        m_p.setFont(sans(14));
        m_p.setPen(QColor(220, 215, 220));
        m_p.drawText(QRectF(30, 170, PageWidthPt - 60, 30), Qt::AlignCenter, m_text.coverSubtitle);
        m_p.setFont(sans(10));
        m_p.drawText(QRectF(30, 830, PageWidthPt - 60, 30), Qt::AlignCenter, m_text.coverFooter);
    }

    void drawBackCover()
    {
        m_p.fillRect(QRectF(0, 0, PageWidthPt, PageHeightPt), coverColour);
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(accentColour);
        m_p.drawEllipse(QPointF(PageWidthPt / 2, 300), 40, 40);
        m_p.setBrush(coverColour);
        m_p.drawEllipse(QPointF(PageWidthPt / 2, 300), 5, 5);
        m_p.setPen(Qt::white);
        m_p.setFont(sans(22, true));
        m_p.drawText(QRectF(60, 380, PageWidthPt - 120, 40), Qt::AlignCenter, m_text.backCoverTitle);
        m_p.setFont(serif(12));
        m_p.setPen(QColor(220, 215, 220));
        m_p.drawText(QRectF(90, 440, PageWidthPt - 180, 200), Qt::AlignHCenter | Qt::TextWordWrap,
                     m_text.backCoverText);
    }

    void drawAbout()
    {
        qreal y = heading(BodyTop, m_text.aboutTitle, 20) + 10;
        for (const QString &text : m_text.aboutParagraphs)
            y = paragraph(y, text);
        y += 20;
        linkBox(QRectF(Margin, y, BodyWidth, 30), m_text.startLabel, ContentsPages[0], {},
                QStringLiteral("→ %1").arg(ContentsPages[0]));
        y += 50;
        // Carries a page and an address: the address wins when the box is clicked.
        const QString site = m_text.websiteLabel.mid(m_text.websiteLabel.indexOf(QStringLiteral("https://")));
        // Page 1 is this page itself, so the row holds both a page and an address.
        linkBox(QRectF(Margin, y, BodyWidth, 30), m_text.websiteLabel, 1, site);
    }

    void drawContents()
    {
        // With 12 chapters the first contents page lists indexes 0 to 5 and the second 6 to 11.
        const int half = ChapterCount / 2;
        const int first = m_page == ContentsPages[0] ? 0 : half;
        qreal y = BodyTop;
        if (m_page == ContentsPages[0])
            y = heading(y, m_text.contentsTitle, 24) + 20;
        else
            y += 4;
        for (int c = first; c < first + half; ++c) {
            // The number is padded to two characters with a space. The title goes in last, so a
            // percent sign followed by a digit in it is not taken for a placeholder.
            const QString label = QStringLiteral("%1   %2").arg(c + 1, 2).arg(m_text.chapters.at(c).title);
            linkBox(QRectF(Margin, y, BodyWidth, 34), label, m_starts.at(c), {}, QString::number(m_starts.at(c)));
            m_p.setFont(serif(10));
            m_p.setPen(softInk);
            const QRectF r = m_p.boundingRect(QRectF(Margin + 10, y + 42, BodyWidth - 20, 1000), Qt::TextWordWrap,
                                              m_text.chapters.at(c).paragraphs.first());
            m_p.drawText(r, Qt::TextWordWrap, m_text.chapters.at(c).paragraphs.first());
            // The next entry starts below the wrapped summary, so entry heights vary with the
            // text. Nothing here checks the page bottom; six entries with their opening paragraphs
            // have to fit.
            y = r.bottom() + 22;
        }
        if (m_page == ContentsPages[1]) {
            linkBox(QRectF(Margin, y + 6, BodyWidth, 30), m_text.resourcesTitle, ResourcesPage, {},
                    QString::number(ResourcesPage));
        }
    }

    void drawResources()
    {
        qreal y = heading(BodyTop, m_text.resourcesTitle, 20) + 6;
        y = paragraph(y, m_text.resourcesIntro) + 10;
        // Every third chapter, indexes 0, 3, 6 and 9, which makes four reference links.
        for (int c = 0; c < ChapterCount; c += 3) {
            const ChapterText &chapter = m_text.chapters.at(c);
            const QString url = referenceUrl(chapter);
            linkBox(QRectF(Margin, y, BodyWidth, 30), m_text.referenceLabel.arg(url), {}, url);
            y += 42;
        }
        // One reference address carries a comma, as real query strings do.
        const QString mixed = QStringLiteral("https://www.norvane.example/reference/eq?bands=low,mid,high");
        linkBox(QRectF(Margin, y, BodyWidth, 30), m_text.referenceLabel.arg(mixed), {}, mixed);
        y += 60;
        linkBox(QRectF(Margin, y, BodyWidth, 30), m_text.backToContents, ContentsPages[0], {},
                QStringLiteral("→ %1").arg(ContentsPages[0]));
    }

    QString videoUrl(int chapter) const
    {
        // English addresses have no language part; another language adds its code and a slash,
        // such as "es/". referenceUrl() follows the same rule.
        const QString lang = m_text.code == u"en" ? QString() : m_text.code + u'/';
        // The lesson number counts from 1 and is zero-padded to two digits, so chapter index 0
        // ends in "lesson-01".
        return QStringLiteral("https://video.example/tonquil/%1lesson-%2").arg(lang).arg(chapter + 1, 2, 10, QChar(u'0'));
    }

    QString referenceUrl(const ChapterText &chapter) const
    {
        const QString lang = m_text.code == u"en" ? QString() : m_text.code + u'/';
        return QStringLiteral("https://www.norvane.example/%1reference/%2").arg(lang, chapter.topic);
    }

    void drawChapterPage()
    {
        int chapter = 0;
        // Finds the last chapter starting at or before this page. The loop ends because the
        // closing marker in m_starts is the resources page, which is greater than any chapter
        // page.
        while (m_starts.at(chapter + 1) <= m_page)
            ++chapter;
        const ChapterText &text = m_text.chapters.at(chapter);
        // k is the page's position within its chapter, with 0 as the opener. The fixed content
        // below hangs on k and not on the page number, so it moves along when chapters are
        // resized.
        const int k = m_page - m_starts.at(chapter);
        const int pages = m_starts.at(chapter + 1) - m_starts.at(chapter);

        // Paragraphs cycle through the chapter's own and the general advice.
        QStringList pool = text.paragraphs;
        // Starts the general paragraphs at a different one per chapter. With five of them, chapter
        // 2 gets the order 2, 3, 4, 0, 1. An empty list skips the loop, so the modulo does not
        // divide by zero.
        for (int i = 0; i < m_text.generalParagraphs.size(); ++i)
            pool.append(m_text.generalParagraphs.at((i + chapter) % m_text.generalParagraphs.size()));
        // Moves the starting paragraph on by two per page, plus an offset per chapter. With 8
        // paragraphs, page 3 of chapter 2 starts at (6 + 2) % 8 = 0. The pool must not be empty.
        int next = (k * 2 + chapter) % pool.size();
        // Never the same paragraph twice on one page.
        auto fill = [&](qreal y, int limit = 8) {
            // Draws until the limit is reached or a paragraph does not fit. next is captured by
            // reference, so a second call on the same page carries on where the first stopped.
            for (int n = 0; n < limit && y >= 0; ++n) {
                const qreal after = paragraph(y, pool.at(next));
                // The -1 stays in after, so fill() returns the y below the last paragraph drawn,
                // and callers can place a picture or link there even when the page ran full.
                if (after < 0)
                    break;
                y = after;
                next = (next + 1) % pool.size();
            }
            return y;
        };

        // The opener has a fixed layout and does not use fill(). It reads paragraphs 0, 1 and 2
        // directly, so each chapter needs at least three.
        if (k == 0) {
            m_p.fillRect(QRectF(0, 0, PageWidthPt, 150), bandColour);
            m_p.setPen(QColor(255, 220, 235));
            m_p.setFont(sans(13, true));
            m_p.drawText(QRectF(Margin, 40, BodyWidth, 24), Qt::AlignLeft, m_text.chapterLabel.arg(chapter + 1));
            m_p.setPen(Qt::white);
            m_p.setFont(sans(26, true));
            m_p.drawText(QRectF(Margin, 70, BodyWidth, 50), Qt::AlignLeft | Qt::AlignVCenter, text.title);
            qreal y = paragraph(180, text.paragraphs.at(0));
            const QRectF area(Margin + 20, y + 6, BodyWidth - 40, 230);
            drawDiagram(area, chapter);
            y = caption(area.bottom() + 8, text.drawingCaption);
            y = paragraph(y, text.paragraphs.at(1));
            // If the second paragraph did not fit, y is -1, and drawing the third there would put
            // it at the top of the page over the band.
            if (y >= 0)
                paragraph(y, text.paragraphs.at(2));
            return;
        }

        // Running head.
        m_p.setFont(sans(9));
        m_p.setPen(softInk);
        m_p.drawText(QRectF(Margin, 30, BodyWidth, 16), m_page % 2 ? Qt::AlignRight : Qt::AlignLeft,
                     QStringLiteral("%1 · %2").arg(m_text.chapterLabel.arg(chapter + 1), text.title));
        m_p.setPen(QPen(QColor(210, 205, 208), 0.8));
        m_p.drawLine(QPointF(Margin, 50), QPointF(PageWidthPt - Margin, 50));

        // Section titles rotate by page and by chapter, so neighbouring pages get successive
        // titles. The list must not be empty.
        const QString section = m_text.sectionTitles.at((k + chapter) % m_text.sectionTitles.size());
        qreal y = heading(BodyTop, section);
        if (k == 2) {
            // One paragraph above the picture; the fill() after the caption takes whatever room is
            // left.
            y = fill(y, 1);
            const QImage picture = makePicture(chapter);
            // Keeps the picture's 480 by 300 proportions, a height of 0.625 times the width. The
            // order matters: multiplying the real width first keeps the division in floating
            // point, whereas height() / width() on its own is integer division and gives 0.
            const QRectF target(Margin + 40, y + 4, BodyWidth - 80, (BodyWidth - 80) * picture.height() / picture.width());
            m_p.drawImage(target, picture);
            y = caption(target.bottom() + 8, text.pictureCaption);
            fill(y);
        } else if (k == 3) {
            y = fill(y, 1);
            const QString url = videoUrl(chapter);
            linkBox(QRectF(Margin, y + 4, BodyWidth, 32), m_text.videoLabel.arg(url), {}, url);
            // The link box ends at y + 36, so text resumes 20 points below it.
            fill(y + 56);
        } else if (k == 8) {
            y = fill(y, 2);
            const QString url = referenceUrl(text);
            linkBox(QRectF(Margin, y + 4, BodyWidth, 32), m_text.referenceLabel.arg(url), {}, url);
            fill(y + 56);
        } else if (k == pages - 1) {
            y = fill(y, 2);
            m_p.setFont(serif(11));
            // The exercise is measured first because its background has to be painted before the
            // text and needs the final height. Starting at y + 34 leaves room for the practice
            // title.
            const QRectF r = m_p.boundingRect(QRectF(Margin + 14, y + 34, BodyWidth - 28, 1000),
                                              Qt::TextWordWrap, text.exercise);
            m_p.fillRect(QRectF(Margin, y, BodyWidth, r.bottom() - y + 14), QColor(244, 240, 236));
            m_p.setPen(bandColour);
            m_p.setFont(sans(11, true));
            m_p.drawText(QRectF(Margin + 14, y + 10, BodyWidth - 28, 20), Qt::AlignLeft, m_text.practiceTitle);
            m_p.setPen(inkColour);
            // Back to the font used for measuring; the title changed it, and a different font
            // would wrap differently from r.
            m_p.setFont(serif(11));
            m_p.drawText(r, Qt::TextWordWrap, text.exercise);
        } else {
            fill(y);
        }
    }

    void drawDiagram(const QRectF &area, int chapter)
    {
        // The drawings below change pen, brush and font freely. Saving and restoring keeps those
        // changes from reaching the caption and text that follow.
        m_p.save();
        m_p.setPen(QPen(QColor(200, 196, 198), 0.8));
        m_p.setBrush(QColor(250, 248, 249));
        m_p.drawRoundedRect(area, 6, 6);
        const QRectF r = area.adjusted(18, 18, -18, -18);
        // The drawings rely on this: paths and ellipses they draw without setting a brush come out
        // as outlines.
        m_p.setBrush(Qt::NoBrush);
        // The chapter index picks the drawing, so reordering chapters means reordering these
        // cases. The last chapter, index 11, takes the default branch.
        switch (chapter) {
        case 0: drawSetup(r); break;
        case 1: drawBeatGrids(r); break;
        case 2: drawWaveforms(r, 2, true); break;
        case 3: drawPhrases(r); break;
        case 4: drawEqCurves(r); break;
        case 5: drawCues(r); break;
        case 6: drawMeters(r); break;
        case 7: drawCrossfaderCurves(r); break;
        case 8: drawKeyWheel(r); break;
        case 9: drawEcho(r); break;
        case 10: drawEnergy(r); break;
        default: drawWaveforms(r, 1, false); break;
        }
        m_p.restore();
    }

    // Height of sample i as a fraction. Every 16 samples a beat starts at full strength and decays
    // to exp(-3), about 0.05, at the end. The terms keep the result between 0.15 and 0.95, and
    // seed shifts the sines so that two waveforms differ.
    static qreal amplitude(int i, int seed)
    {
        const qreal beat = std::exp(-(i % 16) / 5.0);
        return 0.25 + 0.6 * beat * (0.7 + 0.3 * std::sin(i * 0.9 + seed)) + 0.1 * std::sin(i * 2.3 + seed * 3);
    }

    void waveform(const QRectF &r, int seed, const QColor &colour)
    {
        QPainterPath path;
        // One bar about every 1.5 points. The rectangle must be at least 1.5 wide, or steps is 0
        // and the division below has no meaningful result.
        const int steps = int(r.width() / 1.5);
        for (int i = 0; i <= steps; ++i) {
            const qreal x = r.left() + i * r.width() / steps;
            const qreal a = r.height() / 2 * std::min<qreal>(1.0, amplitude(i, seed));
            path.moveTo(x, r.center().y() - a);
            path.lineTo(x, r.center().y() + a);
        }
        m_p.setPen(QPen(colour, 1.0));
        m_p.drawPath(path);
    }

    void drawWaveforms(const QRectF &r, int count, bool beatLines)
    {
        const qreal h = r.height() / count;
        // Splits the area into count rows with a 6 point gap above and below each. Seeds 1 and 6
        // give the two rows different shapes.
        for (int i = 0; i < count; ++i)
            waveform(QRectF(r.left(), r.top() + i * h + 6, r.width(), h - 12), i * 5 + 1,
                     i ? linkColour : bandColour);
        if (beatLines) {
            m_p.setPen(QPen(QColor(40, 40, 40, 120), 0.8, Qt::DashLine));
            for (qreal x = r.left(); x <= r.right(); x += r.width() / 16)
                m_p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        }
    }

    void drawSetup(const QRectF &r)
    {
        const qreal deckW = r.width() * 0.34;
        const QRectF left(r.left(), r.top() + 20, deckW, r.height() - 40);
        const QRectF right(r.right() - deckW, r.top() + 20, deckW, r.height() - 40);
        // The mixer takes what the two decks leave free, less a 20 point gap on each side, so
        // changing deckW resizes it too.
        const QRectF mixer(left.right() + 20, r.top() + 10, right.left() - left.right() - 40, r.height() - 20);
        m_p.setPen(QPen(inkColour, 1.4));
        for (const QRectF &deck : {left, right}) {
            m_p.drawRoundedRect(deck, 6, 6);
            const qreal radius = std::min(deck.width(), deck.height()) * 0.38;
            m_p.drawEllipse(deck.center(), radius, radius);
            m_p.drawEllipse(deck.center(), radius * 0.3, radius * 0.3);
        }
        m_p.drawRoundedRect(mixer, 4, 4);
        for (int ch = 0; ch < 2; ++ch) {
            const qreal x = mixer.left() + mixer.width() * (ch ? 0.7 : 0.3);
            for (int k = 0; k < 3; ++k)
                m_p.drawEllipse(QPointF(x, mixer.top() + 20 + k * 22), 7, 7);
            m_p.drawLine(QPointF(x, mixer.top() + 90), QPointF(x, mixer.bottom() - 40));
            // The second channel's handle sits 20 points lower than the first.
            m_p.fillRect(QRectF(x - 8, mixer.top() + 110 + ch * 20, 16, 8), bandColour);
        }
        m_p.drawLine(QPointF(mixer.left() + 15, mixer.bottom() - 18), QPointF(mixer.right() - 15, mixer.bottom() - 18));
        m_p.fillRect(QRectF(mixer.center().x() - 5, mixer.bottom() - 26, 10, 16), bandColour);
        m_p.setPen(QPen(linkColour, 1.2, Qt::DashLine));
        m_p.drawLine(QPointF(left.right(), left.center().y()), QPointF(mixer.left(), left.center().y()));
        m_p.drawLine(QPointF(right.left(), right.center().y()), QPointF(mixer.right(), right.center().y()));
    }

    void drawBeatGrids(const QRectF &r)
    {
        for (int row = 0; row < 2; ++row) {
            const qreal y = r.top() + r.height() * (row ? 0.72 : 0.28);
            // The upper row divides the width by 16 and the lower by 17, so the ticks drift apart:
            // the fourth one lies at 0.25 of the width above and about 0.235 below.
            const qreal step = r.width() / (row ? 17.0 : 16.0);
            m_p.setPen(QPen(softInk, 0.8));
            m_p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
            // The 0.01 tolerance keeps the tick at the right edge, which rounding could otherwise
            // push just past the limit.
            for (int i = 0; r.left() + i * step <= r.right() + 0.01; ++i) {
                const qreal x = r.left() + i * step;
                const qreal h = i % 4 == 0 ? 28 : 16;
                m_p.setPen(QPen(row ? linkColour : bandColour, i % 4 == 0 ? 2.4 : 1.4));
                m_p.drawLine(QPointF(x, y - h), QPointF(x, y + h));
            }
        }
    }

    void drawPhrases(const QRectF &r)
    {
        const qreal heights[] = {0.35, 0.6, 1.0, 0.45};
        const qreal w = r.width() / 4;
        for (int i = 0; i < 4; ++i) {
            // Only 80 percent of the height is used, which leaves space over the tallest block for
            // its label.
            const qreal h = r.height() * 0.8 * heights[i];
            const QRectF block(r.left() + i * w + 4, r.bottom() - h, w - 8, h);
            QColor c = bandColour;
            c.setAlphaF(0.35 + 0.15 * i);
            m_p.fillRect(block, c);
            m_p.setPen(QPen(inkColour, 1));
            m_p.drawRect(block);
            // Fifteen lines split a block into 16 bars, with every fourth line thicker. The labels
            // match: block 0 reads 1–16 and block 3 reads 49–64.
            for (int bar = 1; bar < 16; ++bar) {
                const qreal x = block.left() + bar * block.width() / 16;
                m_p.setPen(QPen(Qt::white, bar % 4 ? 0.4 : 1.2));
                m_p.drawLine(QPointF(x, block.top()), QPointF(x, block.bottom()));
            }
            m_p.setPen(inkColour);
            m_p.setFont(sans(9, true));
            m_p.drawText(QRectF(block.left(), block.top() - 18, block.width(), 16), Qt::AlignCenter,
                         QStringLiteral("%1–%2").arg(i * 16 + 1).arg(i * 16 + 16));
        }
    }

    void drawEqCurves(const QRectF &r)
    {
        m_p.setPen(QPen(QColor(200, 196, 198), 0.6));
        for (int i = 0; i <= 4; ++i)
            m_p.drawLine(QPointF(r.left(), r.top() + i * r.height() / 4), QPointF(r.right(), r.top() + i * r.height() / 4));
        const QColor colours[] = {bandColour, QColor(230, 140, 20), linkColour};
        const qreal centres[] = {0.15, 0.5, 0.85};
        const qreal gains[] = {-0.8, 0.0, 0.25};
        QPainterPath total;
        for (int band = 0; band < 3; ++band) {
            QPainterPath path;
            for (int i = 0; i <= 200; ++i) {
                const qreal t = i / 200.0;
                // A bell curve around the band's centre, with the gain as its peak. Since y grows
                // downwards, the gain is subtracted: -0.8 dips 0.4 of the height below the middle,
                // 0 is a flat line and 0.25 rises.
                const qreal g = gains[band] * std::exp(-std::pow((t - centres[band]) / 0.14, 2));
                const QPointF pt(r.left() + t * r.width(), r.center().y() - g * r.height() / 2);
                i ? path.lineTo(pt) : path.moveTo(pt);
            }
            m_p.setPen(QPen(colours[band], 1.6));
            m_p.drawPath(path);
        }
    }

    void drawCues(const QRectF &r)
    {
        const QRectF wave(r.left(), r.top() + 30, r.width(), r.height() - 40);
        const QRectF loop(wave.left() + wave.width() * 0.55, wave.top(), wave.width() * 0.12, wave.height());
        // Painted before the waveform so the tinted loop region stays behind it.
        m_p.fillRect(loop, QColor(0, 160, 90, 60));
        waveform(wave, 7, inkColour);
        const qreal cues[] = {0.05, 0.3, 0.8};
        const QColor colours[] = {bandColour, QColor(230, 140, 20), linkColour};
        for (int i = 0; i < 3; ++i) {
            const qreal x = wave.left() + cues[i] * wave.width();
            QPainterPath marker;
            marker.moveTo(x - 8, r.top());
            marker.lineTo(x + 8, r.top());
            marker.lineTo(x, r.top() + 14);
            marker.closeSubpath();
            m_p.fillPath(marker, colours[i]);
            m_p.setPen(QPen(colours[i], 1.2));
            m_p.drawLine(QPointF(x, r.top() + 14), QPointF(x, wave.bottom()));
        }
    }

    void drawMeters(const QRectF &r)
    {
        const int segments = 16;
        const qreal levels[] = {0.78, 0.72, 0.95, 0.6};
        const qreal w = r.width() / 8;
        for (int m = 0; m < 4; ++m) {
            // The width is cut into eighths and each meter takes one, starting half a column in:
            // 0.5, 2.5, 4.5 and 6.5.
            const qreal x = r.left() + (m * 2 + 0.5) * w;
            for (int s = 0; s < segments; ++s) {
                const qreal segH = r.height() / segments;
                const QRectF seg(x, r.bottom() - (s + 1) * segH + 1, w, segH - 2);
                // Counted from the bottom, segments 0 to 10 are green, 11 to 13 orange, 14 and 15
                // red.
                QColor c = s < 11 ? QColor(40, 170, 80) : s < 14 ? QColor(240, 150, 20) : QColor(220, 30, 30);
                // Segments above the level are faded, not left out. Level 0.78 gives 12.48, so
                // segments 0 to 12 are lit, the top two of them orange; 0.95 gives 15.2, which
                // lights all 16.
                if (s >= levels[m] * segments)
                    c.setAlpha(50);
                m_p.fillRect(seg, c);
            }
        }
    }

    void drawCrossfaderCurves(const QRectF &r)
    {
        m_p.setPen(QPen(softInk, 0.8));
        m_p.drawRect(r);
        for (int sharp = 0; sharp < 2; ++sharp) {
            for (int side = 0; side < 2; ++side) {
                QPainterPath path;
                for (int i = 0; i <= 100; ++i) {
                    const qreal t = i / 100.0;
                    const qreal u = side ? t : 1 - t;
                    // The smooth curve is a quarter sine: halfway across both sides are at about
                    // 0.707, so their squares add up to 1. The sharp one rises in a straight line
                    // and is full after a twelfth of the travel.
                    const qreal level = sharp ? std::min(1.0, u * 12) : std::sin(u * M_PI / 2);
                    const QPointF pt(r.left() + t * r.width(), r.bottom() - level * r.height() * 0.9);
                    i ? path.lineTo(pt) : path.moveTo(pt);
                }
                m_p.setPen(QPen(side ? linkColour : bandColour, sharp ? 1.0 : 2.2, sharp ? Qt::DashLine : Qt::SolidLine));
                m_p.drawPath(path);
            }
        }
    }

    void drawKeyWheel(const QRectF &r)
    {
        const QPointF c = r.center();
        const qreal outer = r.height() / 2;
        m_p.setFont(sans(7, true));
        for (int i = 0; i < 12; ++i) {
            for (int ring = 0; ring < 2; ++ring) {
                const qreal r1 = ring ? outer * 0.62 : outer;
                const qreal r0 = ring ? outer * 0.3 : outer * 0.62;
                QPainterPath seg;
                // Qt measures angles counter-clockwise from three o'clock. Segment i is centred at
                // 90 - i * 30, so number 1 is at the top and the rest follow clockwise; starting
                // 15 degrees earlier centres the 30 degree arc.
                const qreal a0 = 90 - i * 30 - 15;
                seg.arcMoveTo(QRectF(c.x() - r1, c.y() - r1, 2 * r1, 2 * r1), a0);
                seg.arcTo(QRectF(c.x() - r1, c.y() - r1, 2 * r1, 2 * r1), a0, 30);
                // Runs back along the inner radius in the opposite direction, so the outline
                // closes as a ring segment without crossing itself.
                seg.arcTo(QRectF(c.x() - r0, c.y() - r0, 2 * r0, 2 * r0), a0 + 30, -30);
                seg.closeSubpath();
                m_p.fillPath(seg, QColor::fromHsv((i * 30) % 360, ring ? 110 : 150, 235));
                m_p.setPen(QPen(Qt::white, 1));
                m_p.drawPath(seg);
                const qreal mid = (r0 + r1) / 2;
                const qreal angle = (90 - i * 30) * M_PI / 180;
                // The sine is subtracted because y grows downwards on the page, while Qt's angles
                // grow counter-clockwise.
                const QPointF at(c.x() + mid * std::cos(angle), c.y() - mid * std::sin(angle));
                m_p.setPen(inkColour);
                m_p.drawText(QRectF(at.x() - 12, at.y() - 6, 24, 12), Qt::AlignCenter,
                             QStringLiteral("%1%2").arg(i + 1).arg(ring ? u'A' : u'B'));
            }
        }
    }

    void drawEcho(const QRectF &r)
    {
        for (int i = 0; i < 12; ++i) {
            // Each bar is 0.72 times the one before: 1, 0.72, 0.52 and so on, down to about 0.03
            // for the twelfth.
            const qreal h = r.height() * std::pow(0.72, i);
            const qreal x = r.left() + i * r.width() / 12;
            QColor c = bandColour;
            // The floor matters for the last bar only: 1 - 11 * 0.08 would be 0.12 and is raised
            // to 0.15.
            c.setAlphaF(std::max(0.15, 1.0 - i * 0.08));
            m_p.fillRect(QRectF(x + 4, r.bottom() - h, r.width() / 12 - 8, h), c);
        }
    }

    void drawEnergy(const QRectF &r)
    {
        QPainterPath path;
        for (int i = 0; i <= 200; ++i) {
            const qreal t = i / 200.0;
            // A base line rising from 0.15 to 0.75 with five waves on it, whose swing grows from
            // 0.09 to 0.18.
            const qreal e = 0.15 + 0.6 * t + 0.18 * std::sin(t * 5 * 2 * M_PI) * (0.5 + t / 2);
            const QPointF pt(r.left() + t * r.width(), r.bottom() - std::clamp(e, 0.0, 1.0) * r.height());
            i ? path.lineTo(pt) : path.moveTo(pt);
        }
        // The fill needs a closed shape down to the base line. Closing a copy leaves path open, so
        // the stroke below follows the curve and not the edges of the area.
        QPainterPath area = path;
        area.lineTo(r.bottomRight());
        area.lineTo(r.bottomLeft());
        area.closeSubpath();
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, QColor(176, 28, 84, 120));
        g.setColorAt(1, QColor(176, 28, 84, 10));
        m_p.fillPath(area, g);
        m_p.setPen(QPen(bandColour, 2));
        m_p.drawPath(path);
    }

    // A made-up "photo" of a turntable, drawn pixel by pixel so it is embedded as an image.
    static QImage makePicture(int chapter)
    {
        // Four bytes per pixel in QRgb layout, which the row cast in the grain loop depends on.
        QImage image(480, 300, QImage::Format_RGB32);
        // Steps the hue by 29 degrees per chapter, so all twelve pictures differ in colour:
        // chapter 0 gets 300, chapter 3 gets 387 % 360 = 27.
        const int hue = (chapter * 29 + 300) % 360;
        {
            // The painter lives in its own block so that it has finished with the image before the
            // pixels are edited directly.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            QLinearGradient bg(0, 0, 480, 300);
            bg.setColorAt(0, QColor::fromHsv(hue, 120, 90));
            bg.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 160, 30));
            p.fillRect(image.rect(), bg);
            // Plinth.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(45, 44, 48));
            p.drawRoundedRect(QRectF(50, 30, 380, 250), 14, 14);
            // Platter with grooves.
            const QPointF c(210, 155);
            QRadialGradient platter(c, 115, QPointF(170, 110));
            platter.setColorAt(0, QColor(70, 70, 74));
            platter.setColorAt(1, QColor(10, 10, 12));
            p.setBrush(platter);
            p.drawEllipse(c, 110, 110);
            p.setBrush(Qt::NoBrush);
            for (int r = 40; r < 106; r += 3) {
                // The opacity cycles with r % 7 between 14 and 32, giving the grooves an uneven
                // sheen.
                p.setPen(QPen(QColor(255, 255, 255, 14 + (r % 7) * 3), 1));
                p.drawEllipse(c, r, r);
            }
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromHsv(hue, 200, 230));
            p.drawEllipse(c, 34, 34);
            p.setBrush(QColor(220, 220, 220));
            p.drawEllipse(c, 4, 4);
            // Tonearm.
            p.setPen(QPen(QColor(205, 205, 210), 6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(380, 60), QPointF(372, 200));
            p.drawLine(QPointF(372, 200), QPointF(300, 238));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(160, 160, 165));
            p.drawEllipse(QPointF(380, 60), 18, 18);
            // Pitch fader.
            p.setBrush(QColor(25, 25, 28));
            p.drawRect(QRectF(395, 150, 12, 110));
            p.setBrush(QColor(230, 230, 230));
            p.drawRect(QRectF(388, 190, 26, 10));
            // A soft light from the top left.
            QRadialGradient light(QPointF(120, 40), 320);
            light.setColorAt(0, QColor(255, 240, 220, 70));
            light.setColorAt(1, QColor(255, 240, 220, 0));
            p.fillRect(image.rect(), light);
        }
        // Film grain.
        Noise noise{quint32(chapter + 1)};
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // Ranges from -8 to 8. The same offset goes to red, green and blue, so the grain
                // mainly changes brightness and not colour.
                const int d = noise.next(17) - 8;
                const QRgb px = line[x];
                // qRgb() keeps just the low 8 bits of each part, so without the clamp a bright 258
                // would wrap round to 2 and show as a dark speck.
                line[x] = qRgb(std::clamp(qRed(px) + d, 0, 255), std::clamp(qGreen(px) + d, 0, 255),
                               std::clamp(qBlue(px) + d, 0, 255));
            }
        }
        return image;
    }

    QPdfWriter &m_writer;
    QPainter m_p;
    const BookText &m_text;
    // First page of each chapter plus the closing marker, so it holds one entry more than there
    // are chapters.
    QList<int> m_starts;
    QList<LinkBox> m_links;
    int m_page = 0;
};

// Quotes a field when it holds a comma or a quote, doubling inner quotes: a,b becomes "a,b" and
// a"b becomes "a""b". Other text, including an empty string, passes through unchanged as UTF-8.
QByteArray csvField(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"'))
        return text.toUtf8();
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return '"' + quoted.toUtf8() + '"';
}

} // namespace

Book drawBook(Language language)
{
    const BookText &text = bookText(language);
    Book book;
    QBuffer buffer(&book.pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QSizeF(PageWidthPt, PageHeightPt), QPageSize::Point,
                                     QStringLiteral("Course page")));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(72); // one painter unit is one point
        writer.setTitle(text.coverTitle);
        writer.setCreator(QStringLiteral("Norvane Tonquil demo book generator"));
        BookPainter painter(writer, text);
        book.links = painter.draw();
    }
    book.pdf = fixCreationDate(book.pdf);
    return book;
}

// Overwrites the time stamp and zone in place, without changing the length. A PDF's
// cross-reference table stores byte offsets, so inserting or removing a byte would break it.
QByteArray fixCreationDate(QByteArray pdf)
{
    // "/CreationDate (D:20240102030405+01'00')": keep the length, fix the digits.
    static const QRegularExpression date(QStringLiteral("/CreationDate \\(D:([0-9]{14})([^)]*)\\)"));
    // Latin-1 turns each byte into exactly one character, so match positions in this string are
    // also byte positions in pdf. UTF-8 decoding would shift them after binary data.
    const QString latin = QString::fromLatin1(pdf);
    auto it = date.globalMatch(latin);
    while (it.hasNext()) {
        const auto match = it.next();
        QByteArray fixed = "20000101000000";
        // The replacement is 14 digits like the match, so the positions of later matches, found in
        // the unchanged copy, still hold.
        pdf.replace(match.capturedStart(1), 14, fixed);
        const QString zone = match.captured(2);
        QByteArray zoneFixed = zone.toLatin1();
        for (char &ch : zoneFixed)
            if (ch >= '0' && ch <= '9')
                ch = '0';
        // Together with the zeroed digits this makes every numeric zone the same: -05'00' becomes
        // +00'00'. A zone without a sign keeps its other characters, and an empty one replaces
        // nothing.
        if (!zoneFixed.isEmpty() && (zoneFixed[0] == '+' || zoneFixed[0] == '-'))
            zoneFixed[0] = '+';
        pdf.replace(match.capturedStart(2), zoneFixed.size(), zoneFixed);
    }
    return pdf;
}

// Writes the header and then one row per link, in the order of the books and their link lists.
// Each row ends in a newline, the last included, and an empty list gives just the header.
QByteArray linksCsv(const QList<BookLinks> &books)
{
    QByteArray csv = "libroID,page,x,y,xx,yy,irpagina,url\n";
    for (const BookLinks &book : books) {
        for (const LinkBox &link : book.links) {
            csv += QByteArray::number(book.bookId) + ',' + QByteArray::number(link.page) + ','
                 + QByteArray::number(link.units.x()) + ',' + QByteArray::number(link.units.y()) + ','
                 + QByteArray::number(link.right()) + ',' + QByteArray::number(link.bottom()) + ','
                 + (link.target ? QByteArray::number(*link.target) : QByteArray()) + ','
                 + csvField(link.url) + '\n';
        }
    }
    return csv;
}

} // namespace demobook
