"""The 42 faces: 0-8 circles, 9-17 bamboo, 18-26 characters, 27-30 winds (E S W N),
31-33 dragons (red, green, white), 34-37 flowers, 38-41 seasons.

A face is the picture on the top surface of the block, transparent around its inks, drawn on a
DRAW_W x DRAW_H grid centred on that surface. The three suits differ by shape, not by colour
alone, and every numbered face carries a small corner index, so colour-blind players can tell
every pair apart.
"""

import math
import random
import re

from glyphs import HAN, LATIN, glyph_paths
from styles import DRAW_H, DRAW_W, TILE_H, TILE_W

# Where the main picture of a numbered face goes; the corner index sits above it at the left.
ART = (9.0, 25.0, 90.0, 111.0)
INDEX_BOX = (8.0, 5.0, 10.0, 16.0)


def stroke_paths(paths, colour, width, extra=""):
    return "".join(
        f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width:.2f}" '
        f'stroke-linecap="round" stroke-linejoin="round"{extra}/>'
        for d in paths
    )


def han(key, box, colour, width, ink):
    """A written glyph; brush sets wobble the strokes a little and let the ink pool."""
    if not ink.get("brush"):
        return stroke_paths(glyph_paths(HAN[key], box), colour, width)
    rnd = random.Random(key)
    strokes = [jitter(d, rnd) for d in HAN[key]]
    paths = glyph_paths(strokes, box)
    return stroke_paths(paths, colour, width, ' opacity="0.93"') + stroke_paths(
        glyph_paths(strokes, (box[0] + 0.9, box[1] + 0.9, box[2], box[3])), colour, width * 0.5, ' opacity="0.4"')


def jitter(d, rnd):
    return re.sub(r"-?\d+(?:\.\d+)?", lambda m: f"{float(m.group()) + rnd.uniform(-1.3, 1.3):.1f}", d)


def latin(text, box, colour, width):
    x, y, w, h = box
    out = ""
    for i, ch in enumerate(text):
        out += stroke_paths(glyph_paths(LATIN[ch], (x + i * w * 1.15, y, w, h), (60.0, 100.0)), colour, width)
    return out


def art_point(fx, fy):
    x, y, w, h = ART
    return x + fx * w, y + fy * h


# --- circles ---------------------------------------------------------------------------------

def coin(cx, cy, r, colour, ink):
    """One circle of the circle suit: outer ring, inner disc, light centre with a core."""
    return (
        f'<circle cx="{cx:.2f}" cy="{cy:.2f}" r="{r * 0.87:.2f}" fill="none" stroke="{colour}" '
        f'stroke-width="{r * 0.26:.2f}"/>'
        f'<circle cx="{cx:.2f}" cy="{cy:.2f}" r="{r * 0.5:.2f}" fill="{colour}"/>'
        f'<circle cx="{cx:.2f}" cy="{cy:.2f}" r="{r * 0.27:.2f}" fill="{ink["light"]}"/>'
        f'<circle cx="{cx:.2f}" cy="{cy:.2f}" r="{r * 0.13:.2f}" fill="{colour}"/>'
    )


def big_coin(ink):
    cx, cy = art_point(0.5, 0.5)
    r = 40.0
    out = coin(cx, cy, r, ink["blue"], ink)
    out += f'<circle cx="{cx}" cy="{cy}" r="{r * 0.5:.2f}" fill="{ink["red"]}"/>'
    out += f'<circle cx="{cx}" cy="{cy}" r="{r * 0.3:.2f}" fill="{ink["light"]}"/>'
    out += f'<circle cx="{cx}" cy="{cy}" r="{r * 0.16:.2f}" fill="{ink["green"]}"/>'
    for k in range(12):
        a = 2 * math.pi * k / 12
        px, py = cx + math.cos(a) * r * 0.66, cy + math.sin(a) * r * 0.66
        out += f'<circle cx="{px:.2f}" cy="{py:.2f}" r="{r * 0.07:.2f}" fill="{ink["green"]}"/>'
    return out


