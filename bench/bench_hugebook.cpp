// Resident memory of the real reader against the size of the PDF it shows: after the start
// (flip book), in document mode, after scrolling and zooming there, after a language change
// and back in the flip book, with the peak so far at each step. It reports; it asserts nothing.
//
//   bench_hugebook [book.pdf ...]
//
// Each PDF becomes both books of a fresh datadb.db (rows 3 and 1), so the language change
// loads a second book of the same size. Each book is measured in a fresh process.
#include "base/messagebox.h"
#include "app/startup.h"
#include "book/database.h"
#include "document/documentview.h"
#include "pdf/pdfdocument.h"
#include "mainwindow/mainwindow.h"
#include "outline/outlinepanel.h"
#include "outline/outlinereader.h"
#include "controls/imageswitch.h"
#include "controls/bitmapbutton.h"
#include "find/findbar.h"
#include "flipbook/flipbookview.h"
#include "controls/pagebox.h"
#include "flipbook/turnsound.h"
#include "mainwindow/bottombar.h"
#include "mainwindow/buttonbar.h"
#include "mainwindow/headerbar.h"
#include "stallwatch.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QLineEdit>
#include <QDeadlineTimer>
#include <QProcess>
#include <QScrollBar>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cstdio>

using namespace tonquil;

namespace {

struct Memory
{
    long residentKb = -1; // VmRSS
    long peakKb = -1;     // VmHWM
};

Memory memoryNow()
{
    Memory memory;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return memory;
    for (const QByteArray &line : status.readAll().split('\n')) {
        const QByteArray value = line.mid(6).trimmed().split(' ').value(0);
        if (line.startsWith("VmRSS:"))
            memory.residentKb = value.toLong();
        else if (line.startsWith("VmHWM:"))
            memory.peakKb = value.toLong();
    }
    return memory;
}

// Starts the peak over from the resident size now, so it leaves out the set-up.
void resetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

// The view renders pages on worker threads: let it finish and paint.
void settle()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 400) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
}

