#!/usr/bin/env python3
"""Writes the SVG sources of the five tile sets, their chooser miniatures, the level-preview
tile and the tile_conf<N>.xml files, all from styles.py so art and geometry cannot drift apart.

    tools/tiles/make_tiles.py [--check] [REPO_ROOT]

The outputs are committed; edit either the generator or the SVGs, but rerunning the generator
overwrites hand edits. --check writes nothing and fails, listing the files, when the committed
outputs differ from what the generator makes.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from bodies import body_group, body_svg  # noqa: E402
from faces import face_group, face_svg, svg_doc  # noqa: E402
from styles import DRAW_H, DRAW_W, SETS, SHEET_DIRS, TILE_H, TILE_W, draw_shift  # noqa: E402

FACES = 42
# Size of a chooser miniature ("min_tiles_N.png"): it lies on the plate "sgame_sett_bg.png"
# (382 x 256) inside the window of the chooser frame (0.9 x 0.84 of the 420 x 300 frame,
# 378 x 252), with a little of the plate showing around the tiles.
MINI_W, MINI_H = 344, 232
# Tiles shown on a miniature as (x, y, z, face): two above three, like a wall of bricks, so
# every face shows whole: red and green dragon over one of circles, bamboo and characters.
MINI_TILES = [(1, 0, 0, 31), (3, 0, 0, 32), (0, 2, 0, 0), (2, 2, 0, 9), (4, 2, 0, 18)]
# The level preview places "t_mini.png" on tile set 0's grid scaled by 0.26.
PREVIEW_SCALE = 0.26


STALE = []
CHECK_ONLY = False


def write(path, text):
    old = None
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            old = f.read()
    if old == text:
        return
    STALE.append(path)
    if not CHECK_ONLY:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def tile_conf(style):
    """The reader takes the ten child elements of the root in order and ignores their names."""
    sx, sy = style["shift"]
    sel, hint = style["select"], style["hint"]
    return (
        "<tile_conf>\n"
        "    <kinds>36</kinds>\n"
        f"    <bodyVariants>{style['variants']}</bodyVariants>\n"
        "    <spare2>2</spare2>\n"
        "    <spare3>4</spare3>\n"
        f"    <tileWidth>{TILE_W}</tileWidth>\n"
        f"    <tileHeight>{TILE_H}</tileHeight>\n"
        f"    <layerShiftX>{sx}</layerShiftX>\n"
        f"    <layerShiftY>{sy}</layerShiftY>\n"
        f'    <selectColor r="{sel[0]}" g="{sel[1]}" b="{sel[2]}"/>\n'
        f'    <hintColor r="{hint[0]}" g="{hint[1]}" b="{hint[2]}"/>\n'
        "</tile_conf>\n"
    )


def mini_svg(style, set_no):
    """Five tiles of the set, for the tile-set chooser."""
    sx, sy = draw_shift(style)
    group_w = 3 * DRAW_W + sx
    group_h = 2 * DRAW_H + sy
    k = min((MINI_W - 8) / group_w, (MINI_H - 8) / group_h)
    ox = (MINI_W - group_w * k) / 2
    oy = (MINI_H - group_h * k) / 2
    defs, content = "", ""
    for i, (x, y, z, face) in enumerate(MINI_TILES):
        bd, bc = body_group(style, set_no, i % style["variants"], f"b{i}")
        fd, fc = face_group(style, face, f"f{i}")
        defs += bd + fd
        px = x * DRAW_W * 0.5 - z * sx
        py = y * DRAW_H * 0.5 - z * sy
        content += f'<g transform="translate({ox + px * k:.2f} {oy + py * k:.2f}) scale({k:.4f})">{bc}{fc}</g>'
    return svg_doc(MINI_W, MINI_H, defs, content)


def preview_tile_svg(style):
    """A plain block in tile set 0's colours, one layer shift deep at the preview's scale."""
    sx, sy = (v * PREVIEW_SCALE for v in style["shift"])
    w, h = 38, 48
    tw, th = w - sx, h - sy
    b = style["body"]
    side = "".join(
        f'<rect x="{sx * t:.2f}" y="{sy * t:.2f}" width="{tw:.2f}" height="{th:.2f}" rx="3" fill="{c}"/>'
        for t, c in ((1.0, b["bands"][-1][1]), (0.66, b["bands"][-2][1]), (0.33, b["bands"][1][1]))
    )
    defs = (f'<linearGradient id="t" x1="0" y1="0" x2="0.5" y2="1"><stop offset="0" stop-color="{b["top"][0]}"/>'
            f'<stop offset="1" stop-color="{b["top"][1]}"/></linearGradient>')
    top = (f'<rect x="0.4" y="0.4" width="{tw - 0.8:.2f}" height="{th - 0.8:.2f}" rx="3" fill="url(#t)" '
           f'stroke="{b["edge"]}" stroke-opacity="0.55" stroke-width="0.8"/>')
    return svg_doc(w, h, defs, side + top)


def main():
    global CHECK_ONLY
    parser = argparse.ArgumentParser(description="Writes the tile sets' SVG sources, miniatures and tile_conf files.")
    parser.add_argument("root", nargs="?", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."),
                        help="the repository to write into (default: this one)")
    parser.add_argument("--check", action="store_true", help="write nothing; report the sources that lag behind")
    options = parser.parse_args()
    CHECK_ONLY = options.check
    root = options.root
    art = os.path.join(root, "assets-src", "art")
    for set_no, style in enumerate(SETS):
        folder = os.path.join(art, SHEET_DIRS[set_no])
        for face in range(FACES):
            write(os.path.join(folder, f"tiles_face_{set_no}_{face}.svg"), face_svg(style, face))
        for variant in range(style["variants"]):
            write(os.path.join(folder, f"tiles_{set_no}_{variant}.svg"), body_svg(style, set_no, variant))
        write(os.path.join(art, "ui4", "tiles-mini", f"min_tiles_{set_no}.svg"), mini_svg(style, set_no))
        write(os.path.join(root, "assets-src", "tilesets", f"tile_conf{set_no}.xml"), tile_conf(style))
    write(os.path.join(art, "ui4", "tiles-mini", "t_mini.svg"), preview_tile_svg(SETS[0]))
    if CHECK_ONLY and STALE:
        sys.stderr.write("make_tiles: out of date:\n  " + "\n  ".join(sorted(STALE)) + "\n")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