COIN_LAYOUTS = {
    2: ([(0.5, 0.25), (0.5, 0.75)], 23, "gb"),
    3: ([(0.2, 0.17), (0.5, 0.5), (0.8, 0.83)], 17, "brg"),
    4: ([(0.27, 0.27), (0.73, 0.27), (0.27, 0.73), (0.73, 0.73)], 19, "bggb"),
    5: ([(0.22, 0.2), (0.78, 0.2), (0.5, 0.5), (0.22, 0.8), (0.78, 0.8)], 16, "bgrgb"),
    6: ([(fx, fy) for fy in (0.16, 0.5, 0.84) for fx in (0.28, 0.72)], 15, "ggrrrr"),
    7: ([(0.18, 0.1), (0.5, 0.24), (0.82, 0.38), (0.3, 0.64), (0.7, 0.64), (0.3, 0.9), (0.7, 0.9)], 12.5, "gggrrrr"),
    8: ([(fx, fy) for fy in (0.11, 0.37, 0.63, 0.89) for fx in (0.28, 0.72)], 12.5, "bbbbbbbb"),
    9: ([(fx, fy) for fy in (0.16, 0.5, 0.84) for fx in (0.18, 0.5, 0.82)], 13.5, "bbbrrrggg"),
}
ROLE = {"b": "blue", "g": "green", "r": "red"}


def circles(n, ink):
    if n == 1:
        return big_coin(ink)
    spots, r, roles = COIN_LAYOUTS[n]
    return "".join(coin(*art_point(fx, fy), r, ink[ROLE[c]], ink) for (fx, fy), c in zip(spots, roles))


# --- bamboo ----------------------------------------------------------------------------------

def stick(cx, cy, length, colour, ink, angle=0.0, width=13.0):
    """One bamboo stick: a rounded stem with two knots and a light streak."""
    x, y, w, h = -width / 2, -length / 2, width, length
    knot = "".join(
        f'<rect x="{x - 1.2:.2f}" y="{y + length * f - 1.6:.2f}" width="{w + 2.4:.2f}" height="3.2" '
        f'rx="1.6" fill="{colour}"/>'
        f'<line x1="{x + 1.5:.2f}" y1="{y + length * f:.2f}" x2="{x + w - 1.5:.2f}" y2="{y + length * f:.2f}" '
        f'stroke="{ink["light"]}" stroke-width="1.1"/>'
        for f in (1 / 3, 2 / 3)
    )
    return (
        f'<g transform="translate({cx:.2f} {cy:.2f}) rotate({angle:.1f})">'
        f'<rect x="{x:.2f}" y="{y:.2f}" width="{w:.2f}" height="{h:.2f}" rx="{w * 0.45:.2f}" fill="{colour}"/>'
        f'{knot}'
        f'<line x1="{x + w * 0.32:.2f}" y1="{y + 3:.2f}" x2="{x + w * 0.32:.2f}" y2="{y + h - 3:.2f}" '
        f'stroke="{ink["light"]}" stroke-width="1.6" stroke-linecap="round" opacity="0.55"/>'
        f'</g>'
    )


BAMBOO_LAYOUTS = {
    2: [(0.5, 0.25, 52, 0, "g"), (0.5, 0.75, 52, 0, "b")],
    3: [(0.5, 0.25, 52, 0, "g"), (0.28, 0.75, 52, 0, "g"), (0.72, 0.75, 52, 0, "g")],
    4: [(fx, fy, 52, 0, c) for fy, c in ((0.25, "g"), (0.75, "b")) for fx in (0.3, 0.7)],
    5: [(0.18, 0.25, 52, 0, "g"), (0.82, 0.25, 52, 0, "b"), (0.5, 0.5, 52, 0, "r"),
        (0.18, 0.75, 52, 0, "b"), (0.82, 0.75, 52, 0, "g")],
    6: [(fx, fy, 52, 0, c) for fy, c in ((0.25, "g"), (0.75, "b")) for fx in (0.18, 0.5, 0.82)],
    7: [(0.5, 0.13, 28, 0, "r")] + [(fx, fy, 33, 0, c) for fy, c in ((0.5, "g"), (0.85, "b")) for fx in (0.18, 0.5, 0.82)],
    8: [(0.14, 0.25, 46, 0, "g"), (0.38, 0.25, 46, 22, "g"), (0.62, 0.25, 46, -22, "g"), (0.86, 0.25, 46, 0, "g"),
        (0.14, 0.75, 46, 0, "b"), (0.38, 0.75, 46, -22, "b"), (0.62, 0.75, 46, 22, "b"), (0.86, 0.75, 46, 0, "b")],
    9: [(fx, fy, 33, 0, c) for fy in (0.16, 0.5, 0.84) for fx, c in ((0.18, "g"), (0.5, "r"), (0.82, "b"))],
}


