// A link row as the book database hands it over: the rectangle's numbers, held to the
// database's range, placed on a page picture of any shape and surface; and its address.
#include "book/database.h"
#include "fuzzinput.h"
#include "links/hotspotgeometry.h"
#include "links/urlopener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>

using namespace tonquil;

namespace {

bool makeFile(const QString &path, QFileDevice::Permissions permissions = {})
{
    QFile file(path);
    if (!file.exists() && (!file.open(QIODevice::WriteOnly) || file.write("x") != 1))
        return false;
    file.close();
    return !permissions || file.setPermissions(permissions);
}

// A course folder with what a link may name: course files, and the things around
// them that must not open. Fixed under the temporary folder, so a kept input that
// names it by its full path means the same on the next run.
QString courseFolder()
{
    fuzz::silenceQtMessages();
    const QString base = QDir::tempPath() + QStringLiteral("/tonquil-fuzz-linkrow");
    const QString course = base + QStringLiteral("/course");
    QDir().mkpath(course + QStringLiteral("/sub"));
    const auto plain = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    bool ok = makeFile(base + QStringLiteral("/outside.pdf")) && makeFile(course + QStringLiteral("/lesson.pdf"))
              && makeFile(course + QStringLiteral("/notes.txt")) && makeFile(course + QStringLiteral("/www.example.com"))
              && makeFile(course + QStringLiteral("/sub/inner.pdf"))
              && makeFile(course + QStringLiteral("/run.sh"), plain | QFileDevice::ExeOwner)
              && makeFile(course + QStringLiteral("/menu.desktop"), plain);
    for (const auto &[link, target] : {std::pair{"escape.pdf", "../outside.pdf"}, std::pair{"inside.pdf", "lesson.pdf"},
                                       std::pair{"up", ".."}}) {
        const QString path = course + u'/' + QLatin1StringView(link);
        if (!QFileInfo(path).isSymLink())
            ok = ok && QFile::link(QLatin1StringView(target), path);
    }
    FUZZ_CHECK(ok);
    return course + u'/';
}

qint64 linkUnits(fuzz::FuzzInput &input)
{
    // As the database holds every stored coordinate.
    return std::clamp<qint64>(input.take<qint64>(), -maxLinkUnits, maxLinkUnits);
}

void checkTarget(const LinkTarget &target, const QString &text, const QString &folder)
{
    FUZZ_CHECK(!(target.refused && !target.url.isEmpty()));
    if (text.trimmed().isEmpty())
        FUZZ_CHECK(!target.refused && target.url.isEmpty());
    if (target.url.isEmpty())
        return;
    const QUrl &url = target.url;
    FUZZ_CHECK(url.isValid());
    const QString scheme = url.scheme();
    if (scheme == u"http" || scheme == u"https") {
        FUZZ_CHECK(!url.host().isEmpty());
    } else if (scheme == u"file") {
        // Only an existing plain file inside the course folder, neither a program nor a desktop entry.
        const QFileInfo file(url.toLocalFile());
        const QString real = file.canonicalFilePath();
        FUZZ_CHECK(!real.isEmpty() && real.startsWith(QFileInfo(folder).canonicalFilePath() + u'/'));
        FUZZ_CHECK(file.isFile() && !file.isExecutable());
        FUZZ_CHECK(QFileInfo(real).suffix().compare(u"desktop", Qt::CaseInsensitive) != 0);
    } else {
        FUZZ_CHECK(scheme == u"mailto");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString folder = courseFolder();
    fuzz::FuzzInput input(data, size);

    const int x = int(linkUnits(input));
    const int y = int(linkUnits(input));
    const int xx = int(linkUnits(input));
    const int yy = int(linkUnits(input));
    // The page's size comes from the PDF, as any float; the surface is a widget of any size.
    // One value a statement: the order of a call's arguments is the compiler's choice.
    const float pageWidth = input.take<float>();
    const float pageHeight = input.take<float>();
    const QSizeF pagePoints(pageWidth, pageHeight);
    const int surfaceWidth = int(input.inRange(0, QWIDGETSIZE_MAX));
    const qreal devicePixelRatio = input.inRange(16, 128) / 16.0;
    const int surfaceLeft = int(input.inRange(0, QWIDGETSIZE_MAX));
    const int surfaceTop = int(input.inRange(0, QWIDGETSIZE_MAX));
    const int surfaceHeight = int(input.inRange(0, QWIDGETSIZE_MAX));
    const QRect surface(surfaceLeft, surfaceTop, surfaceWidth, surfaceHeight);

    const QSize picture = pagePictureSize(pagePoints, surfaceWidth, devicePixelRatio);
    // The surface's width, or less for a page of extreme shape.
    FUZZ_CHECK(picture.isEmpty() || (picture.width() > 0 && picture.width() <= surfaceWidth && picture.height() > 0));
    const QRect area = hotspotRect(x, y, xx, yy, picture, surface);
    // Nothing is placed off the page's surface.
    FUZZ_CHECK(area.isEmpty() || surface.contains(area));

    const QString text = QString::fromUtf8(input.rest()).left(maxLinkUrlLength);
    checkTarget(resolveLink(text, folder), text, folder);
    return 0;
}
