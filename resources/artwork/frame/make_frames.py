#!/usr/bin/env python3
"""Writes the frame buttons' strips and the bottom bar's switch pictures as SVG.

Each strip holds five frames side by side: up, pressed (a switch's on position),
disabled, disabled while down, hot. Run from this folder; the SVGs are committed.
Pictures that carry words are written once per language: <name>.svg in English,
<name>.es.svg in Spanish, which the reader shows while its interface is Spanish.
"""

BG = "#1a1819"       # header and bottom bar
FACE = "#2b2a2c"     # button face
FACE_HOT = "#3a383b"
EDGE = "#4d494b"
ACCENT = "#e0952c"
TEXT = "#f2f0ed"
DIM = "#6b686a"
DIM_DOWN = "#5a4424"
FONT = 'font-family="DejaVu Sans" font-weight="bold"'

# The words drawn into the pictures, by language. They must fit their faces at
# the font sizes below: the flip labels about 66 px at 8 px, the wide labels
# 80 px at 8.5 px, the sound labels 80 px at 10.5 px (DejaVu Sans Bold).
WORDS = {
    "en": {"flip book": "FLIP BOOK", "one page": "ONE PAGE", "save video": "SAVE VIDEO",
           "sound on": "SOUND ON", "sound off": "SOUND OFF"},
    "es": {"flip book": "LIBRO", "one page": "UNA PÁGINA", "save video": "GRABAR VÍDEO",
           "sound on": "SONIDO SÍ", "sound off": "SONIDO NO"},
}

# Per frame: face fill, edge, ink, face opacity.
LOOKS = [
    (FACE, EDGE, TEXT),          # 0 up
    (ACCENT, ACCENT, BG),        # 1 pressed / on
    (FACE, "#353336", DIM),      # 2 disabled
    (DIM_DOWN, DIM_DOWN, DIM),   # 3 disabled while down
    (FACE_HOT, ACCENT, ACCENT),  # 4 hot
]


def strip(name, w, h, comment, frame):
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w * 5}" height="{h}" viewBox="0 0 {w * 5} {h}">',
             f'  <!-- {comment} Frames: up, pressed, disabled, disabled while down, hot. -->',
             f'  <rect width="{w * 5}" height="{h}" fill="{BG}"/>']
    for i, (face, edge, ink) in enumerate(LOOKS):
        parts.append(f'  <g transform="translate({i * w} 0)">')
        parts.append(frame(i, face, edge, ink))
        parts.append('  </g>')
    parts.append('</svg>\n')
    with open(name, "w", encoding="utf-8") as f:
        f.write("\n".join(parts))


def small_face(face, edge):
    return f'    <rect x="1.5" y="1.5" width="16" height="16" rx="3" fill="{face}" stroke="{edge}"/>'


def gear(i, face, edge, ink):
    teeth = "".join(
        f'<rect x="8.3" y="3.2" width="2.4" height="3" rx="0.5" transform="rotate({a} 9.5 9.5)"/>'
        for a in range(0, 360, 45))
    return (small_face(face, edge) +
            f'\n    <g fill="{ink}">{teeth}<circle cx="9.5" cy="9.5" r="4.3"/></g>'
            f'\n    <circle cx="9.5" cy="9.5" r="1.8" fill="{face}"/>')


def question(i, face, edge, ink):
    return (small_face(face, edge) +
            f'\n    <path d="M7 7.4 A2.6 2.6 0 1 1 10.6 9.8 Q9.5 10.4 9.5 11.6" fill="none" stroke="{ink}"'
            f' stroke-width="1.8" stroke-linecap="round"/>'
            f'\n    <circle cx="9.5" cy="14.3" r="1.1" fill="{ink}"/>')


def minimise(i, face, edge, ink):
    return small_face(face, edge) + f'\n    <rect x="5.5" y="12" width="8" height="2" rx="0.5" fill="{ink}"/>'


def close(i, face, edge, ink):
    return (small_face(face, edge) +
            f'\n    <path d="M6.2 6.2 L12.8 12.8 M12.8 6.2 L6.2 12.8" stroke="{ink}" stroke-width="2"'
            f' stroke-linecap="round"/>')


def wide_face(face, edge):
    return f'    <rect x="0.5" y="0.5" width="86" height="19" rx="4" fill="{face}" stroke="{edge}"/>'


def labelled(text):
    def frame(i, face, edge, ink):
        return (wide_face(face, edge) +
                f'\n    <text x="43.5" y="13.6" {FONT} font-size="8.5" text-anchor="middle" fill="{ink}">{text}</text>')
    return frame


def compact_face(face, edge):
    return f'    <rect x="0.5" y="0.5" width="25" height="19" rx="4" fill="{face}" stroke="{edge}"/>'


def video_camera(i, face, edge, ink):
    # The video saver's button in a narrow window: a camera, no words.
    return (compact_face(face, edge) +
            f'\n    <rect x="5" y="6" width="11" height="8" rx="1.5" fill="{ink}"/>'
            f'\n    <path d="M16.5 9 L21 6.5 V13.5 L16.5 11 Z" fill="{ink}"/>')


