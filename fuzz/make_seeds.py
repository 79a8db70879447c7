#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into corpus/<target>/.

The seeds are kept in the repository; run this again only to change them. Binary
seeds follow the layouts the targets read (see fuzz/fuzzinput.h: numbers in a
range are big-endian, as few bytes as the range needs)."""
import os
import sqlite3
import struct

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
INT_MAX = 2**31 - 1
WIDGET_MAX = 16777215


def in_range(value, low, high):
    span = high - low
    raw = value - low
    size, covered = 0, 0
    while covered < span:
        size += 1
        covered = (covered << 8) | 0xFF
    return raw.to_bytes(size, "big") if size else b""


def text(s, limit=40):
    b = s.encode("utf-8")
    return in_range(len(b), 0, limit) + b


def write(target, name, data):
    folder = os.path.join(here, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def cfgfile():
    write("cfgfile", "default", b"\r\n1\r\n")
    write("cfgfile", "spanish_silent", b"1\r\n0\r\n")
    write("cfgfile", "bom_lf", b"\xef\xbb\xbf01\n1\n")
    write("cfgfile", "cr_only", b"0\r1")
    write("cfgfile", "beyond_int", b"2147483648\r\n1\r\n")
    write("cfgfile", "sign_and_blank", b"-1 \r\n 1\r\n")
    write("cfgfile", "empty", b"")


def versionfile():
    write("versionfile", "same_version", b"1.0.0\r\n2024-01-01\r\n")
    write("versionfile", "update", b"1.2.0\r\n2024-05-01\r\nFaster page turns\r\nNew help pages\r\n")
    write("versionfile", "utf8_bom_lf", "\ufeff1.1.0\n1 de mayo\nNúmeros de página\n".encode("utf-8"))
    write("versionfile", "utf16le", "\ufeff1.1.0\r\nmayo\r\nAñadido\r\n".encode("utf-16-le", "surrogatepass"))
    write("versionfile", "utf16be_cr", "\ufeff1.1.0\rmayo\rnota\r".encode("utf-16-be"))
    notes = b"".join(b"note %d\r\n" % i for i in range(25))
    write("versionfile", "many_notes", b"2.0.0\r\n2024-06-01\r\n" + notes)
    write("versionfile", "long_line", b"2.0.0\r\n" + b"d" * 300 + b"\r\n" + "\U0001F600".encode() * 120 + b"\r\n")
    write("versionfile", "one_line", b"9.9.9")


LOAD, TYPED, LINK, DOC = 0, 1, 2, 3


def pagebox_case(lastpag, ops):
    out = in_range(lastpag, -1, INT_MAX - 1)
    for op, arg in ops:
        out += bytes([op])
        if op == LOAD:
            out += in_range(arg, -1, 3)
        elif op == TYPED:
            out += text(arg)
        elif op == LINK:
            out += in_range(arg, 2, INT_MAX)
        else:
            typed, page = arg
            out += text(typed) + in_range(page, 0, max(0, lastpag))
    return out


def pagebox():
    write("pagebox", "book240", pagebox_case(239, [
        (LOAD, 1), (LOAD, 1), (TYPED, "17"), (TYPED, "abc"), (LOAD, 3), (LOAD, 1), (LOAD, 0),
        (LOAD, 2), (LINK, 100), (DOC, ("250", 7)), (TYPED, "0240"), (LOAD, -1)]))
    write("pagebox", "no_pages", pagebox_case(-1, [(LOAD, 1), (LOAD, 3), (TYPED, "5"), (DOC, ("", 0))]))
    write("pagebox", "tiny_books", pagebox_case(2, [(LOAD, 1), (LOAD, 3), (TYPED, "2"), (TYPED, "1"), (DOC, ("9", 2))]))
    write("pagebox", "odd_last", pagebox_case(8, [(TYPED, "8"), (LOAD, 1), (LOAD, 3), (LINK, 7), (TYPED, "٣")]))
    write("pagebox", "huge", pagebox_case(INT_MAX - 1, [
        (LOAD, 3), (LOAD, 1), (TYPED, "2147483647"), (TYPED, "2147483648"), (LINK, INT_MAX),
        (DOC, ("00000000002147483646", INT_MAX - 1)), (LOAD, 1), (LOAD, 0)]))


def linkrow_case(rect, page, width, dpr16, surface, url):
    x, y, xx, yy = rect
    left, top, height = surface
    return (struct.pack("<4q", x, y, xx, yy) + struct.pack("<2f", *page)
            + in_range(width, 0, WIDGET_MAX) + in_range(dpr16, 16, 128)
            + in_range(left, 0, WIDGET_MAX) + in_range(top, 0, WIDGET_MAX) + in_range(height, 0, WIDGET_MAX)
            + url.encode("utf-8"))


def linkrow():
    box, a4 = (200, 600, 450, 680), (317.0, 450.0)
    cases = {
        "web": (box, a4, 634, 16, (0, 0, 900), "https://links.example/page-1"),
        "bare_host": (box, a4, 634, 24, (634, 0, 900), "www.example.com/lesson"),
        "mail": (box, a4, 400, 16, (0, 0, 568), "mailto:teacher@example.com"),
        "course_file": (box, a4, 634, 16, (0, 0, 900), "lesson.pdf"),
        "windows_path": (box, a4, 634, 16, (0, 0, 900), "sub\\inner.pdf"),
        "escape": ((0, 0, 703, 998), a4, 634, 16, (0, 0, 900), "escape.pdf"),
        "dotdot": ((0, 0, 703, 998), a4, 634, 16, (0, 0, 900), "../outside.pdf"),
        "program": (box, a4, 634, 16, (0, 0, 900), "run.sh"),
        "desktop_entry": (box, a4, 634, 16, (0, 0, 900), "menu.desktop"),
        "file_url": (box, a4, 634, 16, (0, 0, 900), "file:///tmp/tonquil-fuzz-linkrow/course/inside.pdf"),
        "absolute": (box, a4, 634, 16, (0, 0, 900), "/etc/passwd"),
        "script": (box, a4, 634, 16, (0, 0, 900), "javascript:alert(1)"),
        "port": (box, a4, 634, 16, (0, 0, 900), "192.168.0.1:8080/x"),
        "reversed_row": ((450, 680, 200, 600), a4, 634, 16, (0, 0, 900), " "),
        "far_out": ((-2**40, 2**40, 2**62, -5), (1e-30, 3e38), WIDGET_MAX, 128, (WIDGET_MAX, WIDGET_MAX, WIDGET_MAX),
                    "name-that.exists"),
        "strip_page": ((0, 0, 65536, 65536), (14400.0, 3.0), 2000, 40, (0, 0, 1), "x.pdf"),
        "tall_page": ((1, 1, 702, 997), (3.0, 14400.0), 16384, 64, (0, 0, 16384), "www."),
    }
    for name, case in cases.items():
        write("linkrow", name, linkrow_case(*case))


SCHEMA = [
    "CREATE TABLE datab (id INTEGER PRIMARY KEY AUTOINCREMENT, libro BLOB, language VARCHAR(50), tipo VARCHAR(1))",
    "CREATE TABLE links (id INTEGER PRIMARY KEY AUTOINCREMENT, page INTEGER, x INTEGER, y INTEGER, xx INTEGER, "
    "yy INTEGER, irpagina INTEGER, url VARCHAR(255), libroID INTEGER)",
    "CREATE TABLE config (idioma INTEGER, effecto INTEGER, lastpage INTEGER)",
]


def bookdb_case(name, schema=SCHEMA, books=(), links=()):
    path = os.path.join(here, "bookdb", name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        os.remove(path)
    con = sqlite3.connect(path)
    con.execute("PRAGMA page_size = 512")
    for statement in schema:
        con.execute(statement)
    for book in books:
        con.execute("INSERT INTO datab (id, libro, language, tipo) VALUES (?, ?, ?, ?)", book)
    for link in links:
        con.execute("INSERT INTO links (page, x, y, xx, yy, irpagina, url, libroID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)", link)
    con.commit()
    con.execute("VACUUM")
    con.close()


def bookdb():
    pdf = b"%PDF-1.4\n%%EOF\n"
    books = [(3, pdf, "English", "E"), (1, pdf, "Español", "S")]
    links = [
        (1, 200, 600, 450, 680, None, "https://links.example/page-1", 3),
        (2, 10, 10, 100, 50, 17, None, 3),
        (3, -2**40, 2**62, 1e30, "wide", 2**40, "u" * 300, 3),
        (0, 1, 2, 3, 4, 0, "lesson.pdf", 1),
    ]
    bookdb_case("two_books", books=books, links=links)
    bookdb_case("no_rows")
    bookdb_case("other_book_only", books=[(7, b"not a pdf", "Deutsch", "D")])
    bookdb_case("no_links_table", schema=[SCHEMA[0], SCHEMA[2]], books=books)
    bookdb_case("no_libro_column", schema=["CREATE TABLE datab (id INTEGER PRIMARY KEY, book BLOB, language TEXT, tipo TEXT)"]
                + SCHEMA[1:])
    write("bookdb", "not_a_database", b"SQLite format 3\x00" + b"x" * 100)


def pdf(objects):
    out = b"%PDF-1.4\n"
    offsets = []
    for i, obj in enumerate(objects):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % (i + 1) + obj + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += b"".join(b"%010d 00000 n \n" % o for o in offsets)
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return out


def outline_book(tree, destinations, catalog_extra=b"", body=()):
    """Object 1 the catalog, 2 the outline, the tree and body from 3 on, then the entries."""
    first = 3 + len(tree) + len(body)
    objects = [b"<< /Type /Catalog /Pages 3 0 R /Outlines 2 0 R " + catalog_extra + b" >>",
               b"<< /Type /Outlines /First %d 0 R /Last %d 0 R /Count %d >>"
               % (first, first + len(destinations) - 1, len(destinations))]
    objects += list(tree) + list(body)
    for i, dest in enumerate(destinations):
        entry = b"<< /Title (Entry %d) /Parent 2 0 R /Dest " % i + dest
        if i > 0:
            entry += b" /Prev %d 0 R" % (first + i - 1)
        if i + 1 < len(destinations):
            entry += b" /Next %d 0 R /First %d 0 R /Last %d 0 R /Count 1" % (first + i + 1, first + i + 1, first + i + 1)
        objects.append(entry + b" >>")
    return pdf(objects)


def page(parent):
    return b"<< /Type /Page /Parent %d 0 R /MediaBox [0 0 200 300] >>" % parent


def structure():
    flat = [b"<< /Type /Pages /Kids [4 0 R 5 0 R] /Count 2 >>", page(3), page(3)]
    write("structure", "explicit", outline_book(flat, [b"[4 0 R /Fit]", b"[5 0 R /XYZ 0 300 0]", b"[1 /Fit]"]))
    write("structure", "named", outline_book(
        flat, [b"/two", b"(chapter.1)", b"(missing)", b"/loop"],
        b"/Dests << /two [5 0 R /Fit] /loop /again /again /loop >> /Names << /Dests 6 0 R >>",
        [b"<< /Kids [7 0 R] >>", b"<< /Limits [(chapter.1) (chapter.1)] /Names [(chapter.1) << /D [4 0 R /Fit] >>] >>"]))
    nested = [b"<< /Type /Pages /Kids [7 0 R 4 0 R] /Count 5 >>",
              b"<< /Type /Pages /Parent 3 0 R /Kids [5 0 R 6 0 R 3 0 R] /Count 3 >>", page(4), page(4),
              b"<< /Type /Pages /Parent 3 0 R /Kids [8 0 R 9 0 R] /Count 2 >>", page(7), page(7)]
    write("structure", "nested_tree_with_a_loop", outline_book(nested, [b"[5 0 R /Fit]", b"[9 0 R /Fit]", b"[3 0 R /Fit]"]))
    write("structure", "links", pdf([
        b"<< /Type /Catalog /Pages 2 0 R /Dests << /first [3 0 R /Fit] >> >>",
        b"<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /Rotate 90 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] /CropBox [10 10 190 290] /Annots ["
        b"<< /Subtype /Link /Rect [10 250 60 270] /Dest [4 0 R /Fit] >> "
        b"<< /Subtype /Link /Rect [100 20 20 40] /A << /S /URI /URI (https://example.org/mix) >> >> "
        b"<< /Subtype /Link /Rect [0 0 200 10] /A << /S /GoTo /D (first) >> >> "
        b"<< /Subtype /Link /Rect [0 0 (x) 10] /A << /S /Launch /F (a.exe) >> >> 7 ] >>",
        page(2)]))
    write("structure", "not_a_pdf", b"%PDF-1.4\n1 0 obj << /Type /Catalog /Outlines 1 0 R >> endobj\n%%EOF\n")


def folded_case(accents, word, text):
    return bytes([accents]) + (word + "\0" + text).encode("utf-16-le", "surrogatepass")


def foldedtext():
    write("foldedtext", "accents", folded_case(0, "musica", "La M\u00fasica y la musica"))
    write("foldedtext", "accents_matched", folded_case(1, "m\u00fasica", "la mu\u0301sica, la M\u00daSICA"))
    write("foldedtext", "line_ends", folded_case(0, "vector", "the vec-\r\ntor, the vec\ufffetor, beat\u00admatching"))
    write("foldedtext", "ligature_and_pairs", folded_case(0, "fi", "\ufb01nd \U0001d400 x\ud835"))


def sound():
    with open(os.path.join(os.path.dirname(here), "..", "resources", "sound", "flipsound.mp3"), "rb") as f:
        turn = f.read()
    write("sound", "turn_sound", turn)
    write("sound", "cut_in_half", turn[: len(turn) // 2])
    write("sound", "three_times", turn * 3)
    write("sound", "zeros", bytes(64))


if __name__ == "__main__":
    cfgfile()
    versionfile()
    pagebox()
    linkrow()
    bookdb()
    structure()
    foldedtext()
    sound()
