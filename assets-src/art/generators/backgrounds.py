"""The seven play backgrounds (standalone images) and their miniatures for the level selection.

Each scene is calm and low in contrast so that tiles stay readable on it; they are 2048 x 1664 so
the full width and any height from 16:9 to 5:4 is covered when centred. A miniature is the same
scene seen through a 3:2 window (the chooser's), so the two always match.
"""
import math
import os
import random

from svg import ART, write, linear, radial

W, H = 2048, 1664
MINI = (380, 254)


def hills(rnd, base, amp, n, colour, opacity=1.0, smooth=True):
    pts = [(x, base - amp * (0.5 + 0.5 * math.sin(x / W * n * math.pi + rnd.uniform(0, 6))) * rnd.uniform(0.7, 1.0))
           for x in range(-100, W + 200, 100)]
    d = "M-100 %d " % (H + 10)
    d += "L%d %.0f " % pts[0]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        d += "Q%d %.0f %.0f %.0f " % (x0, y0, (x0 + x1) / 2, (y0 + y1) / 2) if smooth else "L%d %.0f " % (x1, y1)
    d += "L%d %d Z" % (W + 200, H + 10)
    return '<path d="%s" fill="%s" fill-opacity="%s"/>' % (d, colour, opacity)


def mist(y, colour, opacity, ident):
    return ('<rect x="0" y="%d" width="%d" height="260" fill="url(#%s)"/>' % (y - 130, W, ident),
            linear(ident, [(0, colour, 0), (0.5, colour, opacity), (1, colour, 0)]))


def jade_valley():
    rnd = random.Random(1)
    defs = linear("sky", [(0, "#1f4d57"), (0.6, "#5f9c98"), (1, "#9cc8b8")])
    parts = ['<rect width="%d" height="%d" fill="url(#sky)"/>' % (W, H),
             '<circle cx="1500" cy="420" r="120" fill="#e8f2dc" fill-opacity="0.5"/>']
    for k, (base, colour) in enumerate(((760, "#3f7f7a"), (980, "#2f6a66"), (1200, "#245653"), (1450, "#1a4443"))):
        parts.append(hills(rnd, base, 380 - k * 60, 3 + k, colour, smooth=False))
        m, d = mist(base + 40, "#cfe6dc", 0.45, "m%d" % k)
        parts.append(m)
        defs += d
    return defs, parts


def bamboo_grove():
    rnd = random.Random(2)
    defs = linear("sky", [(0, "#2c4a2a"), (0.5, "#52703f"), (1, "#34522c")]) + radial("sun", [(0, "#f4f0c0", 0.4),
                                                                                           (1, "#f4f0c0", 0)])
    parts = ['<rect width="%d" height="%d" fill="url(#sky)"/>' % (W, H),
             '<circle cx="1024" cy="500" r="700" fill="url(#sun)"/>']
    for layer, (colour, width, count) in enumerate((("#5f7f4a", 30, 24), ("#4a6836", 44, 14), ("#35502b", 64, 8))):
        for _ in range(count):
            x = rnd.uniform(-40, W + 40)
            lean = rnd.uniform(-40, 40)
            parts.append('<path d="M%.0f %d Q%.0f %d %.0f -20" stroke="%s" stroke-width="%d" fill="none"/>' %
                         (x, H + 20, x + lean / 2, H / 2, x + lean, colour, width))
            for y in range(int(rnd.uniform(80, 260)), H, int(rnd.uniform(220, 320))):
                t = 1 - y / H
                nx = x + lean * t
                parts.append('<path d="M%.0f %d h%d" stroke="%s" stroke-width="6" stroke-opacity="0.6"/>' %
                             (nx - width / 2 - 2, y, width + 4, "#223818"))
        parts.append('<rect width="%d" height="%d" fill="#8fb070" fill-opacity="%.2f"/>' % (W, H, 0.12 - layer * 0.03))
    return defs, parts


def night_sea():
    rnd = random.Random(3)
    defs = (linear("sky", [(0, "#0c1633"), (0.55, "#1f3566"), (0.62, "#30508a"), (1, "#0e1e3e")]) +
            radial("moon", [(0, "#fffbe6", 1), (0.5, "#fff3c8", 0.35), (1, "#fff3c8", 0)]))
    parts = ['<rect width="%d" height="%d" fill="url(#sky)"/>' % (W, H),
             '<circle cx="1460" cy="420" r="320" fill="url(#moon)"/>',
             '<circle cx="1460" cy="420" r="110" fill="#fdf6dc"/>']
    for _ in range(90):
        parts.append('<circle cx="%.0f" cy="%.0f" r="%.1f" fill="#fff" fill-opacity="%.2f"/>' %
                     (rnd.uniform(0, W), rnd.uniform(0, 900), rnd.uniform(1.2, 2.6), rnd.uniform(0.3, 0.8)))
    parts.append(hills(rnd, 1000, 120, 2, "#16264a"))
    parts.append('<rect x="0" y="1010" width="%d" height="%d" fill="#13284d"/>' % (W, H - 1010))
    for y in range(1040, H, 46):
        for _ in range(6):
            x = rnd.uniform(0, W)
            parts.append('<path d="M%.0f %d q40 -12 80 0 t80 0" fill="none" stroke="#4a6aa0" stroke-width="4" '
                         'stroke-opacity="0.35"/>' % (x, y))
    for k in range(14):
        y = 1030 + k * 42
        half = 60 + k * 14
        parts.append('<rect x="%d" y="%d" width="%d" height="10" rx="5" fill="#fff3c8" fill-opacity="%.2f"/>' %
                     (1460 - half, y, 2 * half, 0.5 - k * 0.03))
    return defs, parts