def record(i, face, edge, ink):
    # The DJ program's button in a narrow window: a record, no words.
    return (compact_face(face, edge) +
            f'\n    <circle cx="13" cy="10" r="6.5" fill="{ink}"/>'
            f'\n    <circle cx="13" cy="10" r="2.2" fill="{face}"/>'
            f'\n    <circle cx="13" cy="10" r="0.8" fill="{ink}"/>')


def flip(words):
    return lambda i, face, edge, ink: flip_frame(words, i, edge, ink)


def flip_frame(words, i, edge, ink):
    # Off (flip book): knob on the left. On (one page): orange track, knob on the right.
    on = i in (1, 3)
    track = {0: FACE, 1: ACCENT, 2: FACE, 3: DIM_DOWN, 4: FACE_HOT}[i]
    knob = {0: TEXT, 1: BG, 2: DIM, 3: DIM, 4: ACCENT}[i]
    label = words["one page"] if on else words["flip book"]
    kx = 77 if on else 10
    tx = 37 if on else 50
    return (f'    <rect x="0.5" y="0.5" width="86" height="19" rx="9.5" fill="{track}" stroke="{edge}"/>'
            f'\n    <circle cx="{kx}" cy="10" r="6" fill="{knob}"/>'
            f'\n    <text x="{tx}" y="13.6" {FONT} font-size="8" text-anchor="middle" fill="{ink}">{label}</text>')


def picture(name, w, h, comment, body):
    with open(name, "w", encoding="utf-8") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
                f'  <!-- {comment} -->\n'
                f'  <rect width="{w}" height="{h}" fill="{BG}"/>\n{body}</svg>\n')


def maximise(on):
    # On: the window is maximised, so the picture offers to restore it.
    if on:
        glyph = (f'  <rect x="16" y="12" width="13" height="11" rx="1" fill="none" stroke="{TEXT}" stroke-width="2"/>\n'
                 f'  <rect x="12" y="17" width="13" height="11" rx="1" fill="{FACE}" stroke="{ACCENT}" stroke-width="2"/>\n')
    else:
        glyph = f'  <rect x="12" y="12" width="17" height="15" rx="1.5" fill="none" stroke="{TEXT}" stroke-width="2"/>\n' \
                f'  <rect x="12" y="12" width="17" height="4" fill="{TEXT}"/>\n'
    return f'  <rect x="4.5" y="4.5" width="32" height="32" rx="6" fill="{FACE}" stroke="{EDGE}"/>\n' + glyph


def sound(on, words):
    ink = ACCENT if on else DIM
    speaker = f'  <path d="M14 17 H19 L25 12 V29 L19 24 H14 Z" fill="{ink}"/>\n'
    if on:
        mark = (f'  <path d="M29 15.5 Q32 20.5 29 25.5 M32.5 12.5 Q37.5 20.5 32.5 28.5" fill="none" stroke="{ink}"'
                f' stroke-width="2" stroke-linecap="round"/>\n')
    else:
        mark = (f'  <path d="M29 16.5 L36 24.5 M36 16.5 L29 24.5" stroke="{ink}" stroke-width="2"'
                f' stroke-linecap="round"/>\n')
    label = words["sound on"] if on else words["sound off"]
    return (f'  <rect x="4.5" y="4.5" width="120" height="32" rx="6" fill="{FACE}" stroke="{EDGE}"/>\n' + speaker + mark +
            f'  <text x="83" y="25" {FONT} font-size="10.5" text-anchor="middle" fill="{TEXT if on else DIM}">{label}</text>\n')


strip("bconfig.svg", 19, 19, "Settings button.", gear)
strip("joyButton8.svg", 19, 19, "Help button.", question)
strip("joyButton1.svg", 19, 19, "Minimise button.", minimise)
strip("bclose.svg", 19, 19, "Close button of the main window.", close)
strip("dlclose.svg", 19, 19, "Close button of the download windows.", close)
strip("norvanedj.svg", 87, 20, "Starts the DJ mixing program.", labelled("NORVANE DJ"))
strip("norvanedj-compact.svg", 26, 20, "Starts the DJ mixing program; narrow windows.", record)
strip("savevid-compact.svg", 26, 20, "Starts the video-saving program; narrow windows.", video_camera)
picture("smaximizar-on.svg", 41, 41, "Maximise switch, on: the window is maximised.", maximise(True))
picture("smaximizar-off.svg", 41, 41, "Maximise switch, off: the window is in its normal size.", maximise(False))

for language, words in WORDS.items():
    suffix = "" if language == "en" else "." + language
    strip(f"flip{suffix}.svg", 87, 20,
          "Flip-book / one-page switch: off is the flip book, on (pressed) the one-page view.", flip(words))
    strip(f"savevid{suffix}.svg", 87, 20, "Starts the video-saving program.", labelled(words["save video"]))
    picture(f"swsonido-on{suffix}.svg", 129, 41, "Sound switch, on.", sound(True, words))
    picture(f"swsonido-off{suffix}.svg", 129, 41, "Sound switch, off.", sound(False, words))
