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


class Skyline:
    """Bottom-left skyline packing into a fixed width."""

    def __init__(self, width):
        self.width = width
        self.segments = [[0, 0, width]]  # x, y, width

    def fit(self, index, w):
        x = self.segments[index][0]
        if x + w > self.width:
            return None
        y, remaining, i = 0, w, index
        while remaining > 0:
            seg = self.segments[i]
            y = max(y, seg[1])
            remaining -= seg[2]
            i += 1
        return y

    def insert(self, w, h):
        best = None
        for i in range(len(self.segments)):
            y = self.fit(i, w)
            if y is not None and (best is None or (y + h, self.segments[i][0]) < (best[1] + h, best[0])):
                best = (self.segments[i][0], y, i)
        if best is None:
            return None
        x, y, i = best
        self.segments.insert(i, [x, y + h, w])
        j = i + 1
        while j < len(self.segments):
            seg = self.segments[j]
            overlap = x + w - seg[0]
            if overlap <= 0:
                break
            if overlap < seg[2]:
                seg[0] += overlap
                seg[2] -= overlap
                break
            del self.segments[j]
        self.merge()
        return x, y

    def merge(self):
        i = 0
        while i + 1 < len(self.segments):
            if self.segments[i][1] == self.segments[i + 1][1]:
                self.segments[i][2] += self.segments[i + 1][2]
                del self.segments[i + 1]
            else:
                i += 1


def layout(frames, width, limit):
    """Places every frame in a page of the given width; returns the page size or None."""
    skyline = Skyline(width)
    used_w = used_h = 0
    for frame in frames:
        spot = skyline.insert(frame.w + 2 * GUTTER, frame.h + 2 * GUTTER)
        if spot is None:
            return None
        frame.x, frame.y = spot[0] + GUTTER, spot[1] + GUTTER
        used_w = max(used_w, spot[0] + frame.w + 2 * GUTTER)
        used_h = max(used_h, spot[1] + frame.h + 2 * GUTTER)
    if used_h > limit:
        return None
    return used_w, used_h


def choose_layout(sheet, frames, limit):
    frames.sort(key=lambda f: (-f.h, -f.w, f.name))
    best = None
    for width in sorted({w for w in (256, 384, 512, 768, 1024, 1280, 1536, 1792, 2048) if w <= limit} | {limit}):
        size = layout(frames, width, limit)
        if size and (best is None or size[0] * size[1] < best[1][0] * best[1][1]):
            best = (width, size)
    if best is None:
        area = sum((f.w + 2 * GUTTER) * (f.h + 2 * GUTTER) for f in frames)
        fail(sheet, "%d frames (%.1f Mpx) do not fit a %d x %d page" % (len(frames), area / 1e6, limit, limit))
    return layout(frames, best[0], limit)


def draw_page(frames, size):
    page = np.zeros((size[1], size[0], 4), dtype=np.uint8)
    for f in frames:
        padded = np.pad(f.pixels, ((GUTTER, GUTTER), (GUTTER, GUTTER), (0, 0)), mode="edge")
        page[f.y - GUTTER:f.y + f.h + GUTTER, f.x - GUTTER:f.x + f.w + GUTTER] = padded
    return Image.fromarray(page, "RGBA")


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
