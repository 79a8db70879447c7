// The folders of src/ form one-way layers: each includes only the folders below it.
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTest>

namespace {

// Collects the quoted includes of a source tree and reports those that do not lead to a lower
// layer. readLayers turns the order text into a map from folder to rank, includesUnder gathers
// pairs of file and target, and violations compares the ranks of their folders. One test feeds
// made-up pairs to the rule, the other runs the whole chain on src/ and its layers.txt. Paths must
// be relative to src/, because their first part is taken as the folder.
struct Include
{
    QString file;   // relative to src/
    QString target; // as written between the quotes
};

// Each folder's layer, from the order file: one line per layer, lowest first.
QHash<QString, int> readLayers(const QString &text)
{
    QHash<QString, int> layers;
    int rank = 0;
    for (const QString &line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        // Skipped before the rank is raised, so blank and comment lines do not open a layer.
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        for (const QString &folder : trimmed.split(u' ', Qt::SkipEmptyParts))
            layers.insert(folder, rank);
        // Raised once per line, so folders sharing a line are peers with equal rank.
        ++rank;
    }
    return layers;
}

// Takes the first part only: "mid/sub/b.h" gives "mid", and a name without a slash gives an empty
// string.
QString folderOf(const QString &path)
{
    const qsizetype slash = path.indexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

// What breaks the order: an include of a folder on the same layer or above, and any
// folder the order does not name.
QStringList violations(const QHash<QString, int> &layers, const QList<Include> &includes)
{
    QStringList out;
    for (const Include &inc : includes) {
        const QString from = folderOf(inc.file);
        const QString to = folderOf(inc.target);
        // Has to come before the lookup: a bare "b.h" has no folder to look up, and a folder may
        // include itself.
        if (to.isEmpty() || from == to)
            continue;
        // Checked before the ranks are compared, because value() returns 0 for an unknown folder,
        // which would pass for the lowest layer.
        if (!layers.contains(from) || !layers.contains(to))
            out << inc.file + QStringLiteral(" -> ") + inc.target + QStringLiteral(" (folder not in the order)");
        else if (layers.value(to) >= layers.value(from))
            out << inc.file + QStringLiteral(" -> ") + inc.target;
    }
    return out;
}

QList<Include> includesUnder(const QString &root)
{
    // Angle-bracket includes do not match. MultilineOption lets ^ match at each line start instead
    // of just at the start of the text.
    static const QRegularExpression includeLine(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""),
                                                QRegularExpression::MultilineOption);
    QList<Include> out;
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        const QString relative = QDir(root).relativeFilePath(path);
        auto matches = includeLine.globalMatch(text);
        while (matches.hasNext())
            out.append({relative, matches.next().captured(1)});
    }
    return out;
}

} // namespace

class TestLayers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rule_data()
    {
        QTest::addColumn<QList<Include>>("includes");
        QTest::addColumn<QStringList>("expected");
        const auto inc = [](const char *file, const char *target) {
            return Include{QString::fromLatin1(file), QString::fromLatin1(target)};
        };
        QTest::newRow("downwards") << QList<Include>{inc("top/a.cpp", "mid/b.h"), inc("mid/b.h", "low/c.h")}
                                   << QStringList{};
        QTest::newRow("own folder and system") << QList<Include>{inc("mid/b.cpp", "mid/b.h"), inc("mid/b.cpp", "b.h")}
                                               << QStringList{};
        QTest::newRow("upwards") << QList<Include>{inc("low/c.cpp", "top/a.h")}
                                 << QStringList{QStringLiteral("low/c.cpp -> top/a.h")};
        QTest::newRow("peers") << QList<Include>{inc("left/d.cpp", "right/e.h")}
                               << QStringList{QStringLiteral("left/d.cpp -> right/e.h")};
        // The step down from top to low is allowed; the two steps up are reported, in input order.
        QTest::newRow("a circle") << QList<Include>{inc("top/a.cpp", "low/c.h"), inc("low/c.cpp", "mid/b.h"),
                                                    inc("mid/b.cpp", "top/a.h")}
                                  << QStringList{QStringLiteral("low/c.cpp -> mid/b.h"),
                                                 QStringLiteral("mid/b.cpp -> top/a.h")};
        QTest::newRow("unknown folder")
            << QList<Include>{inc("new/f.cpp", "low/c.h")}
            << QStringList{QStringLiteral("new/f.cpp -> low/c.h (folder not in the order)")};
    }

    void rule()
    {
        QFETCH(QList<Include>, includes);
        QFETCH(QStringList, expected);
        // Gives low rank 0, mid, left and right rank 1, and top rank 2. The comment and the blank
        // line test the skipping as well.
        const auto layers = readLayers(QStringLiteral("# lowest first\nlow\n\nmid left right\ntop\n"));
        QCOMPARE(violations(layers, includes), expected);
    }

    void sourcesKeepTheOrder()
    {
        // The macro must expand to a quoted string, since it is joined to "/src" as adjacent
        // literals.
        const QString root = QStringLiteral(TONQUIL_SOURCE_DIR "/src");
        QFile order(root + QStringLiteral("/layers.txt"));
        QVERIFY(order.open(QIODevice::ReadOnly));
        const auto layers = readLayers(QString::fromUtf8(order.readAll()));
        const QList<Include> includes = includesUnder(root);
        // An empty scan would find no violations and pass, so a wrong root has to fail here.
        QVERIFY(includes.size() > 100);
        const QStringList found = violations(layers, includes);
        // The joined list shows the broken includes together in one failed run.
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

// Reading files needs no display, so a core application is enough.
QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