def blossom(x, y, r, turn, opacity):
    """A five-petalled cherry blossom."""
    petals = "".join('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" transform="rotate(%.0f %.1f %.1f)"/>' %
                     (x, y - r * 0.55, r * 0.42, r * 0.6, turn + 72 * k, x, y) for k in range(5))
    return ('<g fill="#f9d3df" fill-opacity="%.2f">%s</g><circle cx="%.1f" cy="%.1f" r="%.1f" fill="#d9607e"/>' %
            (opacity, petals, x, y, r * 0.18))


def sakura_temple():
    rnd = random.Random(4)
    defs = (linear("sky", [(0, "#4a2a5a"), (0.5, "#b56a8a"), (0.8, "#f0a98a"), (1, "#f6c89a")]) +
            radial("sun", [(0, "#fff0d0", 0.9), (1, "#fff0d0", 0)]))
    parts = ['<rect width="%d" height="%d" fill="url(#sky)"/>' % (W, H),
             '<circle cx="700" cy="880" r="420" fill="url(#sun)"/>',
             '<circle cx="700" cy="880" r="150" fill="#fff2dc" fill-opacity="0.9"/>']
    parts.append(hills(rnd, 1080, 260, 2, "#7a4a72"))
    # Temple gate on the hill, then blossom boughs at the corners.
    gx, gy = 1450, 1060
    parts.append('<path d="M%d %d h360 l-20 40 h-320 z" fill="#5a2a3a"/>' % (gx - 180, gy - 300))
    parts.append('<rect x="%d" y="%d" width="300" height="26" fill="#5a2a3a"/>' % (gx - 150, gy - 230))
    parts.append('<rect x="%d" y="%d" width="34" height="280" fill="#5a2a3a"/>' % (gx - 130, gy - 270))
    parts.append('<rect x="%d" y="%d" width="34" height="280" fill="#5a2a3a"/>' % (gx + 96, gy - 270))
    parts.append(hills(rnd, 1320, 140, 3, "#5a3358"))
    parts.append(hills(rnd, 1540, 90, 4, "#43284a"))
    for cx, cy, sx in ((0, 0, 1), (W, 0, -1)):
        parts.append('<path d="M%d %d Q%d %d %d %d" stroke="#3a2030" stroke-width="30" fill="none"/>' %
                     (cx, cy + 120, cx + sx * 300, cy + 160, cx + sx * 560, cy + 360))
        for _ in range(26):
            t = rnd.uniform(0, 1)
            bx = cx + sx * (560 * t + rnd.uniform(-60, 60))
            by = cy + 120 + 240 * t * t + rnd.uniform(-90, 90)
            parts.append('<circle cx="%.0f" cy="%.0f" r="%.0f" fill="#e9a8c0" fill-opacity="0.45"/>' %
                         (bx, by, rnd.uniform(40, 70)))
        for _ in range(60):
            t = rnd.uniform(0, 1)
            bx = cx + sx * (560 * t + rnd.uniform(-70, 70))
            by = cy + 120 + 240 * t * t + rnd.uniform(-100, 100)
            parts.append(blossom(bx, by, rnd.uniform(12, 22), rnd.uniform(0, 72), rnd.uniform(0.6, 0.95)))
    for _ in range(60):
        x, y = rnd.uniform(0, W), rnd.uniform(300, H)
        parts.append('<ellipse cx="%.0f" cy="%.0f" rx="9" ry="5" fill="#f9d3df" fill-opacity="0.7" '
                     'transform="rotate(%d %.0f %.0f)"/>' % (x, y, rnd.uniform(0, 180), x, y))
    return defs, parts


