// Objects read one at a time out of an object stream: as qpdf's library reads them, and left
// to it when the stream's list of objects cannot be trusted.
#include "pdf/objectstreamreader.h"
#include "testsupport.h"

#include <QTest>

#include <qpdf/QPDF.hh>

namespace {

// Objects 2 to 5 lie in the stream, at offsets 0, 42, 98 and 122 of its objects.
const QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] >>",
                                "[3 0 R /XYZ 0 300 null]", "(the fifth)"};

std::unique_ptr<QPDF> opened(const QByteArray &book)
{
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    pdf->processMemoryFile("book", book.constData(), size_t(book.size()));
    return pdf;
}

} // namespace

class TestObjectStreamReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readAsQpdfReadsThem()
    {
        const QByteArray book = testsupport::assemblePackedPdf(objects);
        const auto pdf = opened(book);
        const auto reference = opened(book);
        tonquil::ObjectStreamReader reader(*pdf);
        for (int number : {4, 2, 5, 3}) {
            QPDFObjectHandle object = reader.resolved(pdf->getObject(number, 0));
            QVERIFY2(!object.isIndirect(), QByteArray::number(number).constData());
            QCOMPARE(QByteArray::fromStdString(object.unparseResolved()),
                     QByteArray::fromStdString(reference->getObject(number, 0).unparseResolved()));
        }
        // What the object refers to stays a reference, for the caller to follow or not.
        QPDFObjectHandle destination = reader.resolved(pdf->getObject(4, 0));
        QVERIFY(destination.getArrayItem(0).isIndirect());
        QCOMPARE(destination.getArrayItem(0).getObjGen(), QPDFObjGen(3, 0));
        // An object that lies apart, or no object at all, is left as it is.
        QVERIFY(reader.resolved(pdf->getObject(1, 0)).isIndirect());
        QVERIFY(reader.resolved(pdf->getObject(40, 0)).isIndirect());
        QCOMPARE(reader.resolved(QPDFObjectHandle::newInteger(7)).getIntValue(), 7LL);
    }

    // A list of objects and offsets that cannot be trusted leaves the object to qpdf's library.
    void aDamagedListLeavesTheObjectToQpdf_data()
    {
        QTest::addColumn<QByteArray>("header");     // null: as written
        QTest::addColumn<QByteArray>("dictionary"); // null: as written
        QTest::addColumn<bool>("readAlone");
        QTest::newRow("as written") << QByteArray() << QByteArray() << true;
        QTest::newRow("listed out of order") << QByteArray("5 122 4 98 3 42 2 0") << QByteArray() << true;
        QTest::newRow("an offset past the end") << QByteArray("2 0 3 42 4 9800 5 122") << QByteArray() << false;
        QTest::newRow("an offset before the objects") << QByteArray("2 0 3 42 4 -5 5 122") << QByteArray() << false;
        QTest::newRow("a word for a number") << QByteArray("2 0 3 42 4 x 5 122") << QByteArray() << false;
        QTest::newRow("a number too big for any") << QByteArray("2 0 3 42 4 98 99999999999999999999 122")
                                                  << QByteArray() << false;
        QTest::newRow("the object listed twice") << QByteArray("2 0 3 42 4 98 4 122") << QByteArray() << false;
        QTest::newRow("the object not listed") << QByteArray("2 0 3 42 5 122 6 98") << QByteArray() << false;
        QTest::newRow("a count past the list") << QByteArray() << QByteArray("/N 5 /First 20") << false;
        QTest::newRow("a count past the stream") << QByteArray() << QByteArray("/N 2000000000 /First 20") << false;
        QTest::newRow("objects past the stream") << QByteArray() << QByteArray("/N 4 /First 99999") << false;
        QTest::newRow("no count") << QByteArray() << QByteArray("/First 20") << false;
    }
    void aDamagedListLeavesTheObjectToQpdf()
    {
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, dictionary);
        QFETCH(bool, readAlone);
        // qpdf reads the bytes where they lie: they must outlive it.
        const QByteArray book = testsupport::assemblePackedPdf(objects, header, dictionary);
        const auto pdf = opened(book);
        tonquil::ObjectStreamReader reader(*pdf);
        for (int attempt = 0; attempt < 2; ++attempt) {
            QPDFObjectHandle object = reader.resolved(pdf->getObject(4, 0));
            QCOMPARE(object.isIndirect(), !readAlone);
            if (readAlone)
                QCOMPARE(QByteArray::fromStdString(object.unparse()), QByteArray("[ 3 0 R /XYZ 0 300 null ]"));
            else
                QCOMPARE(object.getObjGen(), QPDFObjGen(4, 0));
        }
    }
};

TONQUIL_TEST_MAIN(TestObjectStreamReader)
#include "tst_objectstreamreader.moc"
