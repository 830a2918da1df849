#!/usr/bin/python3
"""Cuts the game's font files down to the characters its translation files use.

Each translation file names its font in its first element. Every font named there is made
from one Debian font (fonts-noto-core, fonts-noto-cjk) and keeps every character of every file
that names it, plus printable ASCII (clock texts, counters and amounts are drawn with the
language's font too). The Arabic font takes its Latin punctuation and letters from Noto Sans,
because Noto Sans Arabic has no "x", "?" or brackets of its own.

Usage: make_subsets.py I18N_DIR OUT_DIR
"""
import os
import sys
import xml.etree.ElementTree as ET

from fontTools import subset
from fontTools.merge import Merger
from fontTools.ttLib import TTFont

NOTO = "/usr/share/fonts/truetype/noto/"
CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"

# Font file named in the translation files -> (source font, face number in a collection).
SOURCES = {
    "NotoSans-Bold-LatinCyrillic.ttf": (NOTO + "NotoSans-Bold.ttf", 0),
    "NotoSansArabic-Bold-ar.ttf": (NOTO + "NotoSansArabic-Bold.ttf", 0),
    "NotoSansCJKjp-Bold-ja.otf": (CJK, 0),
    "NotoSansCJKkr-Bold-ko.otf": (CJK, 1),
    "NotoSansCJKsc-Bold-zh.otf": (CJK, 2),
    "NotoSansCJKtc-Bold-zh_TW.otf": (CJK, 3),
}
# Fonts that borrow the glyphs their source lacks from this font.
LATIN_COMPANION = {"NotoSansArabic-Bold-ar.ttf": NOTO + "NotoSans-Bold.ttf"}

ASCII = "".join(chr(c) for c in range(0x20, 0x7F))


def texts_by_font(i18n_dir):
    """Maps each font file name to the set of characters its translation files use."""
    used = {}
    for name in sorted(os.listdir(i18n_dir)):
        if not name.endswith(".xml"):
            continue
        root = ET.parse(os.path.join(i18n_dir, name)).getroot()
        elements = list(root)
        font = (elements[0].text or "").strip()
        chars = used.setdefault(font, set(ASCII))
        for entry in elements[1:]:
            chars.update(entry.text or "")
    return used


def subset_options():
    options = subset.Options()
    options.layout_features = ["*"]  # Arabic joining and CJK variants live in GSUB
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    options.recalc_timestamp = False
    options.drop_tables += ["DSIG"]
    return options


def cut(source, number, chars):
    font = TTFont(source, fontNumber=number, recalcTimestamp=False, lazy=False)
    subsetter = subset.Subsetter(options=subset_options())
    subsetter.populate(text="".join(sorted(chars)))
    subsetter.subset(font)
    return font


def missing(font, chars):
    cmap = font.getBestCmap()
    return {c for c in chars if ord(c) not in cmap and not c.isspace()}


def build(name, chars, out_dir):
    source, number = SOURCES[name]
    font = cut(source, number, chars)
    lacking = missing(font, chars)
    companion = LATIN_COMPANION.get(name)
    if lacking and companion:
        # Merger works on files; keep the two halves next to the output while merging.
        main_path = os.path.join(out_dir, ".main-" + name)
        extra_path = os.path.join(out_dir, ".extra-" + name)
        font.save(main_path)
        cut(companion, 0, lacking).save(extra_path)
        head = font["head"]
        font = Merger().merge([main_path, extra_path])
        # The merger stamps the time of the run; keep the source's so the output is repeatable.
        font["head"].created, font["head"].modified = head.created, head.modified
        os.remove(main_path)
        os.remove(extra_path)
        lacking = missing(font, chars)
    if lacking:
        sys.exit("make_subsets: %s lacks %s" % (name, "".join(sorted(lacking))))
    font.recalcTimestamp = False
    font.save(os.path.join(out_dir, name))
    print("%-32s %5d characters %8d bytes" % (name, len(chars), os.path.getsize(os.path.join(out_dir, name))))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    i18n_dir, out_dir = sys.argv[1], sys.argv[2]
    used = texts_by_font(i18n_dir)
    unknown = set(used) - set(SOURCES)
    if unknown:
        sys.exit("make_subsets: no source font for %s" % ", ".join(sorted(unknown)))
    for name in sorted(used):
        build(name, used[name], out_dir)


if __name__ == "__main__":
    main()
