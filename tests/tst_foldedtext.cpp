// Search as a reader expects it: case, accents, ligatures, hyphenated line ends, white space.
#include "base/foldedtext.h"
#include "testsupport.h"

#include <QTest>

using namespace tonquil;

// Each row gives a text, a word, the accent rule and the stretches that should be found, in order.
// The text is folded first and searched second, and every range that comes back is cut out of the
// unfolded text. A row therefore passes only when a hit in the folded text leads back to the right
// original characters, however many were dropped, joined or spread out by the folding. The rows
// share no state. The metatype declared here lets the accent rule travel in a test column.
Q_DECLARE_METATYPE(tonquil::AccentMatching)

class TestFoldedText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void matches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("word");
        QTest::addColumn<AccentMatching>("accents");
        QTest::addColumn<QStringList>("found"); // each as the original text it covers
        const auto ignore = AccentMatching::Ignore, match = AccentMatching::Match;
        QTest::newRow("case") << "Beatmatching and BEATMATCHING" << "beatmatching" << ignore
                              << QStringList{"Beatmatching", "BEATMATCHING"};
        QTest::newRow("accents set aside") << "La música, la MÚSICA y la musica" << "musica" << ignore
                                           << QStringList{"música", "MÚSICA", "musica"};
        QTest::newRow("accents in the word too") << "la musica" << "música" << ignore << QStringList{"musica"};
        QTest::newRow("accents matched when asked") << "la música y la musica" << "música" << match
                                                    << QStringList{"música"};
        // The word has one character for the accented letter where the text has two, so the range
        // covers seven characters of text for a word of six.
        QTest::newRow("a decomposed accent") << QString("m") + QChar(u'u') + QChar(0x0301) + "sica" << "música" << ignore
                                             << QStringList{QString("m") + QChar(u'u') + QChar(0x0301) + "sica"};
        // Hyphen and line break are passed over in matching but belong to the range: eight
        // characters with a bare line feed, nine with a carriage return before it.
        QTest::newRow("a word hyphenated at a line's end") << "the vec-\ntor is a vec-\r\ntor" << "vector" << ignore
                                                            << QStringList{"vec-\ntor", "vec-\r\ntor"};
        QTest::newRow("the engine's mark of a word broken at a line's end")
                << QString("the vec") + QChar(0xFFFE) + "tor" << "vector" << ignore
                << QStringList{QString("vec") + QChar(0xFFFE) + "tor"};
        // Unlike the row for "vector", a capital follows the break here, and the second name has
        // no break at all.
        QTest::newRow("a hyphen that joins words stays") << "a well-\nKnown name, well-known" << "wellknown" << ignore
                                                         << QStringList{};
        QTest::newRow("a hyphenated name is found with its hyphen") << "the cross-fader" << "cross-fader" << ignore
                                                                    << QStringList{"cross-fader"};
        QTest::newRow("a soft hyphen inside a word") << QString("beat") + QChar(0x00AD) + "matching" << "beatmatching"
                                                     << ignore << QStringList{QString("beat") + QChar(0x00AD) + "matching"};
        QTest::newRow("white space as one space") << "pitch\n  bend and pitch bend" << "pitch bend" << ignore
                                                  << QStringList{"pitch\n  bend", "pitch bend"};
        QTest::newRow("ligatures") << QString("the ") + QChar(0xFB01) + "lter" << "filter" << ignore
                                   << QStringList{QString(QChar(0xFB01)) + "lter"};
        // The one character unfolds to two letters, and both would lead back to the same place in
        // the text.
        QTest::newRow("a letter twice in one ligature is one hit") << QString("o") + QChar(0xFB00) + "o" << "f" << ignore
                                                                   << QStringList{QString(QChar(0xFB00))};
        // The search goes on after the end of a hit: places 0 and 2 count, place 1 does not.
        QTest::newRow("no overlap") << "aaaa" << "aa" << ignore << QStringList{"aa", "aa"};
        QTest::newRow("an empty word finds nothing") << "text" << "  " << ignore << QStringList{};
        // The letter takes two QChars, so "y" stands at index 3; counting it as one would cut out
        // half of the pair.
        QTest::newRow("a letter beyond the basic plane") << QString("x") + QChar(0xD835) + QChar(0xDC00) + "y"
                                                         << QString("y") << ignore << QStringList{"y"};
    }
    void matches()
    {
        QFETCH(QString, text);
        QFETCH(QString, word);
        QFETCH(AccentMatching, accents);
        QFETCH(QStringList, found);
        QStringList seen;
        // The word is handed over unfolded, with the same accent rule as the text, so that both
        // sides are compared alike.
        for (const TextRange &range : findFolded(foldText(text, accents), word, accents))
            seen << text.mid(range.start, range.length);
        QCOMPARE(seen, found);
    }
};

TONQUIL_TEST_MAIN(TestFoldedText)
#include "tst_foldedtext.moc"
