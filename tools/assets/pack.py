#!/usr/bin/env python3
"""Packs rasterised frames into one sprite-sheet page and its property list (TexturePacker format 3).

usage: pack.py --sheet NAME --out DIR [--max 2048] FRAME.png...

The frame name is the PNG's file name. Frames are trimmed to their visible pixels (the offset
is recorded so they still draw where the artist put them) and placed with a 2 px gutter filled
by repeating their edge pixels, so filtering at any scale never pulls in a neighbour.
"""
import argparse
import os
import sys
import tempfile

import numpy as np
from PIL import Image

GUTTER = 2


def fail(sheet, message):
    sys.stderr.write("pack: sheet %s: %s\n" % (sheet, message))
    sys.exit(1)


class Frame:
    def __init__(self, sheet, path):
        self.name = os.path.basename(path)
        pixels = np.asarray(Image.open(path).convert("RGBA"))
        self.source_h, self.source_w = pixels.shape[:2]
        visible = np.argwhere(pixels[:, :, 3] > 0)
        if visible.size == 0:
            fail(sheet, "frame %s is fully transparent" % self.name)
        (self.top, self.left), (bottom, right) = visible.min(0), visible.max(0) + 1
        self.pixels = pixels[self.top:bottom, self.left:right]
        self.h, self.w = self.pixels.shape[:2]
        self.x = self.y = 0

    def offset(self):
        """Centre of the trimmed rectangle against the source centre, y up."""
        dx = self.left + self.w / 2 - self.source_w / 2
        dy = self.source_h / 2 - (self.top + self.h / 2)
        return dx, dy


class MaxRects:
    """MaxRects bin packing (bottom-left rule) into a fixed width and a height limit."""

    def __init__(self, width, height):
        self.free = [(0, 0, width, height)]

    def insert(self, w, h):
        best = None
        for fx, fy, fw, fh in self.free:
            if w <= fw and h <= fh:
                score = (fy + h, fx, min(fw - w, fh - h))
                if best is None or score < best[0]:
                    best = (score, fx, fy)
        if best is None:
            return None
        placed = (best[1], best[2], w, h)
        self.split(placed)
        return best[1], best[2]

    def split(self, used):
        ux, uy, uw, uh = used
        pieces = []
        for fx, fy, fw, fh in self.free:
            if ux >= fx + fw or ux + uw <= fx or uy >= fy + fh or uy + uh <= fy:
                pieces.append((fx, fy, fw, fh))
                continue
            if ux > fx:
                pieces.append((fx, fy, ux - fx, fh))
            if ux + uw < fx + fw:
                pieces.append((ux + uw, fy, fx + fw - ux - uw, fh))
            if uy > fy:
                pieces.append((fx, fy, fw, uy - fy))
            if uy + uh < fy + fh:
                pieces.append((fx, uy + uh, fw, fy + fh - uy - uh))
        self.free = [r for i, r in enumerate(pieces) if not any(
            j != i and self.contains(o, r) and (o != r or j < i) for j, o in enumerate(pieces))]

    @staticmethod
    def contains(outer, inner):
        return (outer[0] <= inner[0] and outer[1] <= inner[1] and outer[0] + outer[2] >= inner[0] + inner[2]
                and outer[1] + outer[3] >= inner[1] + inner[3])


def layout(frames, width, limit):
    """Places every frame in a page of the given width; returns the page size or None.

    The gutter ring around the whole page is cut off afterwards: at the page's own edge the
    sampler clamps, which repeats the edge pixels just as the gutter would. That lets a frame
    as wide as the design screen fill a page.
    """
    bin_ = MaxRects(width + 2 * GUTTER, limit + 2 * GUTTER)
    used_w = used_h = 0
    for frame in frames:
        spot = bin_.insert(frame.w + 2 * GUTTER, frame.h + 2 * GUTTER)
        if spot is None:
            return None
        frame.x, frame.y = spot[0], spot[1]
        used_w = max(used_w, spot[0] + frame.w + GUTTER)
        used_h = max(used_h, spot[1] + frame.h + GUTTER)
    if used_h - GUTTER > limit:
        return None
    return min(used_w, width), min(used_h, limit)

ORDERS = (lambda f: (-f.h, -f.w, f.name), lambda f: (-f.w, -f.h, f.name),
          lambda f: (-f.w * f.h, f.name), lambda f: (-max(f.w, f.h), f.name))


