// Writes the demo help documents that the help window opens: a quick start and a manual in English and Spanish.
#include <QDir>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>

namespace {

struct HelpDocument
{
    // Points at a string literal from documents(), so nothing owns or frees it. main() decodes it
    // as Latin-1 and also prints it with %s; plain ASCII names suit both.
    const char *fileName;
    QString title;
    QStringList sections; // "Heading|paragraph"
};

QList<HelpDocument> documents()
{
    // The first bar in each section string ends the heading, so a heading cannot contain one
    // itself.
    return {
        {"Tonquil_QuickStart.pdf", QStringLiteral("Norvane Tonquil: Quick start"),
         {QStringLiteral("Turning pages|Click the arrows at the sides, use the arrow keys or the mouse wheel. "
                         "Type a page number in the box of the bottom bar to go straight to it."),
          QStringLiteral("Links|Pages carry links to other pages and to the course videos: click them."),
          QStringLiteral("Language|Choose English or Spanish in the header; the choice is kept for the next start.")}},
        {"Tonquil_InicioRapido.pdf", QStringLiteral("Norvane Tonquil: Inicio rápido"),
         {QStringLiteral("Pasar páginas|Pulse las flechas laterales, use las teclas de flecha o la rueda del "
                         "ratón. Escriba un número de página en la casilla de la barra inferior para ir a ella."),
          QStringLiteral("Enlaces|Las páginas llevan enlaces a otras páginas y a los vídeos del curso."),
          QStringLiteral("Idioma|Elija inglés o español en la cabecera; la elección se guarda.")}},
        {"Tonquil_Manual(en).pdf", QStringLiteral("Norvane Tonquil: User manual"),
         {QStringLiteral("The flip book|Two facing pages, turned with a page animation and a sound. The sound "
                         "switch at the right end of the bottom bar turns the sound off and on again."),
          QStringLiteral("Document mode|The mode switch in the header, or the One Page button of the bottom bar, "
                         "shows the book as scrolling pages with zoom and text search. The same switch, or the "
                         "Flip Book button, brings the flip book back."),
          QStringLiteral("Companion programs|The header buttons start DJ Beatrell and Norvane Kestrow, or offer "
                         "their installers when they are not installed."),
          QStringLiteral("Updates|Once per start the reader asks whether a new release exists.")}},
        {"Tonquil_Manual(es).pdf", QStringLiteral("Norvane Tonquil: Manual de usuario"),
         {QStringLiteral("El libro|Dos páginas enfrentadas que pasan con una animación y un sonido. El "
                         "interruptor de sonido, en el extremo derecho de la barra inferior, apaga el sonido y "
                         "lo vuelve a encender."),
          QStringLiteral("Modo documento|El interruptor de modo de la cabecera, o el botón Una página de la "
                         "barra inferior, muestra el libro como páginas continuas con zoom y búsqueda de texto. "
                         "El mismo interruptor, o el botón Modo libro, vuelve al libro."),
          QStringLiteral("Programas complementarios|Los botones de la cabecera abren DJ Beatrell y Norvane "
                         "Kestrow, u ofrecen descargarlos si no están instalados."),
          QStringLiteral("Actualizaciones|En cada inicio el lector comprueba si hay una versión nueva.")}},
    };
}

// Lays out one document on a single A4 page, from the title band down to a plain band at the foot.
// The sections stack downwards by the measured height of each body. Returns false if the painter
// cannot start on the file or does not end properly.
bool write(const QString &path, const HelpDocument &doc)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // At 72 dots per inch one painter unit is one point, so A4 comes out as 595 by 842 units, the
    // size of the page rectangle below. At another resolution the fixed coordinates would no
    // longer fit the sheet.
    writer.setResolution(72);
    // Without margins the painter's origin is the corner of the sheet, which lets both bands reach
    // the paper's edges.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("Norvane"));
    QPainter p(&writer);
    // The painter stays inactive when the writer cannot open its file.
    if (!p.isActive())
        return false;
    const QRectF page(0, 0, 595, 842);
    p.fillRect(QRectF(0, 0, page.width(), 90), QColor(23, 23, 31));
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(24);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(40, 0, 515, 90), Qt::AlignVCenter, doc.title);

    // This is the baseline of the next heading, not the top of its letters. The first one, at 130,
    // sits 40 below the title band, which ends at 90.
    qreal y = 130;
    for (const QString &section : doc.sections) {
        const QString heading = section.section(u'|', 0, 0);
        // Takes everything after the first bar, so further bars stay in the body: "A|b|c" gives
        // the heading "A" and the body "b|c".
        const QString body = section.section(u'|', 1);
        QFont h(QStringLiteral("DejaVu Sans"));
        h.setPixelSize(16);
        h.setBold(true);
        p.setFont(h);
        p.setPen(QColor(91, 42, 166));
        p.drawText(QPointF(40, y), heading);
        QFont text(QStringLiteral("DejaVu Sans"));
        text.setPixelSize(12);
        p.setFont(text);
        p.setPen(Qt::black);
        // The width of 515 leaves 40 free on both sides: 40 + 515 + 40 = 595.
        QRectF box(40, y + 10, 515, 200);
        QRectF used;
        p.drawText(box, Qt::TextWordWrap, body, &used);
        // The next heading follows the space the wrapped text really took, not the full box: a
        // body ending at 180 puts the next baseline at 216.
        y = used.bottom() + 36;
    }
    p.fillRect(QRectF(0, 792, page.width(), 50), QColor(91, 42, 166));
    // Ending here rather than in the destructor finishes the PDF while the result can still be
    // returned.
    return p.end();
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts need the application object. It also takes Qt's own options, such as -platform, out of
    // argc, so the count below sees what is left.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath() creates missing parents too and succeeds if the folder is already there.
    if (!QDir().mkpath(folder.path()))
        return 1;
    for (const HelpDocument &doc : documents()) {
        // The first failure ends the run; documents written before it stay in the folder.
        if (!write(folder.filePath(QString::fromLatin1(doc.fileName)), doc)) {
            std::fprintf(stderr, "cannot write %s\n", doc.fileName);
            return 1;
        }
    }
    return 0;
}
