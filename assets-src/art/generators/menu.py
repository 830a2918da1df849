"""The main menu's dusk landscape (ui1, ui2) and the logos (ui3 and the standalone images).

Pieces the menu tints over time (mountains, smoke, clouds) are drawn in light, nearly neutral
tones so that the tint sets their colour; the sky's top colour is the menu layer's own
(13, 19, 62), so the sky can sink away without a seam.
"""
import math
import random

from svg import write, linear, radial, blur, text_path

W = 2048


def sky():
    # Shorter than a 4:3 screen on purpose: above it the menu's own colour, the sky's top
    # colour, continues the gradient.
    h = 1300
    stops = [(0, "#0d133e"), (0.3, "#1e1f5a"), (0.52, "#4a2d72"), (0.7, "#9a4777"), (0.84, "#e07a5a"),
             (0.94, "#f6a94e"), (1, "#ffd27a")]
    write("ui1/menu/menu_bg.svg", W, h, '<rect width="%d" height="%d" fill="url(#s)"/>' % (W, h), linear("s", stops))


def top_border():
    h = 120
    scallops = "".join('<path d="M%d 56 Q%d 86 %d 56" fill="none" stroke="#d9a441" stroke-width="4"/>' %
                       (x, x + 32, x + 64) for x in range(0, W, 64))
    tassels = "".join('<path d="M%d 56 V74" stroke="#d9a441" stroke-width="3"/><circle cx="%d" cy="78" r="5" '
                      'fill="#f6c945"/>' % (x, x) for x in range(0, W + 1, 64))
    write("ui1/menu/menu_top.svg", W, h,
          '<rect width="%d" height="%d" fill="url(#t)"/><rect width="%d" height="50" fill="#0a0f33"/>'
          '<path d="M0 50 H%d" stroke="#f6c945" stroke-width="5"/>%s%s' % (W, h, W, W, scallops, tassels),
          linear("t", [(0, "#0a0f33", 1), (0.6, "#0d133e", 0.6), (1, "#0d133e", 0)]))


def smoke():
    # A band of mist that tiles seamlessly: every puff is repeated one width to each side. The
    # puffs are soft by their gradients, not by a blur: the renderer blurs only what lies on the
    # canvas, which would thin the mist at both ends and leave a seam where two strips meet.
    h = 340
    soft = 56  # how far the edge of a puff fades, like a blur of half this
    rnd = random.Random(7)
    puffs = []
    for _ in range(26):
        x, y = rnd.uniform(0, W), rnd.uniform(150, 250)
        rx, ry, a = rnd.uniform(140, 320), rnd.uniform(40, 80), rnd.uniform(0.25, 0.45)
        for dx in (-W, 0, W):
            puffs.append('<ellipse cx="%.0f" cy="%.0f" rx="%.0f" ry="%.0f" fill="url(#p)" fill-opacity="%.2f"/>' %
                         (x + dx, y, rx + soft, ry + soft, a))
    write("ui1/menu/menu_dym.svg", W, h,
          '%s<rect x="0" y="%d" width="%d" height="%d" fill="url(#f)"/>' % ("".join(puffs), 250 - soft, W, h - 250 + soft),
          radial("p", [(0, "#e4dcec", 1), (0.45, "#e4dcec", 0.8), (0.75, "#e4dcec", 0.3), (1, "#e4dcec", 0)]) +
          linear("f", [(0, "#e4dcec", 0), (0.5, "#e4dcec", 0.5), (1, "#e4dcec", 0.55)]))


