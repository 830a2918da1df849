"""ui0: icons and badges drawn over buttons and in the shop, and the settings gear."""
import math

from svg import write, linear, radial, shade

GOLD_COIN = [(0, "#fff1b0"), (0.45, "#f6c945"), (0.85, "#c98a12"), (1, "#8a5a06")]


def coin(cx, cy, r, ident="coin"):
    """A gold coin with a small crown embossed: the game's currency."""
    defs = radial(ident, GOLD_COIN, cx=0.4, cy=0.35, r=0.75)
    s = r / 40.0
    crown = ("M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z" %
             (cx - 18 * s, cy + 12 * s, cx - 22 * s, cy - 12 * s, cx - 9 * s, cy - 2 * s, cx, cy - 18 * s,
              cx + 9 * s, cy - 2 * s, cx + 22 * s, cy - 12 * s, cx + 18 * s, cy + 12 * s))
    body = ('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#6b4205"/>'
            '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#%s)"/>'
            '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="none" stroke="#b27a10" stroke-width="%.1f"/>'
            '<path d="%s" fill="#b8800f" transform="translate(0 %.1f)"/>'
            '<path d="%s" fill="#fff0a8"/>' %
            (cx, cy, r, cx, cy, r - 3 * s, ident, cx, cy, r * 0.78, 3 * s, crown, 2 * s, crown))
    return defs, body


def bulb(cx, cy, s, ident="bulb"):
    """A glowing lantern bulb: the hint."""
    defs = (radial(ident + "g", [(0, "#fffbe0"), (0.5, "#ffe27a"), (1, "#f0a020")], cx=0.4, cy=0.35, r=0.7) +
            radial(ident + "h", [(0, "#fff6b0", 0.9), (1, "#fff6b0", 0)]))
    body = ('<circle cx="{cx}" cy="{cy}" r="{halo}" fill="url(#{i}h)"/>'
            '<path d="M{l} {cy} A{r} {r} 0 1 1 {rr} {cy} C{rr} {ny} {nr} {ny2} {nr} {base} H{nl} C{nl} {ny2} {l} {ny} {l} {cy} Z"'
            ' fill="url(#{i}g)" stroke="#8a5006" stroke-width="{sw}"/>'
            '<rect x="{nl}" y="{base}" width="{nw}" height="{bh}" rx="{brx}" fill="#6f7c86" stroke="#3b434a" stroke-width="{sw}"/>'
            '<path d="M{nl} {b1} H{nr} M{nl} {b2} H{nr}" stroke="#3b434a" stroke-width="{sw}"/>'
            '<path d="M{f1} {fy} L{f2} {fy2} L{f3} {fy} L{f4} {fy2}" fill="none" stroke="#c86a0a" stroke-width="{sw}" stroke-linecap="round"/>'
            '<ellipse cx="{hx}" cy="{hy}" rx="{hrx}" ry="{hry}" fill="#fff" fill-opacity="0.7"/>').format(
        i=ident, cx=cx, cy=cy, halo=40 * s, r=24 * s, l=cx - 24 * s, rr=cx + 24 * s, ny=cy + 14 * s,
        ny2=cy + 20 * s, base=cy + 32 * s, nl=cx - 11 * s, nr=cx + 11 * s, nw=22 * s, bh=13 * s, brx=3 * s,
        b1=cy + 36 * s, b2=cy + 40 * s, sw=2.5 * s, f1=cx - 8 * s, f2=cx - 3 * s, f3=cx + 3 * s, f4=cx + 8 * s,
        fy=cy + 10 * s, fy2=cy, hx=cx - 9 * s, hy=cy - 10 * s, hrx=7 * s, hry=10 * s)
    return defs, body


def icon(name, w, h, defs, body):
    write("ui0/icons/%s.svg" % name, w, h, body, defs)


