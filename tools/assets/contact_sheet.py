#!/usr/bin/env python3
"""Draws every frame of one scale (and the standalone images beside the sheets) into one PNG.

usage: contact_sheet.py BUILD_ASSETS_DIR/HDR OUT.png [--cell 200] [--only SHEET,SHEET] [--files]

Each frame is restored to its untrimmed size from its sheet (so a wrong trim offset shows),
shrunk to fit its cell and drawn on a checkerboard, labelled with its name, size and sheet.
"""
import argparse
import glob
import os
import plistlib
import re

from PIL import Image, ImageDraw, ImageFont

LABEL_H = 30


def numbers(text):
    return [float(n) for n in re.findall(r"-?[0-9.]+", text)]


def sheet_frames(plist_path):
    with open(plist_path, "rb") as handle:
        data = plistlib.load(handle)
    page = Image.open(os.path.join(os.path.dirname(plist_path), data["metadata"]["textureFileName"]))
    page = page.convert("RGBA")
    sheet = os.path.splitext(os.path.basename(plist_path))[0]
    for name, info in sorted(data["frames"].items()):
        x, y, w, h = (int(v) for v in numbers(info["textureRect"]))
        sw, sh = (int(v) for v in numbers(info["spriteSourceSize"]))
        ox, oy = numbers(info["spriteOffset"])
        if info.get("textureRotated"):
            piece = page.crop((x, y, x + h, y + w)).rotate(90, expand=True)
        else:
            piece = page.crop((x, y, x + w, y + h))
        full = Image.new("RGBA", (sw, sh))
        full.paste(piece, (int(round(sw / 2 + ox - w / 2)), int(round(sh / 2 - oy - h / 2))))
        yield sheet, name, full


def checkerboard(w, h, step=10):
    board = Image.new("RGBA", (w, h), (200, 200, 200, 255))
    draw = ImageDraw.Draw(board)
    for yy in range(0, h, step):
        for xx in range((yy // step) % 2 * step, w, 2 * step):
            draw.rectangle((xx, yy, xx + step - 1, yy + step - 1), fill=(160, 160, 160, 255))
    return board


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("scale_dir")
    parser.add_argument("out")
    parser.add_argument("--cell", type=int, default=200)
    parser.add_argument("--only", default="")
    parser.add_argument("--files", action="store_true", help="also draw the standalone images")
    args = parser.parse_args()

    wanted = set(filter(None, args.only.split(",")))
    items = []
    for plist in sorted(glob.glob(os.path.join(args.scale_dir, "*.plist"))):
        stem = os.path.splitext(os.path.basename(plist))[0]
        if not wanted or stem in wanted:
            items += list(sheet_frames(plist))
    if args.files or "files" in wanted:
        sheets = {os.path.splitext(p)[0] for p in glob.glob(os.path.join(args.scale_dir, "*.plist"))}
        for png in sorted(glob.glob(os.path.join(args.scale_dir, "*.png"))):
            if os.path.splitext(png)[0] not in sheets:
                items.append(("file", os.path.basename(png), Image.open(png).convert("RGBA")))

    cell = args.cell
    columns = max(1, min(10, len(items)))
    rows = (len(items) + columns - 1) // columns
    sheet = Image.new("RGBA", (columns * cell, rows * (cell + LABEL_H)), (40, 40, 48, 255))
    draw = ImageDraw.Draw(sheet)
    font = ImageFont.load_default()
    for index, (sheet_name, name, image) in enumerate(items):
        cx, cy = index % columns * cell, index // columns * (cell + LABEL_H)
        scale = min(1.0, (cell - 8) / max(image.width, image.height))
        thumb = image.resize((max(1, int(image.width * scale)), max(1, int(image.height * scale))), Image.LANCZOS)
        back = checkerboard(thumb.width, thumb.height)
        back.alpha_composite(thumb)
        sheet.paste(back, (cx + (cell - thumb.width) // 2, cy + (cell - thumb.height) // 2))
        draw.text((cx + 4, cy + cell), name, fill=(255, 255, 255, 255), font=font)
        draw.text((cx + 4, cy + cell + 13), "%dx%d %s" % (image.width, image.height, sheet_name),
                  fill=(170, 190, 255, 255), font=font)
    sheet.save(args.out)
    print("%s: %d pictures" % (args.out, len(items)))


if __name__ == "__main__":
    main()