def stars(index, seed):
    h = 420
    rnd = random.Random(seed)
    dots = []
    for _ in range(150):
        x, y = rnd.uniform(8, W - 8), rnd.uniform(8, h - 8)
        r = rnd.choice((1.2, 1.5, 1.8, 2.2, 2.8))
        dots.append('<circle cx="%.0f" cy="%.0f" r="%.1f" fill="#fffbe8" fill-opacity="%.2f"/>' %
                    (x, y, r, rnd.uniform(0.55, 1.0)))
    for _ in range(9):
        x, y, s = rnd.uniform(40, W - 40), rnd.uniform(40, h - 40), rnd.uniform(9, 16)
        dots.append('<circle cx="%.0f" cy="%.0f" r="%.0f" fill="url(#g)"/>'
                    '<path d="M%.0f %.0f L%.1f %.1f L%.0f %.0f L%.1f %.1f Z M%.0f %.0f L%.1f %.1f L%.0f %.0f L%.1f %.1f Z"'
                    ' fill="#fffbe8"/>' % (x, y, s * 1.6, x, y - s, x + 1.6, y, x, y + s, x - 1.6, y,
                                           x - s, y, x, y - 1.6, x + s, y, x, y + 1.6))
    write("ui2/menu/menu_stars%d.svg" % index, W, h, "".join(dots),
          radial("g", [(0, "#fff8d8", 0.8), (1, "#fff8d8", 0)]))


def ridge(rnd, base, amp, peaks, width, jag=0.25):
    """A mountain ridge path from left to right, dropping to base at both ends."""
    pts = [(0, base)]
    for k in range(1, peaks * 2):
        x = width * k / (peaks * 2)
        if k % 2:
            y = base - amp * rnd.uniform(0.6, 1.0)
        else:
            y = base - amp * rnd.uniform(0.2, 0.45)
        pts.append((x + rnd.uniform(-30, 30), y))
    pts.append((width, base - amp * 0.3))
    d = "M0 %d " % base
    for x, y in pts[1:]:
        d += "L%.0f %.0f " % (x, y)
    return d + "L%d %d Z" % (width, base + 10), pts


def mountains():
    h = 660
    rnd = random.Random(3)
    layers = []
    # Far range: pale with snowy light faces; middle range; near hills with a pagoda and pines.
    far, far_pts = ridge(rnd, 760, 640, 5, W)
    layers.append('<path d="%s" fill="url(#far)"/>' % far)
    for (x0, y0), (x1, y1) in zip(far_pts, far_pts[1:]):
        if y1 < y0:  # a rising edge faces the setting sun: light it
            layers.append('<path d="M%.0f %.0f L%.0f %.0f L%.0f %.0f Z" fill="#ffffff" fill-opacity="0.4"/>' %
                          (x0, y0, x1, y1, x1 - (x1 - x0) * 0.35, y1 + (y0 - y1) * 0.9))
            # a cap of snow on the peak
            layers.append('<path d="M%.0f %.0f L%.0f %.0f L%.0f %.0f L%.0f %.0f Z" fill="#ffffff"/>' %
                          (x1 - (x1 - x0) * 0.12, y1 + (y0 - y1) * 0.12, x1, y1, x1 + 40, y1 + 46,
                           x1 - (x1 - x0) * 0.04, y1 + (y0 - y1) * 0.2))
        else:  # a falling edge lies in shade
            layers.append('<path d="M%.0f %.0f L%.0f %.0f L%.0f %.0f Z" fill="#5a5066" fill-opacity="0.3"/>' %
                          (x0, y0, x1, y1, x0 + (x1 - x0) * 0.3, y1))
    mid, _ = ridge(rnd, 760, 400, 7, W)
    layers.append('<path d="%s" fill="url(#mid)"/>' % mid)
    near = ("M0 720 L0 640 Q160 560 340 600 Q520 520 720 580 Q900 610 1060 540 Q1240 470 1420 560 "
            "Q1620 640 1820 560 Q1940 520 2048 560 L2048 720 Z")
    layers.append('<path d="%s" fill="url(#near)"/>' % near)
    # Make the left end of the picture low, so the mountains stop in a slope, not an edge.
    pagoda = []
    px, py = 1250, 505
    for k, (w, hh) in enumerate(((120, 34), (96, 30), (74, 26), (54, 22))):
        y = py - k * 46
        pagoda.append('<path d="M%d %d Q%d %d %d %d L%d %d Q%d %d %d %d Z" fill="#5e5a66"/>' %
                      (px - w, y, px - w * 0.5, y - 8, px - w * 0.55, y - hh, px + w * 0.55, y - hh,
                       px + w * 0.5, y - 8, px + w, y))
        pagoda.append('<rect x="%d" y="%d" width="%d" height="%d" fill="#6c6874"/>' %
                      (px - w * 0.4, y, w * 0.8, 46 - 0))
    pagoda.append('<path d="M%d %d V%d" stroke="#5e5a66" stroke-width="8"/>' % (px, py - 4 * 46 + 10, py - 4 * 46 - 50))
    pines = []
    for x in (200, 250, 930, 980, 1600, 1660, 1710):
        y = 600 if x < 500 else (560 if x < 1200 else 600)
        pines.append('<path d="M%d %d L%d %d L%d %d Z M%d %d L%d %d L%d %d Z" fill="#4d4955"/>' %
                      (x - 28, y, x, y - 90, x + 28, y, x - 22, y - 40, x, y - 120, x + 22, y - 40))
    defs = (linear("far", [(0, "#f2eef2"), (1, "#c9c2cf")]) + linear("mid", [(0, "#b9b2c1"), (1, "#8f8799")]) +
            linear("near", [(0, "#7a7484"), (1, "#56505e")]) +
            '<mask id="fade"><rect width="%d" height="%d" fill="url(#fm)"/></mask>' % (W, h) +
            linear("fm", [(0, "#000"), (0.12, "#fff"), (1, "#fff")], x2=1, y2=0))
    write("ui2/menu/menu_mountines.svg", W, h,
          '<g mask="url(#fade)"><g transform="translate(0 -60)">%s%s%s</g></g>' % ("".join(layers), "".join(pines), "".join(pagoda)), defs)