bool writeDatabase(const QString &file, const QString &pdfPath)
{
    QFile pdf(pdfPath);
    if (!pdf.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = pdf.readAll();
    bool ok;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(file);
        ok = db.open();
        QSqlQuery q(db);
        for (const QString &statement : BookDatabase::schema())
            ok = ok && q.exec(statement);
        for (const char *row : {"(1, ?, 'Español', 'S')", "(3, ?, 'English', 'E')"}) {
            q.prepare(QStringLiteral("INSERT INTO datab (id, libro, language, tipo) VALUES ") + QLatin1StringView(row));
            q.addBindValue(bytes);
            ok = ok && q.exec();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return ok;
}

int measure(const QString &installFolder, const QString &pdfPath)
{
    QTextStream out(stdout);
    {
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Norvane"), QStringLiteral("NorvaneTonquil"));
        store.setValue(QStringLiteral("InstallPath"), installFolder);
        // No update check over the network while measuring.
        store.setValue(QStringLiteral("ConnectivityUrl"), QStringLiteral("http://127.0.0.1:9/"));
    }
    const double pdfMiB = QFileInfo(pdfPath).size() / 1048576.0;
    out << QFileInfo(pdfPath).fileName() << QStringLiteral(" (PDF %1 MiB)\n").arg(pdfMiB, 0, 'f', 1);
    out << QStringLiteral("  %1 %2 %3\n").arg(QStringLiteral("after"), -44).arg(QStringLiteral("VmRSS MiB"), 10)
                   .arg(QStringLiteral("peak in the step, MiB"), 22);
    long peakKb = 0;
    // Each step's peak on its own: the peak is started over from the resident size after each.
    auto report = [&](const QString &step) {
        const Memory now = memoryNow();
        peakKb = std::max(peakKb, now.peakKb);
        out << QStringLiteral("  %1 %2 %3\n").arg(step, -44).arg(now.residentKb / 1024.0, 10, 'f', 1)
                       .arg(now.peakKb / 1024.0, 22, 'f', 1);
        out.flush();
        resetPeak();
    };
    report(QStringLiteral("the set-up, before the start"));

    tonquil::Reader reader;
    if (!reader.start()) {
        out << "  the reader could not open it\n";
        return 1;
    }
    MainWindow *m = reader.mainForm.get();
    m->showNormal();
    m->setGeometry(0, 0, 1089, 807);
    settle();
    report(QStringLiteral("the start, in the flip book"));

    // The outline, once its panel has read it at the start, read again the same way (its own
    // reader, on a worker, apart from the engine): what a read leaves behind, and how long it takes.
    {
        QElapsedTimer clock;
        clock.start();
        while (!m->outline()->hasOutline() && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        settle();
        const long before = memoryNow().residentKb;
        resetPeak();
        tonquil::OutlineReader outline;
        qsizetype entries = -1;
        QObject::connect(&outline, &tonquil::OutlineReader::outlineRead,
                         [&](const QList<tonquil::OutlineItem> &items) { entries = items.size(); });
        clock.restart();
        outline.read([document = m->document()] { return document->bookBytes(); });
        while (entries < 0 && clock.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const qint64 readMs = clock.elapsed();
        settle();
        settle();
        const long after = memoryNow().residentKb;
        out << QStringLiteral("  the outline read again: %1 entries in %2 s, %3 MiB left behind\n")
                       .arg(entries)
                       .arg(readMs / 1000.0, 0, 'f', 2)
                       .arg((after - before) / 1024.0, 0, 'f', 1);
        report(QStringLiteral("reading the outline"));
    }

    // The same search in the flip book, with steps to the next hit turning its spreads while
    // the count runs, then the find closed (the engine started afresh beside the window).
    {
        tonquil::FlipBookView *book = m->flipBook();
        book->showFind();
        StallWatch stalls;
        stalls.start();
        book->findBar()->text()->setText(QStringLiteral("the"));
        // A step every 100 ms for the first two seconds: each lands on a hit, most on the spread
        // shown, some a turn away.
        QTimer stepper;
        int steps = 0;
        QObject::connect(&stepper, &QTimer::timeout, [&] {
            if (++steps > 20)
                return stepper.stop();
            book->findBar()->findNext();
        });
        stepper.start(100);
        const auto counting = [m] { return m->documentView()->counting(); };
        QDeadlineTimer limit(600000);
        while ((counting() || stepper.isActive()) && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        stalls.stop();
        out << QStringLiteral("  searching \"the\" in the flip book: %1 hits counted in %2 s, at spread %3 after 20 "
                              "steps, longest stall of the interface %4 ms\n")
                       .arg(m->documentView()->hitCount())
                       .arg(stalls.elapsedNs() / 1e9, 0, 'f', 1)
                       .arg(book->currentSpread())
                       .arg(stalls.longestStallMs(), 0, 'f', 1);
        report(QStringLiteral("searching in the flip book"));
        book->hideFind();
        QElapsedTimer wait;
        wait.start();
        while (m->document()->engineRestarting() && wait.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        settle();
        settle();
        report(QStringLiteral("the find closed in the flip book"));
        // Document mode's own search below starts afresh.
        book->findBar()->text()->clear();
    }

    // The header's and the bars' buttons, as a click on them.
    const auto press = [m](const char *name) {
        QWidget *button = m->findChild<QWidget *>(QString::fromLatin1(name));
        QMetaObject::invokeMethod(button, "clicked");
    };
    press("flip");
    settle();
    report(QStringLiteral("going into document mode (whole page)"));

    // A search through the whole book: how long the count takes, and the longest the
    // interface goes without answering meanwhile (a heartbeat every 5 ms).
    {
        tonquil::DocumentView *view = m->documentView();
        view->showFindPanel();
        StallWatch stalls;
        stalls.start();
        view->findText()->setText(QStringLiteral("the"));
        QTimer::singleShot(0, view, [view] { view->findNext(); });
        QDeadlineTimer limit(600000);
        while ((view->counting() || view->findText()->text().isEmpty()) && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        stalls.stop();
        out << QStringLiteral("  searching \"the\": %1 hits counted in %2 s, longest stall of the interface %3 ms\n")
                       .arg(view->hitCount())
                       .arg(stalls.elapsedNs() / 1e9, 0, 'f', 1)
                       .arg(stalls.longestStallMs(), 0, 'f', 1);
        view->hideFindPanel();
        settle();
        report(QStringLiteral("searching the whole book"));
    }

    QScrollBar *bar = m->documentView()->view()->verticalScrollBar();
    for (int step = 1; step <= 10; ++step) {
        bar->setValue(qint64(bar->maximum()) * step / 10);
        settle();
    }
    press("idzoomin");
    press("idzoomin");
    settle();
    bar->setValue(bar->maximum() / 3);
    settle();
    press("idzoomout");
    press("zhor");
    settle();
    report(QStringLiteral("scrolling and zooming in document mode"));

    m->header()->setLanguageIndex(m->header()->languageIndex() == 0 ? 1 : 0);
    Q_EMIT m->header()->languageActivated();
    settle();
    report(QStringLiteral("a language change in document mode"));

    press("flip");
    settle();
    report(QStringLiteral("going back to the flip book"));

    // The view keeps pictures of the last pages it showed, each as large as the zoom makes it.
    press("flip");
    m->documentView()->setZoomMode(tonquil::ZoomMode::None);
    m->documentView()->setZoomFactor(500);
    settle();
    const int first = m->document()->currentPageIndex();
    for (int page = first; page < std::min(first + 25, m->flipBook()->lastPage() + 1); ++page) {
        m->document()->setCurrentPageIndex(page);
        settle();
    }
    report(QStringLiteral("25 pages in document mode at 500%"));
    press("flip");
    settle();
    report(QStringLiteral("going back to the flip book"));
    out << QStringLiteral("  peak of the run: %1 MiB\n").arg(peakKb / 1024.0, 0, 'f', 1);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool child = argc == 4 && qstrcmp(argv[1], "--measure") == 0;
    QTemporaryDir home;
    if (!child) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    }
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    MainWindow::splashPauseMs = 0;
    tonquil::setMessageHandler([](const tonquil::MessageRequest &request) {
        std::fprintf(stderr, "%s\n", qPrintable(request.text));
        return QMessageBox::Ok;
    });
    if (child) {
        resetPeak();
        return measure(app.arguments().at(2), app.arguments().at(3));
    }

    QStringList pdfs = app.arguments().mid(1);
    if (pdfs.isEmpty())
        pdfs << QStringLiteral(TONQUIL_DEMO_BOOK);
    // The database is written here, so the child's figures hold the reader alone.
    for (const QString &pdf : pdfs) {
        QTemporaryDir install;
        if (!writeDatabase(install.filePath(QStringLiteral("datadb.db")), pdf)) {
            std::fprintf(stderr, "%s: no database could be written\n", qPrintable(pdf));
            continue;
        }
        for (const char *name : {"derecha4.bmp", "izquierda4.bmp"})
            QFile::copy(QStringLiteral(TONQUIL_DEMO_DIR "/") + QString::fromLatin1(name),
                        install.filePath(QString::fromLatin1(name)));
        QProcess measuring;
        measuring.setProcessChannelMode(QProcess::ForwardedChannels);
        measuring.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure"), install.path(), pdf});
        measuring.waitForFinished(-1);
    }
    return 0;
}