def bird(ink):
    """The one of bamboo: a sparrow perched on a bamboo stem."""
    g, r, b, gold = ink["green"], ink["red"], ink["blue"], ink["gold"]
    return (
        stroke_paths(["M62 108 L60 122", "M74 108 L76 122"], gold, 3.0)
        + stick(54, 124, 64, g, ink, angle=90, width=9)
        + leaf(48, 94, 14, 58, 0.2, g) + leaf(46, 99, 8, 84, 0.2, b) + leaf(48, 104, 14, 112, 0.18, g)
        + f'<path d="M42 100 Q40 72 62 66 Q84 62 88 84 Q90 104 70 110 Q52 114 42 100 Z" fill="{g}"/>'
        + f'<path d="M52 86 Q66 78 84 88 Q74 104 56 101 Z" fill="{b}"/>'
        + f'<path d="M66 44 Q66 34 74 30 Q73 38 74 44 Z" fill="{g}"/>'
        + f'<circle cx="75" cy="55" r="13" fill="{r}"/>'
        + f'<circle cx="79" cy="52" r="3.6" fill="{ink["light"]}"/>'
        + f'<circle cx="80" cy="52" r="1.8" fill="{ink["ink"]}"/>'
        + f'<path d="M86 52 L99 56 L86 61 Z" fill="{gold}"/>'
    )


def bamboos(n, ink):
    if n == 1:
        return bird(ink)
    return "".join(stick(*art_point(fx, fy), h, ink[ROLE[c]], ink, angle=a) for fx, fy, h, a, c in BAMBOO_LAYOUTS[n])


# --- characters, winds, dragons ----------------------------------------------------------------

def characters(n, ink):
    return han(str(n), (16, 24, 76, 52), ink["ink"], 7.0, ink) + han("wan", (18, 82, 72, 52), ink["red"], 4.6, ink)


WINDS = [("east", "E"), ("south", "S"), ("west", "W"), ("north", "N")]


def wind(k, ink):
    key, letter = WINDS[k]
    return han(key, (12, 26, 86, 104), ink["ink"], 7.6, ink) + index(letter, ink, ink["blue"])


def dragon(k, ink):
    if k == 0:
        return han("red", (14, 20, 80, 108), ink["red"], 9.5, ink)
    if k == 1:
        return han("green", (12, 22, 84, 102), ink["green"], 6.8, ink)
    blue = ink["blue"]
    return (
        f'<rect x="20" y="24" width="68" height="96" rx="6" fill="none" stroke="{blue}" stroke-width="7"/>'
        f'<rect x="31" y="35" width="46" height="74" rx="3" fill="none" stroke="{blue}" stroke-width="2.6"/>'
        + "".join(
            f'<rect x="{x - 3}" y="{y - 3}" width="6" height="6" transform="rotate(45 {x} {y})" fill="{blue}"/>'
            for x, y in ((20, 24), (88, 24), (20, 120), (88, 120))
        )
    )


# --- flowers and seasons -------------------------------------------------------------------------

def blossom(cx, cy, r, petal, centre):
    out = ""
    for k in range(5):
        a = 2 * math.pi * k / 5 - math.pi / 2
        out += f'<circle cx="{cx + math.cos(a) * r * 0.62:.2f}" cy="{cy + math.sin(a) * r * 0.62:.2f}" r="{r * 0.48:.2f}" fill="{petal}"/>'
    return out + f'<circle cx="{cx:.2f}" cy="{cy:.2f}" r="{r * 0.3:.2f}" fill="{centre}"/>'


def leaf(x1, y1, x2, y2, bulge, colour):
    mx, my = (x1 + x2) / 2, (y1 + y2) / 2
    dx, dy = x2 - x1, y2 - y1
    nx, ny = -dy * bulge, dx * bulge
    return (
        f'<path d="M{x1:.1f} {y1:.1f} Q{mx + nx:.1f} {my + ny:.1f} {x2:.1f} {y2:.1f} '
        f'Q{mx - nx:.1f} {my - ny:.1f} {x1:.1f} {y1:.1f} Z" fill="{colour}"/>'
    )