def cloud(name, w, h, seed):
    """A puffy dusk cloud: round heads on a flat foot, lit from above, lilac underneath."""
    rnd = random.Random(seed)
    foot = h * 0.8
    n = max(5, w // 70)
    puffs = []
    for k in range(n):
        t = k / (n - 1.0)
        bulge = math.sin(math.pi * t)
        r = h * (0.15 + 0.25 * bulge * rnd.uniform(0.85, 1.1))
        puffs.append((w * (0.12 + 0.76 * t) + rnd.uniform(-8, 8), foot - r * 0.55 - h * 0.16 * bulge, r))
    circles = "".join('<circle cx="%.0f" cy="%.0f" r="%.0f"/>' % p for p in puffs)
    base = '<rect x="%.0f" y="%.0f" width="%.0f" height="%.0f" rx="%.0f"/>' % (
        w * 0.07, foot - h * 0.22, w * 0.86, h * 0.22, h * 0.11)
    shape = circles + base
    lights = "".join('<circle cx="%.0f" cy="%.0f" r="%.0f"/>' % (x - r * 0.22, y - r * 0.25, r * 0.62)
                     for x, y, r in puffs)
    top = min(y - r for x, y, r in puffs)
    defs = (linear("cf", [(0, "#ffffff"), (0.55, "#fbe6ee"), (1, "#d3b6dc")], 0, top, 0, foot, "userSpaceOnUse") +
            '<clipPath id="cc"><rect x="0" y="0" width="%d" height="%.0f"/></clipPath>' % (w, foot) +
            '<clipPath id="cs">%s</clipPath>' % shape + blur("cb", 4) + blur("cl", 9))
    write("ui1/clouds/%s.svg" % name, w, h,
          '<g fill="#a890c0" fill-opacity="0.45" transform="translate(0 7)" filter="url(#cb)" clip-path="url(#cc)">'
          '%s</g><g clip-path="url(#cc)"><g fill="url(#cf)">%s</g>'
          '<g clip-path="url(#cs)"><g fill="#ffffff" fill-opacity="0.5" filter="url(#cl)">%s</g></g></g>' %
          (shape, shape, lights), defs)


def lantern(name, w, h):
    # A sky lantern: a warm paper body glowing from the flame inside, with a soft halo.
    cx, s = w / 2, w / 130.0
    body = ("M{l} {t} Q{cx} {t2} {r} {t} L{r2} {b} Q{cx} {b2} {l2} {b} Z").format(
        l=cx - 40 * s, r=cx + 40 * s, t=h * 0.22, t2=h * 0.16, l2=cx - 30 * s, r2=cx + 30 * s, b=h * 0.78,
        b2=h * 0.82, cx=cx)
    defs = (radial("lh", [(0, "#ffcf6a", 0.55), (1, "#ff9a30", 0)]) +
            radial("lb", [(0, "#fff3c0"), (0.5, "#ffb648"), (1, "#d9581e")], cx=0.5, cy=0.75, r=0.7))
    ribs = "".join('<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f" fill="none" stroke="#b4441a" stroke-width="%.1f" '
                   'opacity="0.5"/>' % (cx + dx * s, h * 0.2, cx + dx * 1.1 * s, h * 0.5, cx + dx * 0.78 * s, h * 0.79,
                                        1.5 * s) for dx in (-20, 0, 20))
    write("ui2/lanterns/%s.svg" % name, w, h,
          '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="url(#lh)"/><path d="%s" fill="url(#lb)"/>%s'
          '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#7a2a0c"/>'
          '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#fff7c8"/>' %
          (cx, h * 0.52, w * 0.5, h * 0.5, body, ribs, cx, h * 0.79, 30 * s, 4 * s, cx, h * 0.74, 6 * s, 9 * s), defs)


def light_beam():
    w, h = 380, 1280
    write("ui0/menu/menu_light.svg", w, h,
          '<path d="M%d %d L%d 0 H%d Z" fill="url(#lb)" filter="url(#bb)"/>' % (w / 2, h, 20, w - 20),
          linear("lb", [(0, "#ffe6a0", 0), (0.6, "#ffdf8a", 0.12), (1, "#fff0b8", 0.42)]) +
          '<filter id="bb" x="-20%" y="-5%" width="140%" height="110%"><feGaussianBlur stdDeviation="12"/></filter>')


def medallion(cx, cy, r, ident):
    """The logo's spinning disc: a jade dot of the circles suit ringed with gold petals."""
    petals = "".join('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" transform="rotate(%d %.1f %.1f)" '
                     'fill="url(#%sp)" stroke="#6b4205" stroke-width="3"/>' %
                     (cx, cy - r * 0.72, r * 0.16, r * 0.26, a, cx, cy, ident) for a in range(0, 360, 45))
    defs = (radial(ident + "j", [(0, "#9ee6b8"), (0.6, "#2f9a62"), (1, "#0f5a34")], cx=0.4, cy=0.35) +
            linear(ident + "p", [(0, "#fff3b0"), (1, "#d19a1c")]) +
            radial(ident + "c", [(0, "#ff9a8a"), (1, "#a3180a")], cx=0.35, cy=0.35))
    body = ('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#6b4205"/>%s'
            '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#%sj)" stroke="#f6c945" stroke-width="%.1f"/>'
            '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="none" stroke="#e8fff0" stroke-width="%.1f" '
            'stroke-dasharray="%.1f %.1f"/>'
            '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#%sc)" stroke="#f6c945" stroke-width="%.1f"/>' %
            (cx, cy, r * 0.58, petals, cx, cy, r * 0.55, ident, r * 0.05, cx, cy, r * 0.38, r * 0.05, r * 0.12,
             r * 0.08, cx, cy, r * 0.2, ident, r * 0.04))
    return defs, body


def crown_path(x, y, w, h):
    s, t = w / 260.0, h / 210.0
    return ("M{a} {b} L{c} {d} L{e} {f} L{g} {h2} L{i} {f} L{j} {d} L{k} {b} Q{g} {l} {a} {b} Z").format(
        a=x + 30 * s, b=y + 190 * t, c=x + 14 * s, d=y + 56 * t, e=x + 80 * s, f=y + 112 * t, g=x + 130 * s,
        h2=y + 20 * t, i=x + 180 * s, j=x + 246 * s, k=x + 230 * s, l=y + 214 * t)


def crown(ident, x, y, w, h):
    defs = (linear(ident, [(0, "#fff3b0"), (0.4, "#f6c945"), (1, "#b8800f")]) +
            radial(ident + "r", [(0, "#8ae0ff"), (1, "#0b5a8a")], cx=0.35, cy=0.35))
    path = crown_path(x, y, w, h)
    s = w / 260.0
    gems = "".join('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#%sr)" stroke="#6b4205" stroke-width="%.1f"/>' %
                   (x + gx * s, y + 150 * h / 210.0, gr * s, ident, 3 * s) for gx, gr in ((80, 12), (130, 16), (180, 12)))
    tips = "".join('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#fff0a0" stroke="#6b4205" stroke-width="%.1f"/>' %
                   (x + tx * s, y + ty * h / 210.0, tr * s, 4 * s) for tx, ty, tr in ((14, 56, 14), (130, 22, 16),
                                                                                       (246, 56, 14)))
    body = ('<path d="%s" fill="#6b4205" stroke="#6b4205" stroke-width="%.1f" stroke-linejoin="round"/>'
            '<path d="%s" fill="url(#%s)"/>%s%s' % (path, 14 * s, path, ident, tips, gems))
    return defs, body


def emblem_logo(w, h, cx, cy, r, with_crown, ident):
    """The emblem: wings of cloud behind a gold ring, the name on a ribbon across its foot."""
    word, word_w = text_path("LUMARIX", 150, spacing=0.02)
    defs = (linear(ident + "ring", [(0, "#fff3b0"), (0.5, "#e2a82c"), (1, "#8a5a06")]) +
            linear(ident + "rib", [(0, "#e0513a"), (0.55, "#b8322a"), (1, "#7a160c")]) +
            linear(ident + "txt", [(0, "#fffbe0"), (0.5, "#f8d36a"), (1, "#d19a1c")]) +
            radial(ident + "in", [(0, "#2c3f7a"), (1, "#101a44")]))
    body = []
    for side in (-1, 1):
        curl = ("M{a} {b} Q{c} {d} {e} {f} Q{g} {h2} {i} {j} Q{k} {l} {a} {b} Z").format(
            a=cx, b=cy - r * 0.2, c=cx + side * r * 1.5, d=cy - r * 0.9, e=cx + side * r * 2.05, f=cy - r * 0.15,
            g=cx + side * r * 2.2, h2=cy + r * 0.35, i=cx + side * r * 1.7, j=cy + r * 0.4, k=cx + side * r * 1.1,
            l=cy + r * 0.5)
        body.append('<path d="%s" fill="#fbeef4" stroke="#8a5a06" stroke-width="6"/>' % curl)
        body.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="none" stroke="#d7b9cf" stroke-width="6"/>' %
                    (cx + side * r * 1.72, cy + r * 0.05, r * 0.18))
    body.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#4e2a0e"/>' % (cx, cy + 8, r + 10))
    body.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#%sring)"/>' % (cx, cy, r + 4, ident))
    body.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#%sin)" stroke="#6b4205" stroke-width="5"/>' %
                (cx, cy, r * 0.82, ident))
    if with_crown:
        d, b = medallion(cx, cy, r * 1.25, ident + "m")
        defs += d
        body.append(b)
        d, b = crown(ident + "c", cx - r * 0.55 - 0.04 * w, cy - r - 150, r * 1.1, r * 0.9)
        defs += d
        body.append(b)
    # Ribbon with the name.
    rw, rh, ry = word_w + 140, 190, cy + r * 0.5
    rx = cx - rw / 2
    ribbon = ("M{x0} {y0} L{x1} {y0} Q{xm} {y0b} {x2} {y0} L{x3} {y0} L{x3e} {ym} L{x3} {y1} L{x2} {y1} "
              "Q{xm} {y1b} {x1} {y1} L{x0} {y1} L{x0e} {ym} Z").format(
        x0=rx - 60, x1=rx, x2=rx + rw, x3=rx + rw + 60, y0=ry, y1=ry + rh, y0b=ry - 40, y1b=ry + rh - 40,
        xm=cx, ym=ry + rh / 2, x0e=rx - 20, x3e=rx + rw + 20)
    body.append('<path d="%s" transform="translate(0 10)" fill="#000" fill-opacity="0.35"/>' % ribbon)
    body.append('<path d="%s" fill="url(#%srib)" stroke="#4a0e06" stroke-width="7" stroke-linejoin="round"/>' %
                (ribbon, ident))
    tx, ty = cx - word_w / 2, ry + rh * 0.74
    body.append('<g transform="translate(%.1f %.1f)"><path d="%s" fill="#4a0e06" stroke="#4a0e06" stroke-width="18" '
                'stroke-linejoin="round" transform="translate(0 -14)"/>'
                '<path d="%s" fill="url(#%stxt)" stroke="#7a4a10" stroke-width="3" transform="translate(0 -14)"/></g>'
                % (tx, ty, word, word, ident))
    return defs, "\n".join(body)


