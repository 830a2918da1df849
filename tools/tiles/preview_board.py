#!/usr/bin/env python3
"""Renders review pictures of the tile sets from their SVG sources, the way the board draws
them: bodies and faces placed on the tile set's grid with its layer shift, drawn in the board's
order, blocked tiles shaded by layer, one tile selected and one hinted.

    tools/tiles/preview_board.py OUT_DIR [SCALE]

SCALE 1.0 shows the HDR pictures, 0.5 the HD ones (what a phone shows). Needs rsvg-convert and
python3-pil. Writes board_<set>.png and faces_<set>.png for every set, minis.png and
level_preview.png (three times enlarged).
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True
import tempfile

from PIL import Image, ImageChops, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from styles import SETS, SHEET_DIRS, TILE_H, TILE_W, body_size  # noqa: E402

ART = os.path.join(HERE, "..", "..", "assets-src", "art")
# A small pyramid: x and y in half tiles, z layer.
LAYOUT = (
    [(x, y, 0) for y in range(0, 8, 2) for x in range(0, 16, 2)]
    + [(x, y, 1) for y in range(1, 6, 2) for x in range(3, 13, 2)]
    + [(x, 3, 2) for x in range(4, 12, 2)]
    + [(7, 3, 3), (-2, 3, 0), (16, 3, 0)]
)


def render(svg, scale, cache):
    key = (svg, scale)
    if key not in cache:
        out = os.path.join(cache["dir"], f"{len(cache)}.png")
        subprocess.run(["rsvg-convert", "-z", str(scale), "-o", out, svg], check=True)
        cache[key] = Image.open(out).convert("RGBA")
    return cache[key]


def tint(img, rgb):
    if rgb == (255, 255, 255):
        return img
    layer = Image.new("RGBA", img.size, rgb + (255,))
    return ImageChops.multiply(img, layer)


def draw_order(x, y, z):
    return ((x + 1) * (y + 1) + (x + 2) ** 2 + (y + 2) ** 2) * (z * z + 1) + 1


def blocked(tile, tiles):
    x, y, z = tile
    covered = any(t[2] == z + 1 and abs(t[0] - x) < 2 and abs(t[1] - y) < 2 for t in tiles)
    left = any(t[2] == z and t[0] == x - 2 and abs(t[1] - y) < 2 for t in tiles)
    right = any(t[2] == z and t[0] == x + 2 and abs(t[1] - y) < 2 for t in tiles)
    return covered or (left and right)


def board(set_no, scale, cache):
    style = SETS[set_no]
    sx, sy = style["shift"]
    folder = os.path.join(ART, SHEET_DIRS[set_no])
    bw, bh = body_size(style)
    layers = max(t[2] for t in LAYOUT) + 1
    margin = 40
    min_x = min(t[0] for t in LAYOUT)
    width = int(((max(t[0] for t in LAYOUT) - min_x) * TILE_W * 0.5 + bw + 2 * margin) * scale)
    height = int(((max(t[1] for t in LAYOUT)) * TILE_H * 0.5 + bh + 2 * margin + sy * layers) * scale)
    canvas = Image.new("RGBA", (width, height), (70, 96, 120, 255))
    order = sorted(range(len(LAYOUT)), key=lambda i: (draw_order(*LAYOUT[i]), i))
    for i in order:
        x, y, z = LAYOUT[i]
        body = render(os.path.join(folder, f"tiles_{set_no}_{i % style['variants']}.svg"), scale, cache)
        face = render(os.path.join(folder, f"tiles_face_{set_no}_{(i * 5) % 42}.svg"), scale, cache)
        colour = (255, 255, 255)
        if blocked(LAYOUT[i], LAYOUT):
            g = (150 // layers * z + 105) & 255
            colour = (g, g, g)
        if i == len(LAYOUT) - 3:
            colour = style["select"]
        if i == len(LAYOUT) - 2:
            colour = style["hint"]
        tile = body.copy()
        tile.alpha_composite(face, (0, 0))
        tile = tint(tile, colour)
        px = (x - min_x) * TILE_W * 0.5 - z * sx + bw / 2 + margin
        py = y * TILE_H * 0.5 - z * sy + bh / 2 + margin + sy * layers
        canvas.alpha_composite(tile, (round((px - bw / 2) * scale), round((py - bh / 2) * scale)))
    return canvas


def faces_sheet(set_no, scale, cache):
    style = SETS[set_no]
    folder = os.path.join(ART, SHEET_DIRS[set_no])
    bw, bh = body_size(style)
    cols, rows = 9, 5
    cw, ch = int((bw + 6) * scale), int((bh + 6) * scale)
    sheet = Image.new("RGBA", (cols * cw + 10, rows * ch + 10), (120, 130, 140, 255))
    for face in range(42):
        row, col = divmod(face, 9)
        body = render(os.path.join(folder, f"tiles_{set_no}_{face % style['variants']}.svg"), scale, cache).copy()
        body.alpha_composite(render(os.path.join(folder, f"tiles_face_{set_no}_{face}.svg"), scale, cache), (0, 0))
        sheet.alpha_composite(body, (5 + col * cw, 5 + row * ch))
    return sheet


def minis(cache):
    tiles = [render(os.path.join(ART, "ui4", "tiles-mini", f"min_tiles_{j}.svg"), 1.0, cache) for j in range(5)]
    t_mini = render(os.path.join(ART, "ui4", "tiles-mini", "t_mini.svg"), 1.0, cache)
    w = sum(t.width + 10 for t in tiles) + 60
    sheet = Image.new("RGBA", (w, max(t.height for t in tiles) + 20), (150, 110, 70, 255))
    x = 10
    for t in tiles:
        ImageDraw.Draw(sheet).rectangle((x, 10, x + t.width - 1, 10 + t.height - 1), outline=(90, 60, 30, 255))
        sheet.alpha_composite(t, (x, 10))
        x += t.width + 10
    sheet.alpha_composite(t_mini, (x + 10, 20))
    return sheet


def level_preview(cache):
    """The level selection's miniature: "t_mini.png" on tile set 0's grid scaled by 0.26."""
    sx, sy = SETS[0]["shift"]
    t_mini = render(os.path.join(ART, "ui4", "tiles-mini", "t_mini.svg"), 1.0, cache)
    k = 0.26
    min_x = min(t[0] for t in LAYOUT)
    sheet = Image.new("RGBA", (int(20 * TILE_W * 0.5 * k) + 40, int(10 * TILE_H * 0.5 * k) + 40), (170, 221, 40, 255))
    for i in sorted(range(len(LAYOUT)), key=lambda i: (draw_order(*LAYOUT[i]), i)):
        x, y, z = LAYOUT[i]
        px = (x - min_x) * TILE_W * k * 0.5 - z * sx * k + 20
        py = y * TILE_H * k * 0.5 - z * sy * k + 20
        sheet.alpha_composite(t_mini, (round(px), round(py)))
    return sheet.resize((sheet.width * 3, sheet.height * 3), Image.NEAREST)


def main():
    out = sys.argv[1]
    scale = float(sys.argv[2]) if len(sys.argv) > 2 else 1.0
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        cache = {"dir": tmp}
        for set_no in range(len(SETS)):
            board(set_no, scale, cache).save(os.path.join(out, f"board_{set_no}.png"))
            faces_sheet(set_no, scale, cache).save(os.path.join(out, f"faces_{set_no}.png"))
        minis(cache).save(os.path.join(out, "minis.png"))
        level_preview(cache).save(os.path.join(out, "level_preview.png"))


if __name__ == "__main__":
    main()
