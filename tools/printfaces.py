#!/usr/bin/env python3
"""Writes the faces every printed page is drawn in: Noto Sans CJK SC and Noto
Sans Mono CJK SC of one weight, under family names of the program's own, with
the CJK radicals (U+2E80-U+2FDF) and the compatibility ideographs
(U+F900-U+FAFF) taken out of their character maps.

Those code points share their glyphs with the unified ideographs (the radical
U+2F64 is drawn with the glyph of 用), and a PDF writer that names a glyph by
the first code point mapped to it writes the radical into the text layer: a
saved receipt would then read "⽤⼾" where "用户" was printed. Without them each
glyph has one code point and the text layer reads as what was drawn.

Only the character maps and the names are rewritten; every other table is
copied as it stands, and the faces share their outlines as in the source.

The same holds for a few other glyphs that Chinese text reaches by a higher
code point than another one mapped to them: 胶 (U+80F6) shares its glyph with
U+3B35, the full-width ～ with the wave dash U+301C, ／ with U+2215, the
ideographic space with the em space, 〈〉 with U+2329/U+232A. Where a glyph is
mapped from a code point of the blocks Chinese text is written in (CJK
punctuation, the unified ideographs, the full-width forms), the non-ASCII
code points below it are taken out as well. A dropped character that is typed
on purpose is drawn in the system's face, whose first code point for that
glyph is the character itself.

    printfaces.py SOURCE.ttc OUTPUT.ttc
"""
import sys

from fontTools.ttLib import TTCollection

# Source family -> the family the program draws in.
FAMILIES = {
    "Noto Sans CJK SC": "Tunvex Sans CJK SC",
    "Noto Sans Mono CJK SC": "Tunvex Sans Mono CJK SC",
}
DROPPED = ((0x2E80, 0x2FDF), (0xF900, 0xFAFF))
# The names that say which face this is; the copyright, licence and
# designers' records stay as they are.
NAME_IDS = (1, 2, 3, 4, 6, 16, 17, 18, 21, 22)


# The blocks Chinese text is written in.
CHINESE = ((0x3000, 0x303F), (0x4E00, 0x9FFF), (0xFF01, 0xFF60), (0xFFE0, 0xFFE6))


def dropped(code):
    return any(lo <= code <= hi for lo, hi in DROPPED)


def shadowing(cmap):
    """The code points below a Chinese one mapped to the same glyph."""
    chinese = {}
    for code, glyph in cmap.items():
        if any(lo <= code <= hi for lo, hi in CHINESE):
            chinese[glyph] = max(code, chinese.get(glyph, 0))
    return {code for code, glyph in cmap.items() if 0x80 <= code < chinese.get(glyph, 0)}


def rewrite_cmap(font):
    shadowed = shadowing(font.getBestCmap())
    for table in font["cmap"].tables:
        if table.format == 14:
            table.uvsDict = {
                selector: [(code, glyph) for code, glyph in pairs if not dropped(code) and code not in shadowed]
                for selector, pairs in table.uvsDict.items()
            }
        elif hasattr(table, "cmap"):
            table.cmap = {code: glyph for code, glyph in table.cmap.items() if not dropped(code) and code not in shadowed}


def rename(font, family):
    name = font["name"]
    style = name.getDebugName(2) or "Regular"
    postscript = family.replace(" ", "").replace("CJKSC", "CJKsc") + "-" + style
    name.names = [n for n in name.names if n.nameID not in NAME_IDS]
    for name_id, text in ((1, family), (2, style), (3, postscript), (4, family + " " + style), (6, postscript)):
        name.setName(text, name_id, 3, 1, 0x409)


def main(source, output):
    # The head table keeps the source's times: a build that stamped its own
    # would write other bytes from the same fonts each time.
    collection = TTCollection(source, lazy=True, recalcTimestamp=False)
    faces = []
    for font in collection.fonts:
        family = FAMILIES.get(font["name"].getDebugName(1))
        if family:
            rewrite_cmap(font)
            rename(font, family)
            # The character map names glyphs, which reads the outlines' glyph
            # order; dropped again, they are written back as they were read
            # instead of being compiled anew (a minute per face).
            for tag in list(font.tables):
                if tag not in ("cmap", "name"):
                    del font.tables[tag]
            faces.append(font)
    if len(faces) != len(FAMILIES):
        sys.exit(f"{source}: the faces {', '.join(FAMILIES)} are not all in it")
    collection.fonts = faces
    collection.save(output)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