# The menu logo is drawn at 1150 x 600 and shipped smaller, so that with its crown it fits under
# the top edge of a 16:9 screen.
LOGO_SCALE = 0.8


def logos():
    # Menu logo: the disc, crown and glint are separate moving frames placed by the game.
    w, h = 1150, 600
    cx, cy, r = 0.45 * w, (1 - 0.53) * h, 235
    defs, body = emblem_logo(w, h, cx, cy, r, False, "lg")
    write("ui3/logo/logo.svg", w, h, body, defs, LOGO_SCALE)
    d, b = medallion(185, 185, 182, "om")
    write("ui3/logo/logo_of.svg", 370, 370, b, d, LOGO_SCALE)
    # Drawn down to the canvas's foot: the game stands it on the ring by its bottom edge.
    d, b = crown("kc", 10, 34, 220, 180)
    write("ui3/logo/logo_korona.svg", 240, 222, b, d, LOGO_SCALE)
    # The glint over the crown (an image file, not a frame).
    write("files/logo_korona_blik.svg", 160, 160,
          '<circle cx="80" cy="80" r="46" fill="url(#g)"/>'
          '<path d="M80 4 L88 72 L156 80 L88 88 L80 156 L72 88 L4 80 L72 72 Z" fill="#fffbe8"/>',
          radial("g", [(0, "#fffbe0", 0.9), (1, "#ffe9a0", 0)]), LOGO_SCALE)
    # Splash logotype: the whole emblem in one picture.
    w, h = 1200, 760
    defs, body = emblem_logo(w, h, 0.5 * w, 0.46 * h, 190, True, "lt")
    write("files/logotype.svg", w, h, body, defs)


