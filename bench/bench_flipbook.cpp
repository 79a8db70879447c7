// Measures the flip book on the demo book and on any PDFs given: spread loads against the raw
// engine, turn frames, and resident memory against the PDF's size. It reports; it asserts nothing.
#include "app/messagebox.h"
#include "app/startup.h"
#include "book/database.h"
#include "flipbook/pageturn.h"
#include "flipbook/pdfdocument.h"
#include "mainwindow/mainwindow.h"
#include "controls/imageswitch.h"
#include "controls/bitmapbutton.h"
#include "flipbook/flipbookview.h"
#include "flipbook/pagebox.h"
#include "flipbook/turnsound.h"
#include "mainwindow/bottombar.h"
#include "mainwindow/buttonbar.h"
#include "mainwindow/headerbar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPdfDocument>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace {

double median(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double worst(const QList<double> &v)
{
    return v.isEmpty() ? 0 : *std::max_element(v.begin(), v.end());
}

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

bool writeDatabase(const QString &file, const QByteArray &pdf)
{
    bool ok;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(file);
        ok = db.open();
        QSqlQuery q(db);
        for (const QString &statement : BookDatabase::schema())
            ok = ok && q.exec(statement);
        q.prepare(QStringLiteral("INSERT INTO datab (id, libro, language, tipo) VALUES (3, ?, 'English', 'E')"));
        q.addBindValue(pdf);
        ok = ok && q.exec();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return ok;
}

void measure(const QString &pdfPath, QTextStream &out)
{
    QFile file(pdfPath);
    if (!file.open(QIODevice::ReadOnly)) {
        out << pdfPath << ": cannot be read\n";
        return;
    }
    const QByteArray pdf = file.readAll();
    QTemporaryDir install;
    {
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Norvane"), QStringLiteral("NorvaneTonquil"));
        store.setValue(QStringLiteral("InstallPath"), install.path());
        // No update check over the network while measuring.
        store.setValue(QStringLiteral("ConnectivityUrl"), QStringLiteral("http://127.0.0.1:9/"));
    }
    if (!writeDatabase(install.filePath(QStringLiteral("datadb.db")), pdf)) {
        out << pdfPath << ": no database could be written\n";
        return;
    }
    for (const char *name : {"derecha4.bmp", "izquierda4.bmp"})
        QFile::copy(QStringLiteral(TONQUIL_DEMO_DIR "/") + QString::fromLatin1(name), install.filePath(QString::fromLatin1(name)));

    const long before = residentKb();
    tonquil::Reader reader;
    QElapsedTimer startClock;
    startClock.start();
    const bool started = reader.start();
    const double startMs = startClock.nsecsElapsed() / 1e6;
    if (!started) {
        out << pdfPath << ": the reader could not open it\n";
        return;
    }
    const long loaded = residentKb();
    MainWindow *m = reader.mainForm.get();
    // The design size: page surfaces 510 and 511 pixels wide.
    m->showNormal();
    m->setGeometry(0, 0, 1089, 807);
    QApplication::processEvents();

    const int spreads = std::max(1, (m->flipBook()->lastPage() - 1) / 2);
    const int samples = std::min(spreads, 20);
    // The raw engine gets its own copy of the document so both figures are of cold pages.
    tonquil::PdfDocument rawDocument;
    rawDocument.loadFromData(pdf);
    QPdfDocument *engine = rawDocument.engine();
    QList<double> load, raw;
    QElapsedTimer clock;
    for (int k = 0; k < samples; ++k) {
        const int spread = 2 * (1 + k * std::max(1, spreads - 1) / std::max(1, samples));
        clock.start();
        m->flipBook()->showSpread(std::min(spread, std::max(0, m->flipBook()->lastPage() - 3)));
        load.append(clock.nsecsElapsed() / 1e6);

        clock.start();
        for (int page : {m->flipBook()->currentSpread(), m->flipBook()->currentSpread() + 1}) {
            const QSizeF pt = engine->pagePointSize(page);
            const int w = page == m->flipBook()->currentSpread() ? m->flipBook()->leftSurface()->width() : m->flipBook()->rightSurface()->width();
            engine->render(page, tonquil::renderedSize(pt, w, 1.0).device);
        }
        raw.append(clock.nsecsElapsed() / 1e6);
    }

    // Turn frames, drawn back to back without the pauses between them.
    QList<double> frames;
    tonquil::PageTurn *turn = m->flipBook()->turn();
    // A turn to the same spread; its frames are drawn here, before its timer ever runs.
    turn->start(tonquil::TurnDirection::Forward, {m->flipBook()->leftPicture(), m->flipBook()->rightPicture()}, {m->flipBook()->leftPicture(), m->flipBook()->rightPicture()},
                tonquil::placeSpread(m->flipBook()->currentSpread(), m->flipBook()->lastPage(), m->flipBook()->leftSurface()->width()));
    for (int round = 0; round < 3; ++round) {
        for (QWidget *surface : {static_cast<QWidget *>(m->flipBook()->rightSurface()), static_cast<QWidget *>(m->flipBook()->leftSurface())}) {
            const tonquil::TurnHalf half = surface == m->flipBook()->rightSurface() ? tonquil::TurnHalf::First : tonquil::TurnHalf::Second;
            const int step = tonquil::turnStep(surface->width());
            for (int i = 0; i < surface->width(); i += step) {
                clock.start();
                turn->drawFrame(half, surface, i);
                frames.append(clock.nsecsElapsed() / 1e6);
            }
        }
    }
    turn->abort();

    out << QFileInfo(pdfPath).fileName() << " (" << m->flipBook()->lastPage() + 1 << " pages, " << pdf.size() / 1024 << " KiB)\n";
    out << QStringLiteral("  start to the window shown, without the splash pause: %1 ms\n").arg(startMs, 0, 'f', 1);
    out << QStringLiteral("  spread load, cold, 510 + 511 px: median %1 ms, worst %2 ms (%3 spreads)\n")
                   .arg(median(load), 0, 'f', 2).arg(worst(load), 0, 'f', 2).arg(samples);
    out << QStringLiteral("  raw engine, same two pages:      median %1 ms, worst %2 ms; load / raw = %3\n")
                   .arg(median(raw), 0, 'f', 2).arg(worst(raw), 0, 'f', 2)
                   .arg(median(raw) > 0 ? median(load) / median(raw) : 0, 0, 'f', 2);
    out << QStringLiteral("  turn frame: median %1 ms, worst %2 ms (%3 frames)\n")
                   .arg(median(frames), 0, 'f', 3).arg(worst(frames), 0, 'f', 3).arg(frames.size());
    out << QStringLiteral("  resident memory: %1 MiB before the start, %2 MiB with the book loaded (+%3 MiB); PDF %4 MiB\n")
                   .arg(before / 1024.0, 0, 'f', 1).arg(loaded / 1024.0, 0, 'f', 1)
                   .arg((loaded - before) / 1024.0, 0, 'f', 1).arg(pdf.size() / 1048576.0, 0, 'f', 1);
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    MainWindow::splashPauseMs = 0;
    tonquil::setMessageHandler([](const tonquil::MessageRequest &request) {
        std::fprintf(stderr, "%s\n", qPrintable(request.text));
        return QMessageBox::Ok;
    });

    QStringList pdfs = app.arguments().mid(1);
    if (pdfs.isEmpty())
        pdfs << QStringLiteral(TONQUIL_DEMO_BOOK);
    QTextStream out(stdout);
    if (pdfs.size() == 1) {
        measure(pdfs.first(), out);
        return 0;
    }
    // One process per book, so each memory figure starts from a fresh process.
    for (const QString &pdf : pdfs) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {pdf});
        child.waitForFinished(-1);
    }
    return 0;
}