def gear_path(cx, cy, outer, inner, teeth, hole):
    points = []
    for k in range(teeth * 4):
        angle = 2 * math.pi * k / (teeth * 4)
        radius = outer if k % 4 in (1, 2) else inner
        points.append("%.1f %.1f" % (cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return ("M" + " L".join(points) + " Z M%.1f %.1f A%.1f %.1f 0 1 0 %.1f %.1f A%.1f %.1f 0 1 0 %.1f %.1f Z" %
            (cx + hole, cy, hole, hole, cx - hole, cy, hole, hole, cx + hole, cy))


def main():
    d, b = bulb(60, 52, 1.3)
    icon("hint_ico", 120, 120, d, b)
    d, b = bulb(80, 70, 1.75, "sb")
    sparkles = "".join('<path d="M{x} {y1} L{x2} {y} L{x} {y2} L{x0} {y} Z" fill="#fffbd0"/>'.format(
        x=x, x0=x - 7, x2=x + 7, y=y, y1=y - 14, y2=y + 14) for x, y in ((22, 30), (140, 40), (132, 118)))
    icon("shop_hint", 160, 160, d, b + sparkles)

    icon("hint_count", 72, 72, radial("hc", [(0, "#9bd45a"), (1, "#3f7a1e")], cx=0.4, cy=0.35, r=0.7),
         '<circle cx="36" cy="38" r="32" fill="#000" fill-opacity="0.3"/>'
         '<circle cx="36" cy="35" r="32" fill="#fff7e6"/><circle cx="36" cy="35" r="26" fill="url(#hc)"/>')
    icon("pause_ico", 64, 76, "",
         '<rect x="6" y="10" width="18" height="60" rx="6" fill="#31491f"/>'
         '<rect x="40" y="10" width="18" height="60" rx="6" fill="#31491f"/>'
         '<rect x="6" y="6" width="18" height="60" rx="6" fill="#f7d494"/>'
         '<rect x="40" y="6" width="18" height="60" rx="6" fill="#f7d494"/>')

    # Undo: an arrow that turns back over the top to where it came from.
    def turn_back(dy, colour):
        return ('<path d="M24 %d A22 22 0 1 1 61.6 %.1f" fill="none" stroke="%s" stroke-width="12" '
                'stroke-linecap="round"/><path d="M10 %d L38 %d L24 %d Z" fill="%s" stroke="%s" '
                'stroke-width="4" stroke-linejoin="round"/>' % (46 + dy, 61.6 + dy, colour, 42 + dy, 42 + dy,
                                                                 64 + dy, colour, colour))
    icon("undo_ico", 84, 84, "", turn_back(4, "#31491f") + turn_back(0, "#f7d494"))

    d, b = coin(45, 45, 40)
    icon("bar_ico", 90, 90, d, b)

    # Shop: a little cart of coins.
    d, b = coin(58, 34, 22, "sc")
    icon("shop_ico", 100, 96, d + linear("cart", [(0, "#6fd3ee"), (1, "#1f88a8")]),
         b + '<path d="M8 30 H22 L34 72 H80 L90 40 H26" fill="url(#cart)" stroke="#0b4d62" stroke-width="5" '
             'stroke-linejoin="round"/>'
             '<circle cx="40" cy="84" r="8" fill="#0b4d62"/><circle cx="74" cy="84" r="8" fill="#0b4d62"/>')

    # Leaderboard: a trophy cup.
    icon("leaderboard_ico", 120, 120,
         linear("cup", [(0, "#fff0a0"), (0.5, "#f2c23c"), (1, "#b47c0c")], x2=1, y2=0),
         '<path d="M30 22 H90 V48 Q90 78 60 82 Q30 78 30 48 Z" fill="url(#cup)" stroke="#6b4205" stroke-width="5"/>'
         '<path d="M30 30 H14 Q12 58 36 62 M90 30 H106 Q108 58 84 62" fill="none" stroke="#6b4205" stroke-width="7"/>'
         '<path d="M30 30 H14 Q12 58 36 62 M90 30 H106 Q108 58 84 62" fill="none" stroke="#f2c23c" stroke-width="3"/>'
         '<rect x="52" y="80" width="16" height="16" fill="#c48d16" stroke="#6b4205" stroke-width="4"/>'
         '<rect x="34" y="94" width="52" height="16" rx="4" fill="url(#cup)" stroke="#6b4205" stroke-width="5"/>'
         '<path d="M60 34 L65 46 L78 46 L68 54 L72 67 L60 59 L48 67 L52 54 L42 46 L55 46 Z" fill="#fff7d0"/>')

    # Shop's free-video mark: a film frame with a play triangle.
    icon("shop_free", 130, 96, "",
         '<rect x="8" y="10" width="114" height="78" rx="14" fill="#1d4f1a" fill-opacity="0.35"/>'
         '<rect x="8" y="6" width="114" height="78" rx="14" fill="#fff7e6" stroke="#2f4a1c" stroke-width="5"/>'
         + "".join('<rect x="%d" y="%d" width="10" height="8" rx="2" fill="#2f4a1c"/>' % (x, y)
                   for x in (20, 40, 60, 80, 100) for y in (12, 70)) +
         '<path d="M52 28 L82 45 L52 62 Z" fill="#e0513a" stroke="#6e1608" stroke-width="4" stroke-linejoin="round"/>')

    # A heap of crown coins for the coins offer.
    defs, heap = "", []
    for k, (x, y, r) in enumerate(((50, 96, 36), (108, 96, 36), (80, 70, 38), (52, 52, 30), (112, 50, 30))):
        d, b = coin(x, y, r, "k%d" % k)
        defs += d
        heap.append(b)
    icon("shop_koronka", 160, 140, defs, "".join(heap))

    # The background offer: a small framed landscape.
    icon("shop_1bg", 210, 160,
         linear("s1", [(0, "#2a6f97"), (1, "#f2b872")]) + linear("m1", [(0, "#49506f"), (1, "#222a45")]),
         '<rect x="6" y="10" width="198" height="144" rx="14" fill="#000" fill-opacity="0.3"/>'
         '<rect x="6" y="4" width="198" height="144" rx="14" fill="#6b3a10"/>'
         '<rect x="18" y="16" width="174" height="120" rx="6" fill="url(#s1)"/>'
         '<circle cx="140" cy="62" r="18" fill="#fff1c0"/>'
         '<path d="M18 120 L62 66 L92 96 L124 58 L192 118 V136 H18 Z" fill="url(#m1)"/>'
         '<path d="M18 136 Q100 110 192 130 V136 Z" fill="#1a2238"/>')

    # Settings gear: drawn light, the menu tints the face copy.
    icon("menu_sett_face", 116, 116, "",
         '<path d="%s" fill="#f4efe6" fill-rule="evenodd" stroke="#ffffff" stroke-width="2"/>'
         % gear_path(58, 58, 52, 40, 8, 16))


if __name__ == "__main__":
    main()