def settings_panel():
    # Wide enough that the sound switch, placed one own width from the left edge, clears the
    # language window (the middle 70.8 %)
    w, h = 1480, 240
    defs = (linear("sw", [(0, "#d9a066"), (0.5, "#b9773c"), (1, "#8e5526")]) +
            linear("si", [(0, "#3a2410"), (1, "#5a3818")]))
    win_w, win_h = 0.708 * w, 0.82 * h
    body = ['<path d="M0 0 H%d V%d Q%d %d %d %d H50 Q0 %d 0 %d Z" transform="translate(0 8)" fill="#000" '
            'fill-opacity="0.35"/>' % (w, h - 50, w, h, w - 50, h, h, h - 50),
            '<path d="M0 0 H%d V%d Q%d %d %d %d H50 Q0 %d 0 %d Z" fill="#4e2a0e"/>' % (w, h - 50, w, h, w - 50, h, h,
                                                                                          h - 50),
            '<path d="M10 0 H%d V%d Q%d %d %d %d H56 Q10 %d 10 %d Z" fill="url(#sw)"/>' % (w - 10, h - 56, w - 10,
                                                                                             h - 10, w - 56, h - 10,
                                                                                             h - 10, h - 56),
            '<rect x="%.0f" y="%.0f" width="%.0f" height="%.0f" rx="22" fill="url(#si)" stroke="#e9b878" '
            'stroke-width="3"/>' % ((w - win_w) / 2 - 8, (h - win_h) / 2 - 6, win_w + 16, win_h + 12)]
    write("ui0/menu/sett_bg.svg", w, h, "\n".join(body), defs)


def main():
    sky()
    top_border()
    smoke()
    stars(0, 11)
    stars(1, 23)
    mountains()
    cloud("cloud0", 560, 220, 1)
    cloud("cloud1", 420, 170, 2)
    cloud("cloud2", 660, 250, 3)
    cloud("cloud3", 360, 150, 4)
    lantern("menu_l0", 130, 190)
    lantern("menu_l1", 100, 146)
    lantern("menu_l2", 66, 96)
    lantern("menu_l3", 48, 70)
    light_beam()
    logos()
    settings_panel()


if __name__ == "__main__":
    main()
