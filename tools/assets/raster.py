#!/usr/bin/env python3
"""Rasterises one SVG at both scales: HDR at the SVG's own pixel size, HD at half (rounded up).

usage: raster.py SOURCE.svg OUT_HDR.png OUT_HD.png [--optimise]

--optimise is for standalone images (backgrounds, logos): large opaque pictures are reduced
to a dithered palette, everything is written with the smallest zlib setting PIL finds.
"""
import math
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

from PIL import Image


def fail(message):
    sys.stderr.write("raster: %s\n" % message)
    sys.exit(1)


def svg_size(path):
    """The width and height attributes of the root element, in pixels."""
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as err:
        fail("%s: not valid XML (%s)" % (path, err))
    size = []
    for name in ("width", "height"):
        match = re.fullmatch(r"\s*([0-9.]+)\s*(px)?\s*", root.get(name, ""))
        if not match:
            fail("%s: the root needs a %s in pixels" % (path, name))
        size.append(int(math.ceil(float(match.group(1)))))
    if root.get("viewBox") is None:
        fail("%s: the root needs a viewBox so the picture scales" % path)
    return size


def render(svg, out, width, height):
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    result = subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-f", "png", "-o", out, svg],
                            capture_output=True, text=True)
    if result.returncode != 0:
        fail("%s: rsvg-convert failed: %s" % (svg, result.stderr.strip()))


def optimise(path):
    image = Image.open(path)
    image.load()
    rgba = image.convert("RGBA")
    opaque = rgba.getchannel("A").getextrema()[0] == 255
    if opaque and rgba.width * rgba.height >= 512 * 512:
        # Calm painted scenes survive a dithered 256-colour palette; it quarters the file.
        rgb = rgba.convert("RGB")
        palette = rgb.quantize(colors=256, method=Image.Quantize.MEDIANCUT)
        picture = rgb.quantize(palette=palette, dither=Image.Dither.FLOYDSTEINBERG)
    elif opaque:
        picture = rgba.convert("RGB")
    else:
        picture = rgba
    handle, temp = tempfile.mkstemp(suffix=".png", dir=os.path.dirname(path) or ".")
    os.close(handle)
    picture.save(temp, optimize=True)
    os.chmod(temp, 0o644)
    os.replace(temp, path)


def main(argv):
    args = [a for a in argv if not a.startswith("--")]
    if len(args) != 3:
        fail(__doc__.strip().splitlines()[2])
    svg, out_hdr, out_hd = args
    width, height = svg_size(svg)
    render(svg, out_hdr, width, height)
    render(svg, out_hd, (width + 1) // 2, (height + 1) // 2)
    if "--optimise" in argv:
        optimise(out_hdr)
        optimise(out_hd)


if __name__ == "__main__":
    main(sys.argv[1:])