def maple_hills():
    rnd = random.Random(5)
    defs = linear("sky", [(0, "#6a3a1e"), (0.5, "#c07a3a"), (1, "#e8b060")])
    parts = ['<rect width="%d" height="%d" fill="url(#sky)"/>' % (W, H)]
    for k, (base, colour) in enumerate(((820, "#b0603a"), (1040, "#93462a"), (1260, "#763420"), (1500, "#5a2616"))):
        parts.append(hills(rnd, base, 300 - 40 * k, 2 + k, colour))
        for _ in range(18 - 3 * k):
            x, y = rnd.uniform(0, W), base + rnd.uniform(-40, 120)
            r = 40 + 14 * k
            parts.append('<circle cx="%.0f" cy="%.0f" r="%d" fill="%s" fill-opacity="0.45"/>' %
                         (x, y, r, ("#c8702e", "#b4502e", "#c88a3a")[rnd.randrange(3)]))
    for _ in range(40):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        parts.append('<path d="M%.0f %.0f l10 -22 l10 22 l18 -6 l-12 18 l8 14 l-24 -4 l-24 4 l8 -14 l-12 -18 z" '
                     'fill="#e8903a" fill-opacity="0.35" transform="rotate(%d %.0f %.0f)"/>' %
                     (x, y, rnd.uniform(0, 360), x, y))
    return defs, parts


def snow_peaks():
    rnd = random.Random(6)
    defs = linear("sky", [(0, "#2a3f66"), (0.6, "#6f8fb8"), (1, "#a9bfd8")])
    parts = ['<rect width="%d" height="%d" fill="url(#sky)"/>' % (W, H)]
    for k, (base, colour) in enumerate(((900, "#8ea6c6"), (1150, "#6b86aa"), (1420, "#4f6a8e"))):
        parts.append(hills(rnd, base, 520 - 120 * k, 3 + k, colour, smooth=False))
    for _ in range(160):
        parts.append('<circle cx="%.0f" cy="%.0f" r="%.1f" fill="#fff" fill-opacity="%.2f"/>' %
                     (rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(2, 6), rnd.uniform(0.25, 0.6)))
    m, d = mist(1500, "#d8e4f2", 0.5, "m0")
    return defs + d, parts + [m]


def lotus_pond():
    rnd = random.Random(7)
    defs = (linear("water", [(0, "#123a3a"), (0.5, "#1d5250"), (1, "#123636")]) +
            radial("glow", [(0, "#8fd0b0", 0.35), (1, "#8fd0b0", 0)]))
    parts = ['<rect width="%d" height="%d" fill="url(#water)"/>' % (W, H),
             '<ellipse cx="1024" cy="700" rx="1100" ry="600" fill="url(#glow)"/>']
    for _ in range(40):
        x, y, r = rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(60, 160)
        parts.append('<ellipse cx="%.0f" cy="%.0f" rx="%d" ry="%d" fill="none" stroke="#6fb0a0" '
                     'stroke-opacity="0.18" stroke-width="4"/>' % (x, y, r, r * 0.35))
    for _ in range(22):
        x, y, r = rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(70, 150)
        a = rnd.uniform(0, 2 * math.pi)
        # A lily pad: a disc with a notch, squashed by the low view over the water.
        parts.append('<g transform="translate(%.0f %.0f) scale(1 0.55)"><path d="M0 0 L%.1f %.1f A%.0f %.0f 0 1 1 %.1f %.1f Z" '
                     'fill="#2f6b48" fill-opacity="0.85"/><path d="M0 0 L%.1f %.1f" stroke="#245a3a" '
                     'stroke-width="5"/></g>' %
                     (x, y, r * math.cos(a), r * math.sin(a), r, r, r * math.cos(a - 0.45), r * math.sin(a - 0.45),
                      -r * 0.8 * math.cos(a + 0.6), -r * 0.8 * math.sin(a + 0.6)))
    for _ in range(7):
        x, y = rnd.uniform(150, W - 150), rnd.uniform(200, H - 200)
        for k in range(6):
            parts.append('<ellipse cx="%.0f" cy="%.0f" rx="16" ry="40" fill="#f4c6d4" fill-opacity="0.85" '
                         'transform="rotate(%d %.0f %.0f)"/>' % (x, y - 30, -50 + 20 * k, x, y))
        parts.append('<circle cx="%.0f" cy="%.0f" r="12" fill="#f6d36a"/>' % (x, y - 6))
    return defs, parts


SCENES = (jade_valley, bamboo_grove, night_sea, sakura_temple, maple_hills, snow_peaks, lotus_pond)


def main():
    for number, scene in enumerate(SCENES):
        defs, parts = scene()
        body = "\n".join(parts)
        write("files/game_bg_%d.svg" % number, W, H, body, defs)
        # The miniature: a 3:2 window on the scene's middle, plus a soft inner rim.
        view_h = W * MINI[1] / MINI[0]
        top = (H - view_h) / 2
        text = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 %.0f %d %.0f">\n'
                '<defs>\n%s\n</defs>\n%s\n</svg>\n' % (MINI[0], MINI[1], top, W, view_h, defs, body))
        path = os.path.join(ART, "ui2/minis/mini_game_bg_%d.svg" % number)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as out:
            out.write(text)


if __name__ == "__main__":
    main()
