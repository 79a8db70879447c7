/*
 * Holds the complete wording of a DJ course book in English and Spanish and hands it out as
 * read-only data. The way in is bookText: its first call builds both languages, and later calls
 * return references to the same two objects. Each language has its own builder, which turns UTF-8
 * literals into Qt strings through two small helpers and fills one BookText field by field. The
 * builders share no text, so they agree only as long as they are edited together, with the same
 * number of paragraphs, section titles and chapters in the same order.
 */
#include "booktext.h"

namespace demobook {

namespace {

// Every text in the two builders passes through here, singly or by way of list(), so the encoding
// is settled in one place. A null pointer gives a null QString, and the text ends at the first
// zero byte.
QString s(const char *utf8)
{
    // The literals hold characters outside ASCII, such as the long dash in the cover title and the
    // Spanish accents, so the source has to be saved and compiled as UTF-8. The í of "vídeo" takes
    // two bytes there, which become one QChar here; a Latin-1 conversion would turn them into two
    // wrong characters.
    return QString::fromUtf8(utf8);
}

// Takes plain literals so that callers can write a braced list without wrapping each paragraph in
// s(). The comma is what separates items: C++ joins neighbouring literals, so a comma lost between
// two paragraphs still compiles and silently merges them, and a stray one cuts a paragraph in two.
// An empty list gives an empty QStringList.
QStringList list(std::initializer_list<const char *> items)
{
    QStringList out;
    // Keeps the written order, which is the reading order of the paragraphs. An empty literal
    // would be kept as an empty item, not skipped.
    for (const char *item : items)
        out.append(s(item));
    return out;
}

// Builds the English book from scratch on every call, which is why bookText calls it once and
// keeps the result. Its shape is the one spanish() has to follow: three paragraphs about the
// course, seven section titles, six general paragraphs and twelve chapters of three paragraphs
// each. When an item is added, dropped or moved here, the same change is due there; the compiler
// does not check it.
BookText english()
{
    // Fields are assigned by name, so their order in BookText does not matter here. The price is
    // that a field added to BookText but not set below keeps whatever default construction gives
    // it, with no error.
    BookText t;
    // The two-letter ISO 639-1 code. Nothing here ties it to the Language value that bookText
    // takes, so a new language needs both.
    t.code = s("en");
    t.coverTitle = s("Norvane Tonquil — DJ Course");
    t.coverSubtitle = s("From the first beat match to a complete set");
    // The number is written out as a word, so it does not follow t.chapters: a thirteenth chapter
    // means changing this line and its Spanish twin too.
    t.coverFooter = s("Twelve chapters · practice routines · video lessons");
    t.aboutTitle = s("About this course");
    // Long paragraphs are split over several literals, which the compiler joins with nothing
    // between them, so each piece but the last ends in a space. Without it "playing a" and
    // "confident" would run together as "aconfident". The third paragraph tells the reader what
    // the boxes do, so it has to change whenever the behaviour of the links does.
    t.aboutParagraphs = list({
        "This course takes you from switching on a pair of decks for the first time to playing a "
        "confident, well-paced set in front of people. Each chapter introduces one skill, explains "
        "why it matters on the dance floor and ends with a short practice routine.",
        "Work through the chapters in order. The early skills, such as counting beats and matching "
        "tempo, carry everything that comes later. Keep your headphones close and play along: "
        "mixing is learned with the hands and the ears far more than with the eyes.",
        "Boxed lines in this book are links. A box in the contents turns to its chapter; a box with "
        "a web address opens a video lesson or a reference page in your browser.",
    });
    // Uses the same word as contentsTitle, backToContents and the paragraph about boxes above, so
    // that the reader recognises the page by name. Rename it in all of them together.
    t.startLabel = s("Start with the contents");
    // The address is part of the visible label, not a field of its own, and the Spanish label has
    // a different path. A change of address therefore has to be made in both builders.
    t.websiteLabel = s("Course website: https://www.norvane.example/course");
    t.contentsTitle = s("Contents");
    // The %1 is the marker that QString::arg() replaces: arg(3) turns this into "Chapter 3".
    // Keeping it inside the text lets each language put the number where its grammar wants it.
    // Without the marker arg() would print a warning and the number would be lost.
    t.chapterLabel = s("Chapter %1");
    // None of the seven headings names a chapter's subject, so each can stand in any chapter. The
    // list goes by position: "Checklist" has index 5, counting from 0, and "Lista de control" has
    // the same index in Spanish.
    t.sectionTitles = list({"Key ideas", "In the booth", "Practice routine", "Common mistakes",
                            "Listening notes", "Checklist", "Going further"});
    // None of these six paragraphs refers to a particular chapter or picture, so they can stand
    // beside any topic; new ones should be as independent. Their order matches the Spanish list
    // one for one: counting in fours, listening first, small movements, recording, the audience,
    // levels.
    t.generalParagraphs = list({
        "Count everything in fours. Four beats make a bar, four bars make a short phrase and most "
        "dance music changes something every eight or sixteen bars. When you lose your place, wait "
        "for the next crash cymbal or the next new sound and start counting again from one.",
        "Listen before you touch anything. Before each mix, spend a moment with the incoming track "
        "in your headphones: find its first strong downbeat, notice where the vocal enters and "
        "decide where the two records should meet.",
        "Small movements sound better than large ones. A slow, steady fader move hides the join "
        "between two records; a sudden jump draws attention to it. Practise moving the controls "
        "gently and only as far as the music needs.",
        "Record your practice sessions and listen back the next day. Mistakes that felt huge in "
        "the moment often pass unnoticed, while a tempo drift you did not hear at the time becomes "
        "obvious. Write down one thing to improve and work on it in the next session.",
        "The audience does not hear your controller; it hears the result. Keep your eyes on the "
        "room as often as you can, and let the screen confirm what your ears have already told you.",
        "Keep your levels out of the red. A clean signal at a moderate level always sounds louder "
        "and clearer on a big system than a distorted one pushed to the limit.",
    });
    // There is one marker, so a single arg() call fills it: with "Phrasing" the label reads "Video
    // lesson: Phrasing". A second arg() would find no marker left.
    t.videoLabel = s("Video lesson: %1");
    t.referenceLabel = s("Reference: %1");
    // Separate from "Practice routine", which is an entry of sectionTitles; changing one of the
    // two leaves the other as it is.
    t.practiceTitle = s("Practice");
    t.resourcesTitle = s("Further resources");
    // Says that the reference pages are below, so it reads right only when placed above them. The
    // Spanish "siguientes" makes the same assumption.
    t.resourcesIntro = s("The reference pages below collect the charts and checklists from this "
                         "course in one place. Keep them open beside your decks while you practise.");
    t.backToContents = s("Back to the contents");
    t.backCoverTitle = s("Norvane Tonquil");
    // Names six subjects, each with a chapter of its own in the list below, so removing or
    // renaming one of those chapters affects this text too. It also promises a practice routine
    // for every chapter, which is why no chapter's exercise may be left empty.
    t.backCoverText = s("A complete course in the craft of DJing: beat matching, phrasing, EQ, cue "
                        "points, harmonic mixing and reading a crowd, with practice routines for "
                        "every chapter.");

    // Lets a chapter be written as plain literals. The type of paragraphs has to be spelled out,
    // because a braced list cannot be deduced for an auto parameter. The last three parameters are
    // all plain character pointers, so a drawing text, picture text and exercise given in the
    // wrong order still compile; the same goes for title and topic.
    auto chapter = [](const char *title, const char *topic, std::initializer_list<const char *> paragraphs,
                      const char *drawing, const char *picture, const char *exercise) {
        // Filled by position, so the values have to come in the order in which ChapterText takes
        // them. Reordering its string members would still compile and would put texts in the wrong
        // places, here and in the lambda of the same name in spanish().
        return ChapterText{s(title), s(topic), list(paragraphs), s(drawing), s(picture), s(exercise)};
    };
    // The order of the list is the order of the course, which the opening pages tell the reader to
    // follow. Later chapters build on earlier ones: the bass swap in the fifth is timed by
    // phrases, which the fourth explains. The second argument, the topic, is a single lower-case
    // word, and no two chapters of a language share one. Figures in the prose are worked out by
    // hand and change together: one percent of 125 BPM is the 1.25 BPM named in the second
    // chapter.
    t.chapters = {
        chapter("Your Setup", "setup",
                {"A DJ setup has three parts: two sources of music, a mixer that blends them and a "
                 "pair of headphones that lets you hear the next track before the audience does. "
                 "Whether the sources are turntables, media players or a controller, the ideas in this "
                 "course stay the same.",
                 "Place the mixer in the middle and the decks on either side, at a height that lets "
                 "your wrists rest naturally. Run the mixer's main output to the speakers and keep the "
                 "booth monitor close to you, pointed at your head rather than at the crowd.",
                 "Learn the signal path by heart: deck to channel, channel through gain and EQ, then "
                 "the channel fader and the crossfader, then the master output. When something sounds "
                 "wrong, follow that path and you will find the fault."},
                "A two-deck setup: each deck feeds one channel of the mixer.",
                "A turntable, with the platter spinning at 33 revolutions per minute.",
                "Trace the signal path aloud, touching each control from the deck to the master level."),
        chapter("Tempo and BPM", "tempo",
                {"Tempo is measured in beats per minute, or BPM. House music usually sits between 118 "
                 "and 128 BPM, techno a little faster and hip hop much slower. Knowing the tempo of "
                 "every track in your bag tells you which records can meet without a struggle.",
                 "The pitch fader changes the speed of a deck by a small percentage. At 125 BPM, a "
                 "change of one percent moves the tempo by about 1.25 BPM, enough to make two records "
                 "drift apart within a few bars.",
                 "Tap the tempo with your finger while you listen, then compare your count with the "
                 "display. Being able to feel the difference between 122 and 126 BPM is worth more than "
                 "any number on a screen."},
                "Two beat grids: the lower track runs slightly faster and drifts ahead.",
                "Close-up of a pitch fader set to plus two percent.",
                "Play five tracks and write down their tempo before you look at the display."),
        chapter("Beat Matching by Ear", "beatmatching",
                {"Beat matching means bringing two records to the same tempo and lining up their beats "
                 "so that the kick drums land together. Start the incoming record on the first beat of a "
                 "bar, exactly when the playing record reaches the first beat of its own bar.",
                 "Listen to the two kick drums in your headphones. If they gallop, one record is faster. "
                 "Nudge the platter or jog wheel to bring the beats together, then correct the pitch "
                 "fader so they stay together without help.",
                 "Use one ear on the headphones and one ear on the booth monitor. This split cue lets "
                 "you compare the two records directly and is the most useful habit a beginner can build."},
                "The two waveforms aligned: every kick drum falls on the same line.",
                "Hands on the jog wheel, nudging the record forward.",
                "Match the same two records ten times in a row, starting each time from a different pitch."),
        chapter("Phrasing", "phrasing",
                {"Most dance tracks are built from phrases of eight, sixteen or thirty-two bars. An "
                 "intro, a build, a drop and a breakdown each begin at the start of a phrase. Mixing in "
                 "phrase means that changes in both records happen at the same moment.",
                 "Start the incoming track so that its first phrase begins exactly when a new phrase "
                 "begins in the playing track. The listener then hears one piece of music changing "
                 "shape rather than two records colliding.",
                 "Phrasing is the skill that separates a technically correct mix from a musical one. "
                 "Even a perfect beat match sounds wrong when a vocal starts in the middle of a phrase."},
                "Phrase blocks: intro, build, drop and breakdown in bars of sixteen.",
                "A screen showing the phrase markers of a track.",
                "Mark the phrases of three tracks on paper, then mix them so every change lands on a new phrase."),
        chapter("The EQ", "eq",
                {"Each channel of the mixer has an equaliser with three bands: low, mid and high. The "
                 "EQ does not make a record better; it makes room for two records to play together "
                 "without fighting for the same frequencies.",
                 "The most common move is the bass swap. Bring in the new record with its low band "
                 "turned down, then, on the first beat of a phrase, cut the bass of the old record and "
                 "restore the bass of the new one in a single movement.",
                 "Be careful with the mids, where voices and most instruments live. Two vocals on top "
                 "of each other become noise, so cut the mids of one record or wait for a breakdown."},
                "The response of the three EQ bands with the low band cut.",
                "A mixer's EQ section, the low knob turned fully down.",
                "Practise twenty bass swaps, each on the first beat of a phrase."),
        chapter("Cue Points and Loops", "cues",
                {"A cue point marks a place in a track that you can return to instantly. Set your first "
                 "cue on the first downbeat of the intro, so that every mix starts from a clean beat.",
                 "Hot cues let you jump to several marked points while the track plays. Use them to skip "
                 "a long intro, to return to a vocal hook or to start the track on the drop.",
                 "A loop repeats a number of beats until you release it. Loop four or eight beats of an "
                 "intro when you need more time to mix, and release the loop on the first beat of a "
                 "phrase so the track continues in time."},
                "A waveform with three cue points and a four-beat loop.",
                "Colour-coded hot cue pads lit on a controller.",
                "Set four hot cues on five tracks: intro, first vocal, drop and outro."),
        chapter("Gain and Levels", "levels",
                {"The gain control sets the level of a record as it enters the mixer. Recordings differ "
                 "in loudness, so set the gain of every track before it reaches the audience, while it "
                 "plays only in your headphones.",
                 "Watch the channel meters: the loudest parts should reach the top of the green and only "
                 "touch the orange. If the meters live in the red, the sound distorts and the speakers "
                 "suffer.",
                 "Keep the master level steady during the night. If the room needs more energy, choose "
                 "stronger music rather than pushing the volume."},
                "Channel meters with the signal peaking just below the red.",
                "The gain knob of a mixer channel at twelve o'clock.",
                "Set the gain of ten tracks by ear, then check your settings against the meters."),
        chapter("Transitions", "transitions",
                {"A transition is the passage from one record to the next. A long blend lets both "
                 "records play together for thirty-two bars or more; a quick cut changes tracks on a "
                 "single beat. Both are useful and neither is better.",
                 "The crossfader curve decides how the two channels meet. A smooth curve fades one "
                 "record out as the other comes in; a sharp curve switches between them almost at "
                 "once, which suits cuts and scratching.",
                 "Plan every transition before it begins: where the new record starts, which EQ moves "
                 "you will make and when the old record will be gone."},
                "Crossfader curves: a smooth blend and a sharp cut.",
                "Two channel faders crossing in the middle of a long blend.",
                "Mix the same pair of tracks with a long blend, a short blend and a cut."),
        chapter("Harmonic Mixing", "harmonic",
                {"Every track has a musical key. Tracks in the same or neighbouring keys blend smoothly, "
                 "while clashing keys make a mix sound sour even when the beats are perfect.",
                 "The key wheel arranges the keys in a circle so that neighbours sound good together. "
                 "Move one step around the wheel, or between a minor key and its relative major, for a "
                 "safe harmonic mix.",
                 "Let your ears have the final word. A key label is a guide; some tracks in distant keys "
                 "work well together because their melodies rarely overlap."},
                "The key wheel: neighbouring keys mix well together.",
                "A key label on a record sleeve.",
                "Sort twenty tracks by key and build a mix that moves one step around the wheel each time."),
        chapter("Effects", "effects",
                {"Effects such as echo, reverb and filters add colour to a transition. Used with "
                 "restraint, an echo on the last beat of a phrase can carry the listener into the next "
                 "record.",
                 "Set the effect's timing to the beat: a half-beat or one-beat echo stays in time with "
                 "the music, while a free setting smears the rhythm.",
                 "Turn an effect off before it becomes the main event. When the crowd starts listening "
                 "to your effects instead of the music, the effect has stayed too long."},
                "An echo fading away over four beats.",
                "The effects unit with the echo set to one beat.",
                "Use one echo and one filter in a twenty-minute mix, no more."),
        chapter("Reading the Crowd", "crowd",
                {"A good set is a conversation with the room. Watch the dance floor: where people stand, "
                 "when they cheer, when they leave to get a drink.",
                 "Build energy in waves rather than in a straight line. Give the crowd peaks and a chance "
                 "to breathe between them, and save your strongest records for the moment the room is "
                 "ready for them.",
                 "Prepare more music than you need and sort it by mood, not only by genre. When the room "
                 "surprises you, you will have an answer ready."},
                "The energy of a set rising in waves over the night.",
                "A full dance floor seen from the booth.",
                "Plan a one-hour set on paper, marking where the energy rises and where it rests."),
        chapter("Recording Your Set", "recording",
                {"Recording your sets is the quickest way to improve. Record every practice session and "
                 "every performance, straight from the mixer's record output.",
                 "Listen back with fresh ears a day later. Note each rough transition with its time and "
                 "the reason it went wrong: tempo, phrasing, EQ or level.",
                 "When a recording is good, share it. A clean, well-structured mix is the best "
                 "introduction you can give to a promoter or to a new audience."},
                "The waveform of a complete recorded set.",
                "A recorder connected to the mixer's record output.",
                "Record a thirty-minute mix, listen back and list three transitions to improve."),
    };
    // Returned by value into the static in bookText. As t is a local, the compiler may build it in
    // place or move it rather than copy it.
    return t;
}

// The Spanish counterpart of english(), written in full and not derived from it: a field forgotten
// here comes out with its default, not with the English text. Counts and order follow english()
// item by item, while the sentences within an item are free to differ.
BookText spanish()
{
    BookText t;
    t.code = s("es");
    t.coverTitle = s("Norvane Tonquil — Curso de DJ");
    t.coverSubtitle = s("Desde la primera mezcla hasta una sesión completa");
    t.coverFooter = s("Doce capítulos · rutinas de práctica · lecciones en vídeo");
    t.aboutTitle = s("Sobre este curso");
    // The third paragraph spans three literals with no comma between them. It is still one item,
    // so the list has three entries, as in English.
    t.aboutParagraphs = list({
        "Este curso te lleva desde encender por primera vez un par de platos hasta tocar una sesión "
        "segura y bien medida delante del público. Cada capítulo presenta una técnica, explica por "
        "qué importa en la pista de baile y termina con una breve rutina de práctica.",
        "Sigue los capítulos en orden. Las primeras técnicas, como contar tiempos y ajustar el tempo, "
        "sostienen todo lo que viene después. Ten los auriculares a mano y practica a la vez: a mezclar "
        "se aprende con las manos y los oídos mucho más que con los ojos.",
        "Las líneas enmarcadas de este libro son enlaces. Un recuadro del índice lleva a su capítulo; "
        "un recuadro con una dirección web abre una lección en vídeo o una página de referencia en tu "
        "navegador.",
    });
    // The word is in lower case inside a sentence and capitalised only as the heading in
    // contentsTitle, so this label cannot simply be put together from that field.
    t.startLabel = s("Empieza por el índice");
    t.websiteLabel = s("Web del curso: https://www.norvane.example/es/curso");
    t.contentsTitle = s("Índice");
    t.chapterLabel = s("Capítulo %1");
    // Entry for entry the same as in English: index 3 is "Errores frecuentes" for "Common
    // mistakes". Keep all seven, or an index that is valid in English would run past the end here.
    t.sectionTitles = list({"Ideas clave", "En la cabina", "Rutina de práctica", "Errores frecuentes",
                            "Notas de escucha", "Lista de control", "Para ir más lejos"});
    // Six paragraphs in the English order; the fourth is the one on recording practice in both
    // languages. Commas inside the quotes belong to the prose, and only a comma after a closing
    // quote ends an item.
    t.generalParagraphs = list({
        "Cuéntalo todo de cuatro en cuatro. Cuatro tiempos forman un compás, cuatro compases forman "
        "una frase corta y casi toda la música de baile cambia algo cada ocho o dieciséis compases. "
        "Si te pierdes, espera al siguiente platillo o al siguiente sonido nuevo y vuelve a contar desde uno.",
        "Escucha antes de tocar nada. Antes de cada mezcla, dedica un momento al tema entrante en los "
        "auriculares: busca su primer tiempo fuerte, fíjate en dónde entra la voz y decide dónde deben "
        "encontrarse los dos discos.",
        "Los movimientos pequeños suenan mejor que los grandes. Un movimiento lento y constante del "
        "fader oculta la unión entre dos discos; un salto brusco la delata. Practica a mover los "
        "controles con suavidad y solo lo que la música necesita.",
        "Graba tus sesiones de práctica y escúchalas al día siguiente. Errores que parecían enormes "
        "en el momento pasan a menudo desapercibidos, mientras que un desajuste de tempo que no oíste "
        "se vuelve evidente. Anota una cosa que mejorar y trabájala en la siguiente sesión.",
        "El público no oye tu controlador; oye el resultado. Mira a la sala tan a menudo como puedas "
        "y deja que la pantalla confirme lo que tus oídos ya te han dicho.",
        "Mantén los niveles fuera del rojo. Una señal limpia a un nivel moderado siempre suena más "
        "fuerte y más clara en un equipo grande que una señal distorsionada llevada al límite.",
    });
    // The markers in this label and the next have to survive translation untouched; only the words
    // around them change.
    t.videoLabel = s("Lección en vídeo: %1");
    t.referenceLabel = s("Referencia: %1");
    t.practiceTitle = s("Práctica");
    t.resourcesTitle = s("Más recursos");
    // The two literals reach s() as one argument because no comma stands between them. A comma
    // here would be a second argument and fail to compile, unlike in list(), where it would go
    // unnoticed.
    t.resourcesIntro = s("Las páginas de referencia siguientes reúnen las tablas y listas de control "
                         "de este curso. Tenlas abiertas junto a tus platos mientras practicas.");
    t.backToContents = s("Volver al índice");
    // The same in both languages, yet typed separately in each builder, as is the start of
    // coverTitle. A change of name therefore touches four places.
    t.backCoverTitle = s("Norvane Tonquil");
    // Some terms repeat those of the chapter titles, such as "ajuste de tempo" from the third
    // chapter and "frases" from the fourth. Keep them alike, so that the reader finds the chapter
    // that is meant.
    t.backCoverText = s("Un curso completo del oficio de DJ: ajuste de tempo, frases, ecualización, "
                        "puntos de cue, mezcla armónica y lectura del público, con rutinas de práctica "
                        "en cada capítulo.");

    // Local to this function, so it is a second copy of the lambda in english() and not shared
    // with it. A new chapter field has to be added to both, and to each chapter call in both
    // lists.
    auto chapter = [](const char *title, const char *topic, std::initializer_list<const char *> paragraphs,
                      const char *drawing, const char *picture, const char *exercise) {
        // The braced array behind paragraphs still exists while list() copies from it. Storing the
        // initializer_list itself in the chapter would leave it dangling once the assignment to
        // t.chapters has ended.
        return ChapterText{s(title), s(topic), list(paragraphs), s(drawing), s(picture), s(exercise)};
    };
    // Each chapter translates the English one at the same position, and position is what to match
    // them by: the topics are translated too, such as "equipo" for "setup", and agree only for
    // "tempo", "eq" and "cues". Topics drop the accents that titles carry, as in "armonica" and
    // "publico"; keep that form for new ones. Decimal figures follow Spanish usage, so the second
    // chapter has 1,25 BPM where the English has 1.25.
    t.chapters = {
        chapter("Tu equipo", "equipo",
                {"Un equipo de DJ tiene tres partes: dos fuentes de música, un mezclador que las combina "
                 "y unos auriculares que te permiten oír el siguiente tema antes que el público. Ya sean "
                 "platos, reproductores o un controlador, las ideas de este curso son las mismas.",
                 "Coloca el mezclador en el centro y los platos a cada lado, a una altura que deje "
                 "descansar las muñecas. Lleva la salida principal a los altavoces y ten el monitor de "
                 "cabina cerca, apuntando a tu cabeza y no al público.",
                 "Aprende de memoria el recorrido de la señal: plato, canal, ganancia y ecualizador, "
                 "fader del canal, crossfader y salida master. Cuando algo suene mal, sigue ese camino "
                 "y encontrarás el fallo."},
                "Un equipo de dos platos: cada plato alimenta un canal del mezclador.",
                "Un plato girando a 33 revoluciones por minuto.",
                "Recorre en voz alta la señal, tocando cada control desde el plato hasta el master."),
        chapter("Tempo y BPM", "tempo",
                {"El tempo se mide en pulsaciones por minuto, o BPM. El house suele moverse entre 118 y "
                 "128 BPM, el techno algo más rápido y el hip hop mucho más lento. Conocer el tempo de "
                 "cada tema de tu maleta te dice qué discos pueden encontrarse sin esfuerzo.",
                 "El fader de pitch cambia la velocidad de un plato en un pequeño porcentaje. A 125 BPM, "
                 "un cambio del uno por ciento mueve el tempo unos 1,25 BPM, suficiente para que dos "
                 "discos se separen en pocos compases.",
                 "Marca el tempo con el dedo mientras escuchas y compara tu cuenta con la pantalla. "
                 "Sentir la diferencia entre 122 y 126 BPM vale más que cualquier número."},
                "Dos rejillas de tiempos: el tema de abajo va algo más rápido y se adelanta.",
                "Primer plano de un fader de pitch en más dos por ciento.",
                "Escucha cinco temas y apunta su tempo antes de mirar la pantalla."),
        chapter("Ajuste de tempo de oído", "ajuste",
                {"Ajustar el tempo significa llevar dos discos a la misma velocidad y alinear sus "
                 "tiempos para que los bombos caigan juntos. Arranca el disco entrante en el primer "
                 "tiempo de un compás, justo cuando el disco que suena llega al primero del suyo.",
                 "Escucha los dos bombos en los auriculares. Si galopan, uno de los discos va más rápido. "
                 "Empuja el plato o la rueda para juntar los tiempos y corrige el pitch para que sigan "
                 "juntos sin ayuda.",
                 "Usa un oído en los auriculares y el otro en el monitor de cabina. Esta escucha partida "
                 "permite comparar los dos discos directamente y es el hábito más útil para empezar."},
                "Las dos formas de onda alineadas: cada bombo cae en la misma línea.",
                "Las manos en la rueda, empujando el disco hacia delante.",
                "Ajusta los mismos dos discos diez veces seguidas, empezando cada vez desde otro pitch."),
        chapter("Las frases", "frases",
                {"Casi todos los temas de baile se construyen con frases de ocho, dieciséis o treinta y "
                 "dos compases. La intro, la subida, el drop y el break empiezan al principio de una "
                 "frase. Mezclar en frase significa que los cambios de ambos discos ocurren a la vez.",
                 "Arranca el tema entrante para que su primera frase empiece justo cuando empieza una "
                 "frase nueva en el tema que suena. Así el oyente percibe una sola música que cambia de "
                 "forma y no dos discos que chocan.",
                 "Las frases separan una mezcla técnicamente correcta de una mezcla musical. Incluso un "
                 "ajuste perfecto suena mal si una voz entra en mitad de una frase."},
                "Bloques de frase: intro, subida, drop y break en grupos de dieciséis compases.",
                "Una pantalla con las marcas de frase de un tema.",
                "Marca en papel las frases de tres temas y mézclalos para que cada cambio caiga en una frase nueva."),
        chapter("El ecualizador", "eq",
                {"Cada canal del mezclador tiene un ecualizador de tres bandas: graves, medios y agudos. "
                 "El ecualizador no mejora un disco; deja sitio para que dos discos suenen juntos sin "
                 "pelear por las mismas frecuencias.",
                 "El movimiento más habitual es el cambio de graves. Entra con el disco nuevo sin graves "
                 "y, en el primer tiempo de una frase, quita los graves del disco viejo y devuelve los "
                 "del nuevo en un solo gesto.",
                 "Cuidado con los medios, donde viven las voces y casi todos los instrumentos. Dos voces "
                 "superpuestas se convierten en ruido, así que recorta los medios de un disco o espera "
                 "a un break."},
                "La respuesta de las tres bandas con los graves recortados.",
                "La sección de ecualización de un mezclador, con los graves al mínimo.",
                "Practica veinte cambios de graves, cada uno en el primer tiempo de una frase."),
        chapter("Puntos de cue y bucles", "cues",
                {"Un punto de cue marca un lugar del tema al que puedes volver al instante. Pon el primer "
                 "cue en el primer tiempo fuerte de la intro, para que cada mezcla empiece en un tiempo limpio.",
                 "Los hot cues permiten saltar a varios puntos marcados mientras el tema suena. Úsalos "
                 "para saltar una intro larga, volver a un estribillo o arrancar el tema en el drop.",
                 "Un bucle repite unos cuantos tiempos hasta que lo sueltas. Repite cuatro u ocho tiempos "
                 "de una intro cuando necesites más tiempo para mezclar y suelta el bucle en el primer "
                 "tiempo de una frase para que el tema siga a tempo."},
                "Una forma de onda con tres puntos de cue y un bucle de cuatro tiempos.",
                "Pads de hot cue iluminados en colores en un controlador.",
                "Pon cuatro hot cues en cinco temas: intro, primera voz, drop y final."),
        chapter("Ganancia y niveles", "niveles",
                {"El control de ganancia fija el nivel con que un disco entra en el mezclador. Las "
                 "grabaciones no suenan igual de fuerte, así que ajusta la ganancia de cada tema antes "
                 "de que llegue al público, mientras solo suena en tus auriculares.",
                 "Vigila los medidores del canal: las partes más fuertes deben llegar arriba del verde y "
                 "apenas tocar el naranja. Si los medidores viven en el rojo, el sonido se distorsiona y "
                 "los altavoces sufren.",
                 "Mantén el nivel master estable durante la noche. Si la sala necesita más energía, elige "
                 "música más fuerte en lugar de subir el volumen."},
                "Medidores de canal con la señal justo por debajo del rojo.",
                "El mando de ganancia de un canal a las doce en punto.",
                "Ajusta de oído la ganancia de diez temas y compara después con los medidores."),
        chapter("Transiciones", "transiciones",
                {"Una transición es el paso de un disco al siguiente. Una mezcla larga deja sonar ambos "
                 "discos juntos treinta y dos compases o más; un corte rápido cambia de tema en un solo "
                 "tiempo. Las dos sirven y ninguna es mejor.",
                 "La curva del crossfader decide cómo se encuentran los dos canales. Una curva suave "
                 "retira un disco mientras entra el otro; una curva brusca pasa de uno a otro casi al "
                 "instante, ideal para cortes y scratch.",
                 "Planea cada transición antes de empezarla: dónde entra el disco nuevo, qué movimientos "
                 "de ecualizador harás y cuándo habrá desaparecido el disco viejo."},
                "Curvas del crossfader: una mezcla suave y un corte brusco.",
                "Dos faders de canal cruzándose en mitad de una mezcla larga.",
                "Mezcla el mismo par de temas con una mezcla larga, una corta y un corte."),
        chapter("Mezcla armónica", "armonica",
                {"Cada tema tiene una tonalidad. Los temas en la misma tonalidad o en tonalidades vecinas "
                 "se funden con suavidad, mientras que las tonalidades que chocan agrian la mezcla aunque "
                 "los tiempos sean perfectos.",
                 "La rueda de tonalidades ordena los tonos en un círculo para que los vecinos suenen bien "
                 "juntos. Avanza un paso en la rueda, o pasa de un tono menor a su relativo mayor, para "
                 "una mezcla armónica segura.",
                 "Deja que tus oídos decidan. Una etiqueta de tonalidad es una guía; algunos temas lejanos "
                 "funcionan juntos porque sus melodías apenas se cruzan."},
                "La rueda de tonalidades: los tonos vecinos mezclan bien.",
                "La etiqueta de tonalidad en la funda de un disco.",
                "Ordena veinte temas por tonalidad y construye una mezcla que avance un paso cada vez."),
        chapter("Efectos", "efectos",
                {"Efectos como el eco, la reverberación y los filtros dan color a una transición. Con "
                 "moderación, un eco en el último tiempo de una frase puede llevar al oyente al disco "
                 "siguiente.",
                 "Ajusta el tiempo del efecto al pulso: un eco de medio tiempo o de un tiempo se mantiene "
                 "a tempo, mientras que un ajuste libre emborrona el ritmo.",
                 "Apaga el efecto antes de que se convierta en protagonista. Cuando el público escucha "
                 "tus efectos en lugar de la música, el efecto ha durado demasiado."},
                "Un eco que se apaga a lo largo de cuatro tiempos.",
                "La unidad de efectos con el eco a un tiempo.",
                "Usa un eco y un filtro en una mezcla de veinte minutos, ni uno más."),
        chapter("Leer al público", "publico",
                {"Una buena sesión es una conversación con la sala. Observa la pista: dónde se coloca la "
                 "gente, cuándo grita, cuándo se va a por una bebida.",
                 "Construye la energía en olas y no en línea recta. Dale al público picos y un respiro "
                 "entre ellos, y guarda tus mejores discos para el momento en que la sala esté preparada.",
                 "Prepara más música de la que necesitas y ordénala por estado de ánimo, no solo por "
                 "género. Cuando la sala te sorprenda, tendrás una respuesta lista."},
                "La energía de una sesión subiendo en olas a lo largo de la noche.",
                "Una pista llena vista desde la cabina.",
                "Planea en papel una sesión de una hora, marcando dónde sube la energía y dónde descansa."),
        chapter("Grabar tu sesión", "grabar",
                {"Grabar tus sesiones es la forma más rápida de mejorar. Graba cada práctica y cada "
                 "actuación directamente desde la salida de grabación del mezclador.",
                 "Escucha la grabación un día después, con los oídos frescos. Anota cada transición "
                 "torpe con su minuto y la razón del fallo: tempo, frase, ecualizador o nivel.",
                 "Cuando una grabación salga bien, compártela. Una mezcla limpia y bien construida es la "
                 "mejor presentación ante un promotor o un público nuevo."},
                "La forma de onda de una sesión completa grabada.",
                "Una grabadora conectada a la salida de grabación del mezclador.",
                "Graba una mezcla de treinta minutos, escúchala y apunta tres transiciones que mejorar."),
    };
    return t;
}

} // namespace

// The reference stays valid until the program's static objects are destroyed at exit, so callers
// need neither copy nor free anything, but destructors that run later than that must not use it.
// The const keeps one caller from changing the text for all the others.
const BookText &bookText(Language language)
{
    // A static inside a function is built on first use, not at program start, and since C++11 by
    // one thread while others wait. Both languages are built whichever is asked for, so the first
    // call pays for the two and later ones for neither.
    static const BookText en = english();
    // Built after en and therefore destroyed before it; neither refers to the other, so that order
    // has no effect.
    static const BookText es = spanish();
    // Any value other than Language::English gives Spanish, even one added to the enum later. A
    // third language needs a static and a branch of its own here, or it would silently come out in
    // Spanish.
    return language == Language::English ? en : es;
}

} // namespace demobook