def plum(ink):
    out = stroke_paths(["M22 128 Q40 100 52 84 Q64 66 88 50", "M52 84 Q42 66 46 46"], ink["brown"], 4.5)
    for cx, cy, r in ((88, 48, 11), (46, 44, 10), (66, 68, 9), (34, 98, 9), (74, 92, 7)):
        out += blossom(cx, cy, r, ink["pink"], ink["yellow"])
    return out


def orchid(ink):
    out = "".join(
        stroke_paths([d], ink["leaf"], 3.4)
        for d in ("M54 130 Q30 96 18 56", "M56 130 Q56 90 72 50", "M58 130 Q80 104 94 84", "M52 130 Q40 110 30 100")
    )
    for cx, cy in ((38, 50), (74, 40)):
        for a in (-90, 30, 150):
            out += leaf(cx, cy, cx + 15 * math.cos(math.radians(a)), cy + 15 * math.sin(math.radians(a)), 0.35, ink["purple"])
        out += f'<circle cx="{cx}" cy="{cy}" r="3.2" fill="{ink["yellow"]}"/>'
    return out


def chrysanthemum(ink):
    cx, cy = 54, 70
    out = leaf(54, 96, 24, 124, 0.3, ink["leaf"]) + leaf(56, 98, 88, 122, 0.3, ink["leaf"])
    out += stroke_paths(["M54 86 L54 132"], ink["leaf"], 3.5)
    for ring, (length, colour) in enumerate(((30, ink["yellow"]), (20, ink["gold"]))):
        for k in range(16):
            a = 2 * math.pi * (k + ring * 0.5) / 16
            out += leaf(cx, cy, cx + math.cos(a) * length, cy + math.sin(a) * length, 0.18, colour)
    return out + f'<circle cx="{cx}" cy="{cy}" r="6" fill="{ink["brown"]}"/>'


def bamboo_plant(ink):
    out = stick(40, 80, 104, ink["green"], ink, width=9) + stick(70, 90, 84, ink["green"], ink, angle=6, width=8)
    for x1, y1, x2, y2 in ((44, 46, 86, 34), (44, 50, 80, 58), (36, 70, 8, 56), (74, 66, 100, 80), (36, 100, 12, 112)):
        out += leaf(x1, y1, x2, y2, 0.16, ink["leaf"])
    return out


def spring(ink):
    """A sprout opening its first leaves over the soil."""
    out = f'<path d="M20 126 Q54 114 88 126 Z" fill="{ink["brown"]}"/>'
    out += stroke_paths(["M54 122 Q52 90 56 60"], ink["leaf"], 4.2)
    out += leaf(55, 84, 20, 64, 0.32, ink["leaf"]) + leaf(55, 74, 92, 52, 0.32, ink["green"])
    return out + blossom(56, 48, 13, ink["pink"], ink["yellow"])


def summer(ink):
    """The sun over waves."""
    cx, cy = 54, 64
    out = ""
    for k in range(12):
        a = 2 * math.pi * k / 12
        out += stroke_paths(
            [f"M{cx + math.cos(a) * 24:.1f} {cy + math.sin(a) * 24:.1f} L{cx + math.cos(a) * 34:.1f} {cy + math.sin(a) * 34:.1f}"],
            ink["yellow"], 4.0)
    out += f'<circle cx="{cx}" cy="{cy}" r="19" fill="{ink["red"]}"/>'
    out += stroke_paths(["M12 112 Q22 104 32 112 Q42 120 52 112 Q62 104 72 112 Q82 120 96 112",
                         "M18 126 Q28 118 38 126 Q48 134 58 126 Q68 118 78 126 Q86 132 92 126"], ink["blue"], 4.0)
    return out


# Right half of a maple leaf as (angle in degrees, radius) around its centre; the left half mirrors it.
MAPLE = [(-90, 42), (-80, 27), (-72, 30), (-60, 15), (-46, 27), (-36, 25), (-20, 40), (-8, 25), (0, 27),
         (14, 12), (30, 24), (40, 30), (52, 17), (76, 7)]


