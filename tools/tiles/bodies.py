"""Tile bodies: the block seen from the lower right.

The top surface fills the first TILE_W x TILE_H points of the picture (the game puts the face there);
the block's depth shows to the right and below, exactly one layer shift deep, so a tile of the
next layer (shifted up and left by that amount) sits with its base on the top surface of the
tile under it, and a soft shadow falls beyond the base. Variants of a set differ only in the
grain of the top surface.
"""

import random

from styles import DRAW_H, DRAW_W, UNIT, body_size, draw_shift

RADIUS = 10.0


def mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(a, b))


def band_colour(bands, t):
    for (t0, c0), (t1, c1) in zip(bands, bands[1:]):
        if t <= t1:
            return mix(c0, c1, 0.0 if t1 == t0 else (t - t0) / (t1 - t0))
    return bands[-1][1]


def rounded(x, y, w, h, r, extra):
    return f'<rect x="{x:.2f}" y="{y:.2f}" width="{w:.2f}" height="{h:.2f}" rx="{r:.2f}" {extra}/>'


def depth(style, w, h, r):
    """The visible side of the block, built up from the base to just under the top surface."""
    sx, sy = draw_shift(style)
    bands = style["body"]["bands"]
    steps = 2 * max(style["shift"])
    out = rounded(sx, sy, w, h, r, f'fill="none" stroke="{style["body"]["edge"]}" stroke-width="1.4" opacity="0.55"')
    for i in range(steps, 0, -1):
        t = i / steps
        out += rounded(sx * t, sy * t, w, h, r, f'fill="{band_colour(bands, t)}"')
    return out


def texture(kind, rnd, radius):
    """Faint grain of the top surface; each variant draws its own."""
    out = ""
    if kind == "grain":
        for _ in range(6):
            y = rnd.uniform(10, DRAW_H - 10)
            out += (f'<path d="M-4 {y:.1f} Q{rnd.uniform(30, 80):.1f} {y + rnd.uniform(-18, 18):.1f} '
                    f'{DRAW_W + 4} {y + rnd.uniform(-10, 10):.1f}" fill="none" stroke="#b89a63" '
                    f'stroke-width="{rnd.uniform(0.6, 1.6):.1f}" opacity="0.16"/>')
    elif kind == "veins":
        for k in range(7):
            x0, y0 = rnd.uniform(-10, DRAW_W), rnd.uniform(-10, DRAW_H)
            pts = " ".join(f"{x0 + rnd.uniform(-40, 60):.1f} {y0 + rnd.uniform(-20, 80):.1f}" for _ in range(3))
            colour, alpha = ("#f4fff8", 0.3) if k % 2 == 0 else ("#5e9e80", 0.2)
            out += (f'<path d="M{x0:.1f} {y0:.1f} C{pts}" fill="none" stroke="{colour}" '
                    f'stroke-width="{rnd.uniform(0.8, 3.2):.1f}" stroke-linecap="round" opacity="{alpha}"/>')
        out += (f'<ellipse cx="{rnd.uniform(20, 90):.1f}" cy="{rnd.uniform(20, 120):.1f}" rx="30" ry="44" '
                f'fill="#ffffff" opacity="0.10"/>')
    elif kind == "stars":
        for _ in range(16):
            out += (f'<circle cx="{rnd.uniform(6, DRAW_W - 6):.1f}" cy="{rnd.uniform(6, DRAW_H - 6):.1f}" '
                    f'r="{rnd.uniform(0.4, 1.0):.1f}" fill="#c9d4ff" opacity="{rnd.uniform(0.25, 0.6):.2f}"/>')
    elif kind == "fibres":
        for _ in range(70):
            x, y = rnd.uniform(-5, DRAW_W), rnd.uniform(-5, DRAW_H)
            out += (f'<path d="M{x:.1f} {y:.1f} q{rnd.uniform(-8, 8):.1f} {rnd.uniform(-8, 8):.1f} '
                    f'{rnd.uniform(-16, 16):.1f} {rnd.uniform(-16, 16):.1f}" fill="none" stroke="#c4ad7f" '
                    f'stroke-width="{rnd.uniform(0.3, 0.9):.1f}" opacity="{rnd.uniform(0.25, 0.55):.2f}"/>')
    elif kind == "border":
        out += rounded(3.5, 3.5, DRAW_W - 7, DRAW_H - 7, radius - 3,
                       'fill="none" stroke="#2f63c4" stroke-width="1.2" opacity="0.55"')
    return out


def corner_scrolls():
    """Painted scrolls in the corners of the second porcelain body."""
    out = ""
    for x, y, sx, sy in ((7, 7, 1, 1), (DRAW_W - 7, 7, -1, 1), (7, DRAW_H - 7, 1, -1), (DRAW_W - 7, DRAW_H - 7, -1, -1)):
        out += (f'<path d="M{x:.1f} {y + 10 * sy:.1f} Q{x:.1f} {y:.1f} {x + 10 * sx:.1f} {y:.1f}" fill="none" '
                f'stroke="#2f63c4" stroke-width="1.4" stroke-linecap="round" opacity="0.5"/>')
    return out


def body_group(style, set_no, variant, pid):
    """Returns (defs, content) of one body picture, ids prefixed with pid."""
    b = style["body"]
    w, h, r = DRAW_W, DRAW_H, b.get("radius", RADIUS)
    rnd = random.Random(set_no * 100 + variant)
    defs = (
        f'<linearGradient id="{pid}top" x1="0" y1="0" x2="0.55" y2="1">'
        f'<stop offset="0" stop-color="{b["top"][0]}"/><stop offset="1" stop-color="{b["top"][1]}"/>'
        f'</linearGradient>'
        f'<clipPath id="{pid}clip">{rounded(0, 0, w, h, r, "")}</clipPath>'
        f'<filter id="{pid}shadow" x="-10%" y="-10%" width="120%" height="120%">'
        f'<feGaussianBlur stdDeviation="1.5"/></filter>'
    )
    sx, sy = draw_shift(style)
    grain = texture(b["texture"], rnd, r)
    if b["texture"] == "border" and variant % 2 == 1:
        grain += corner_scrolls()
    content = (
        rounded(sx + 0.8, sy + 0.8, w, h, r, f'fill="#000000" opacity="0.38" filter="url(#{pid}shadow)"')
        + depth(style, w, h, r)
        + rounded(0, 0, w, h, r, f'fill="url(#{pid}top)"')
        + f'<g clip-path="url(#{pid}clip)">{grain}</g>'
        + rounded(0.8, 0.8, w - 1.6, h - 1.6, r - 0.8, f'fill="none" stroke="{b["rim"]}" stroke-width="1.6"')
        + f'<path d="M{r:.1f} 2.2 L{w - r:.1f} 2.2 M2.2 {r:.1f} L2.2 {h - r:.1f}" stroke="#ffffff" '
          f'stroke-width="1.4" stroke-linecap="round" opacity="0.45"/>'
    )
    return defs, content


def body_svg(style, set_no, variant):
    from faces import svg_doc

    defs, content = body_group(style, set_no, variant, "b")
    w, h = body_size(style)
    return svg_doc(w, h, defs, content, (w / UNIT, h / UNIT))
