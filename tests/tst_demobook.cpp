// The demo book generator: reproducible output, page count and link boxes that
// match what is drawn on the pages.
#include "pdf/pdfdocument.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Row
{
    int libro = 0, page = 0, x = 0, y = 0, xx = 0, yy = 0;
    int target = -1; // -1: none
    QString url;
};

bool isLinkInk(QRgb px)
{
    return qBlue(px) > 120 && qBlue(px) - qRed(px) > 60;
}

// True if one of the pixels within a unit of (x, y) is the link boxes' stroke.
bool strokeNear(const QImage &image, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint p(x + dx, y + dy);
            if (image.rect().contains(p) && isLinkInk(image.pixel(p)))
                return true;
        }
    return false;
}

// The pages the flip book shows of a book: never the front cover; with an even last
// index the last spread is one lone page and the two pages after it stay hidden.
QSet<int> flipBookPages(int pageCount)
{
    const int lastIndex = pageCount - 1;
    const int lastShown = lastIndex % 2 == 0 ? lastIndex - 2 : lastIndex;
    QSet<int> shown;
    for (int page = 1; page <= lastShown; ++page)
        shown.insert(page);
    return shown;
}

} // namespace

class TestDemoBook : public QObject
{
    Q_OBJECT

    QTemporaryDir m_first;
    QTemporaryDir m_second;
    QList<Row> m_rows;

    static bool generate(const QString &dir)
    {
        QProcess process;
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/bin/tonquil_demobook"), {dir});
        return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
                && process.exitCode() == 0;
    }

