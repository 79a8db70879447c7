// The page-turn sound decoded into samples: the real sound, a long one cut short, and
// bytes that are no sound at all.
#include "flipbook/soundclip.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

QByteArray turnSoundBytes()
{
    QFile file(QDir::cleanPath(QStringLiteral(TONQUIL_TEST_DATA "/../../resources/sound/flipsound.mp3")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool silent(const QByteArray &samples)
{
    return samples.count('\0') == samples.size();
}

} // namespace

class TestSoundClip : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decodesTheTurnSound()
    {
        const QByteArray bytes = turnSoundBytes();
        QVERIFY(!bytes.isEmpty());
        const tonquil::SoundClip clip = tonquil::decodeMp3(bytes, 10000);
        QCOMPARE(clip.sampleRate, 22050);
        QCOMPARE(clip.channels, 1);
        // 0.42 s made, and the encoder's padding of a few frames.
        QVERIFY2(clip.durationMs() >= 400 && clip.durationMs() <= 520, qPrintable(QString::number(clip.durationMs())));
        QCOMPARE(clip.samples.size() % 2, 0);
        QVERIFY(!silent(clip.samples));
    }

    // A long file in the sound's place is kept only as far as a turn can use it.
    void aLongSoundIsCutAtTheLimit()
    {
        const QByteArray once = turnSoundBytes();
        const QByteArray fiveTimes = once.repeated(5);
        const tonquil::SoundClip whole = tonquil::decodeMp3(fiveTimes, 10000);
        QVERIFY2(whole.durationMs() >= 2000, qPrintable(QString::number(whole.durationMs())));
        const tonquil::SoundClip cut = tonquil::decodeMp3(fiveTimes, 600);
        QCOMPARE(cut.samples.size(), qsizetype(600 * 22050 / 1000 * 2));
        QCOMPARE(cut.samples, whole.samples.left(cut.samples.size()));
    }

    void bytesThatHoldNoSoundGiveNone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("zeros") << QByteArray(64, '\0');
        QTest::newRow("text") << QByteArray("this is not a sound, only some words in a file\n").repeated(40);
        QTest::newRow("a PDF") << QByteArray("%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\n%%EOF\n");
        QTest::newRow("the sound's first bytes") << turnSoundBytes().left(40);
    }
    void bytesThatHoldNoSoundGiveNone()
    {
        QFETCH(QByteArray, bytes);
        const tonquil::SoundClip clip = tonquil::decodeMp3(bytes, 10000);
        QVERIFY(clip.isEmpty());
        QCOMPARE(clip.durationMs(), 0);
    }

    // A file cut off part way plays what it holds.
    void aTruncatedSoundKeepsItsStart()
    {
        const QByteArray bytes = turnSoundBytes();
        const tonquil::SoundClip whole = tonquil::decodeMp3(bytes, 10000);
        const tonquil::SoundClip half = tonquil::decodeMp3(bytes.left(bytes.size() / 2), 10000);
        QVERIFY(!half.isEmpty());
        QCOMPARE(half.sampleRate, whole.sampleRate);
        QVERIFY(half.durationMs() > 100 && half.durationMs() < whole.durationMs());
    }
};

QTEST_GUILESS_MAIN(TestSoundClip)
#include "tst_soundclip.moc"
