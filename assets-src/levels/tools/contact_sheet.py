#!/usr/bin/python3
"""Draws every level source of assets-src/levels into one PNG for review (design aid; the
game's own miniatures come from `lumarix-level preview`)."""
import glob
import os
import re
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(__file__))
from layout_text import from_text  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CELL = 7
SHADES = [(236, 226, 200), (214, 196, 160), (190, 166, 124), (166, 136, 92), (140, 108, 66), (116, 84, 48)]


def draw(tiles, title, size=(260, 220)):
    img = Image.new('RGB', size, (40, 70, 60))
    d = ImageDraw.Draw(img)
    d.text((4, 2), title, fill=(255, 255, 255))
    w = max(t[0] for t in tiles) + 2
    h = max(t[1] for t in tiles) + 2
    ox = (size[0] - w * CELL) // 2
    oy = 16 + (size[1] - 16 - h * CELL) // 2
    for (x, y, z) in tiles:
        shift = z * 2
        x0, y0 = ox + x * CELL - shift, oy + y * CELL - shift
        d.rectangle([x0 + 2, y0 + 2, x0 + 2 * CELL + 1, y0 + 2 * CELL + 1], fill=(20, 30, 25))
        d.rectangle([x0, y0, x0 + 2 * CELL - 1, y0 + 2 * CELL - 1], fill=SHADES[min(z, 5)], outline=(60, 40, 20))
    return img


def main(out):
    paths = sorted(glob.glob(os.path.join(os.path.dirname(HERE), 'level_*.txt')),
                   key=lambda p: tuple(int(n) for n in re.findall(r'\d+', os.path.basename(p))))
    cols = 8
    rows = (len(paths) + cols - 1) // cols
    sheet = Image.new('RGB', (cols * 260, rows * 220), (0, 0, 0))
    for k, p in enumerate(paths):
        text = open(p).read()
        tiles, target = from_text(text)
        title = os.path.basename(p)[:-4] + ' ' + text.splitlines()[0].lstrip('# ') + f' {len(tiles)}t {target}s'
        sheet.paste(draw(tiles, title), ((k % cols) * 260, (k // cols) * 220))
    sheet.save(out)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'levels.png')