def choose_layout(sheet, frames, limit):
    """Tries a few page widths and frame orders and keeps the smallest page."""
    best = None
    widths = sorted({w for w in (256, 384, 512, 768, 1024, 1280, 1536, 1792, 2048) if w <= limit} | {limit})
    for order in ORDERS:
        frames.sort(key=order)
        for width in widths:
            size = layout(frames, width, limit)
            if size and (best is None or size[0] * size[1] < best[2][0] * best[2][1]):
                best = (order, width, size)
    if best is None:
        area = sum((f.w + 2 * GUTTER) * (f.h + 2 * GUTTER) for f in frames)
        fail(sheet, "%d frames (%.1f Mpx) do not fit a %d x %d page" % (len(frames), area / 1e6, limit, limit))
    frames.sort(key=best[0])
    return layout(frames, best[1], limit)


def draw_page(frames, size):
    page = np.zeros((size[1] + 2 * GUTTER, size[0] + 2 * GUTTER, 4), dtype=np.uint8)
    for f in frames:
        padded = np.pad(f.pixels, ((GUTTER, GUTTER), (GUTTER, GUTTER), (0, 0)), mode="edge")
        page[f.y:f.y + f.h + 2 * GUTTER, f.x:f.x + f.w + 2 * GUTTER] = padded
    return Image.fromarray(page[GUTTER:GUTTER + size[1], GUTTER:GUTTER + size[0]].copy(), "RGBA")


def number(value):
    return ("%d" % value) if float(value).is_integer() else ("%g" % value)


def plist_text(sheet, frames, size):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', '    <dict>', '        <key>frames</key>', '        <dict>']
    for f in sorted(frames, key=lambda f: f.name):
        dx, dy = f.offset()
        lines += ['            <key>%s</key>' % f.name, '            <dict>',
                  '                <key>aliases</key>', '                <array/>',
                  '                <key>spriteOffset</key>',
                  '                <string>{%s,%s}</string>' % (number(dx), number(dy)),
                  '                <key>spriteSize</key>', '                <string>{%d,%d}</string>' % (f.w, f.h),
                  '                <key>spriteSourceSize</key>',
                  '                <string>{%d,%d}</string>' % (f.source_w, f.source_h),
                  '                <key>textureRect</key>',
                  '                <string>{{%d,%d},{%d,%d}}</string>' % (f.x, f.y, f.w, f.h),
                  '                <key>textureRotated</key>', '                <false/>', '            </dict>']
    lines += ['        </dict>', '        <key>metadata</key>', '        <dict>',
              '            <key>format</key>', '            <integer>3</integer>',
              '            <key>pixelFormat</key>', '            <string>RGBA8888</string>',
              '            <key>premultiplyAlpha</key>', '            <false/>',
              '            <key>realTextureFileName</key>', '            <string>%s.png</string>' % sheet,
              '            <key>size</key>', '            <string>{%d,%d}</string>' % size,
              '            <key>textureFileName</key>', '            <string>%s.png</string>' % sheet,
              '        </dict>', '    </dict>', '</plist>', '']
    return "\n".join(lines)


def write_atomically(path, writer):
    handle, temp = tempfile.mkstemp(suffix=os.path.splitext(path)[1], dir=os.path.dirname(path))
    os.close(handle)
    writer(temp)
    os.chmod(temp, 0o644)
    os.replace(temp, path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sheet", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--max", type=int, default=2048)
    parser.add_argument("frames", nargs="+")
    args = parser.parse_args()

    frames = [Frame(args.sheet, p) for p in args.frames]
    seen = {}
    for f, path in zip(frames, args.frames):
        if f.name in seen:
            fail(args.sheet, "two frames named %s (%s and %s)" % (f.name, seen[f.name], path))
        seen[f.name] = path
    size = choose_layout(args.sheet, frames, args.max)
    os.makedirs(args.out, exist_ok=True)
    page = draw_page(frames, size)
    write_atomically(os.path.join(args.out, args.sheet + ".png"), lambda p: page.save(p, optimize=True))
    text = plist_text(args.sheet, frames, size)
    write_atomically(os.path.join(args.out, args.sheet + ".plist"), lambda p: open(p, "w").write(text))


if __name__ == "__main__":
    main()