    static bool load(tonquil::PdfDocument *document, const QString &path)
    {
        return document->loadFromData(testsupport::readBytes(path));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(generate(m_first.path()));
        QVERIFY(generate(m_second.path()));

        const QStringList lines = testsupport::readFile(m_first.filePath("links.csv")).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), QString("libroID,page,x,y,xx,yy,irpagina,url"));
        for (const QString &line : lines.mid(1)) {
            // Only the url, the last field, may hold commas (and is then quoted).
            const QStringList fields = line.split(',');
            QVERIFY2(fields.size() >= 8, qPrintable(line));
            Row row{fields[0].toInt(), fields[1].toInt(), fields[2].toInt(), fields[3].toInt(),
                    fields[4].toInt(), fields[5].toInt(), fields[6].isEmpty() ? -1 : fields[6].toInt(),
                    fields.mid(7).join(',')};
            if (row.url.startsWith('"'))
                row.url = row.url.mid(1, row.url.size() - 2).replace("\"\"", "\"");
            m_rows.append(row);
        }
    }

    void runsAreByteIdentical_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("english") << "book_en.pdf";
        QTest::newRow("spanish") << "book_es.pdf";
        QTest::newRow("links") << "links.csv";
    }

    void runsAreByteIdentical()
    {
        QFETCH(QString, file);
        const QByteArray first = testsupport::readBytes(m_first.filePath(file));
        QVERIFY(!first.isEmpty());
        QVERIFY(first == testsupport::readBytes(m_second.filePath(file)));
    }

    void booksHaveTheirPages_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("english") << "book_en.pdf";
        QTest::newRow("spanish") << "book_es.pdf";
    }

    void booksHaveTheirPages()
    {
        QFETCH(QString, file);
        tonquil::PdfDocument document;
        QVERIFY2(load(&document, m_first.filePath(file)), qPrintable(document.errorString()));
        QCOMPARE(document.pageCount(), 243);
        for (int page : {0, 1, 121, 242}) {
            const QSizeF size = document.pagePointSize(page);
            QVERIFY2(qAbs(size.width() / size.height() - 1268.0 / 1800.0) < 1e-3, qPrintable(QString::number(page)));
        }
    }

    // Rows lie on the page, and both books link from left and right pages,
    // including the lone pages of the first and last spreads.
    void rowsCoverBothBooksAndPageSides()
    {
        for (int libro : {1, 3}) {
            QSet<int> pages;
            int pageAndUrl = 0;
            for (const Row &row : std::as_const(m_rows)) {
                QVERIFY(row.libro == 1 || row.libro == 3);
                if (row.libro != libro)
                    continue;
                QVERIFY(row.page >= 0 && row.page <= 242);
                QVERIFY(0 <= row.x && row.x < row.xx && row.xx <= 703);
                QVERIFY(0 <= row.y && row.y < row.yy && row.yy <= 998);
                QVERIFY(row.target >= 0 || !row.url.isEmpty());
                QVERIFY(row.target < 243);
                pages.insert(row.page);
                if (row.target >= 0 && !row.url.isEmpty())
                    ++pageAndUrl;
            }
            QVERIFY(pages.contains(1));
            QVERIFY(pages.contains(240));
            QVERIFY(std::any_of(pages.begin(), pages.end(), [](int p) { return p > 3 && p < 240 && p % 2 == 0; }));
            QVERIFY(std::any_of(pages.begin(), pages.end(), [](int p) { return p > 3 && p < 240 && p % 2 == 1; }));
            QCOMPARE(pageAndUrl, 1);
        }
    }

    // A link is of use only on a page the flip book shows, and only if it turns to one.
    void linksLieOnShownPagesAndTurnToThem_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("libro");
        QTest::newRow("english") << "book_en.pdf" << 3;
        QTest::newRow("spanish") << "book_es.pdf" << 1;
    }

    void linksLieOnShownPagesAndTurnToThem()
    {
        QFETCH(QString, file);
        QFETCH(int, libro);
        tonquil::PdfDocument document;
        QVERIFY(load(&document, m_first.filePath(file)));
        const QSet<int> shown = flipBookPages(document.pageCount());
        int rows = 0;
        for (const Row &row : std::as_const(m_rows)) {
            if (row.libro != libro)
                continue;
            ++rows;
            const QString where = QString("row on page %1 to %2").arg(row.page).arg(row.target);
            QVERIFY2(shown.contains(row.page), qPrintable(where));
            QVERIFY2(row.target < 0 || shown.contains(row.target), qPrintable(where));
        }
        QVERIFY(rows > 0);
    }

    // Each row's box is stroked on the page at exactly its coordinates, and the
    // contents entries turn to the pages that open a chapter.
    void rowsMatchTheDrawnPages_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("libro");
        QTest::newRow("english") << "book_en.pdf" << 3;
        QTest::newRow("spanish") << "book_es.pdf" << 1;
    }

    void rowsMatchTheDrawnPages()
    {
        QFETCH(QString, file);
        QFETCH(int, libro);
        tonquil::PdfDocument document;
        QVERIFY(load(&document, m_first.filePath(file)));

        QHash<int, QImage> rendered;
        auto page = [&](int index) -> const QImage & {
            if (!rendered.contains(index)) // 703 pixels wide: one pixel per page unit
                rendered.insert(index, document.render(index, 703));
            return rendered[index];
        };
        for (const Row &row : std::as_const(m_rows)) {
            if (row.libro != libro)
                continue;
            const QImage &image = page(row.page);
            QCOMPARE(image.size(), QSize(703, 998));
            const int midX = (row.x + row.xx) / 2, midY = (row.y + row.yy) / 2;
            const QString where = QString("page %1 box %2,%3-%4,%5").arg(row.page).arg(row.x).arg(row.y).arg(row.xx).arg(row.yy);
            QVERIFY2(strokeNear(image, row.x, midY) && strokeNear(image, row.xx, midY)
                     && strokeNear(image, midX, row.y) && strokeNear(image, midX, row.yy), qPrintable(where));
            QVERIFY2(!strokeNear(image, row.x - 4, midY) && !strokeNear(image, midX, row.yy + 4), qPrintable(where));
        }

        // Chapter openers carry a coloured band across the top of the page.
        auto opensChapter = [&](int index) {
            const QImage small = document.render(index, 60);
            const QRgb px = small.pixel(30, 2);
            return qRed(px) > 140 && qGreen(px) < 80 && qBlue(px) < 130;
        };
        QSet<int> openers;
        for (int i = 0; i < document.pageCount(); ++i)
            if (opensChapter(i))
                openers.insert(i);
        QCOMPARE(openers.size(), 12);
        QSet<int> contentsTargets;
        for (const Row &row : std::as_const(m_rows))
            if (row.libro == libro && (row.page == 2 || row.page == 3) && openers.contains(row.target))
                contentsTargets.insert(row.target);
        QCOMPARE(contentsTargets, openers);
    }
};

QTEST_MAIN(TestDemoBook)
#include "tst_demobook.moc"