def autumn(ink):
    """A maple leaf on its stem."""
    cx, cy = 54, 74
    half = MAPLE + [(180 - a, r) for a, r in reversed(MAPLE)]
    pts = [(cx + math.cos(math.radians(a)) * r, cy + math.sin(math.radians(a)) * r) for a, r in half]
    d = "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in pts) + " Z"
    out = f'<path d="{d}" fill="{ink["red"]}" stroke="{ink["red"]}" stroke-width="2.4" stroke-linejoin="round"/>'
    veins = [f"M{cx} {cy + 4} L{cx + math.cos(math.radians(a)) * r * 0.8:.1f} {cy + math.sin(math.radians(a)) * r * 0.8:.1f}"
             for a, r in ((-90, 42), (-20, 40), (200, 40), (40, 30), (140, 30))]
    return out + stroke_paths(veins + [f"M{cx} {cy + 4} L{cx - 2} {cy + 58}"], ink["gold"], 2.2)


def winter(ink):
    """A six-armed snowflake."""
    cx, cy = 54, 76
    paths = []
    for k in range(6):
        a = math.pi / 2 + k * math.pi / 3
        ex, ey = cx + math.cos(a) * 40, cy + math.sin(a) * 40
        paths.append(f"M{cx} {cy} L{ex:.1f} {ey:.1f}")
        for t, s in ((0.55, 13), (0.8, 8)):
            bx, by = cx + math.cos(a) * 40 * t, cy + math.sin(a) * 40 * t
            for side in (-1, 1):
                b = a + side * math.pi / 4
                paths.append(f"M{bx:.1f} {by:.1f} L{bx + math.cos(b) * s:.1f} {by + math.sin(b) * s:.1f}")
    return stroke_paths(paths, ink["blue"], 4.2) + f'<circle cx="{cx}" cy="{cy}" r="6" fill="{ink["blue"]}"/>'


FLOWERS = [plum, orchid, chrysanthemum, bamboo_plant]
SEASONS = [spring, summer, autumn, winter]


def bonus_index(k, ink, round_mark):
    """Flowers carry their number in a disc, seasons in a square: the two groups never match."""
    x, y = 13.5, 13.0
    if round_mark:
        mark = f'<circle cx="{x}" cy="{y}" r="10.5" fill="{ink["red"]}"/>'
    else:
        mark = f'<rect x="{x - 10}" y="{y - 10}" width="20" height="20" rx="2" fill="{ink["blue"]}"/>'
    return mark + latin(str(k + 1), (x - 4.2, y - 6.6, 8.4, 13.2), ink["light"], 2.4)


# --- assembly ------------------------------------------------------------------------------------

def index(n, ink, colour=None):
    """The corner index: a digit or a wind letter, stamped as a seal in brush sets."""
    if not ink.get("seal"):
        return latin(str(n), INDEX_BOX, colour or ink["index"], 2.8)
    x, y, w, h = INDEX_BOX
    return (f'<rect x="{x - 4}" y="{y - 2.5}" width="{w + 8}" height="{h + 5}" rx="2.5" fill="{ink["red"]}" opacity="0.9"/>'
            + latin(str(n), (x + 0.8, y + 1.2, w - 1.6, h - 2.4), ink["light"], 2.4))


def face_art(face, ink):
    if face < 27:
        suit, n = divmod(face, 9)
        draw = (circles, bamboos, characters)[suit]
        return draw(n + 1, ink) + index(n + 1, ink)
    if face < 31:
        return wind(face - 27, ink)
    if face < 34:
        return dragon(face - 31, ink)
    if face < 38:
        return FLOWERS[face - 34](ink) + bonus_index(face - 34, ink, True)
    return SEASONS[face - 38](ink) + bonus_index(face - 38, ink, False)


def face_group(style, face, pid):
    """Returns (defs, content) of one face; pid keeps ids unique when faces share a document."""
    art = face_art(face, style["ink"])
    if not style["glow"]:
        return "", art
    defs = (
        f'<filter id="{pid}glow" x="-20%" y="-20%" width="140%" height="140%">'
        f'<feGaussianBlur stdDeviation="2.4"/></filter>'
    )
    return defs, f'<g filter="url(#{pid}glow)" opacity="0.85">{art}</g>{art}'


def face_svg(style, face):
    defs, content = face_group(style, face, "f")
    return svg_doc(TILE_W, TILE_H, defs, content, (DRAW_W, DRAW_H))


def svg_doc(w, h, defs, content, view=None):
    """An SVG of w x h pixels at HDR whose drawing spans view (default: the same) units."""
    vw, vh = view or (w, h)
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {vw:g} {vh:g}">'
        f'<defs>{defs}</defs>{content}</svg>\n'
    )
