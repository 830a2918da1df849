"""ui0: the buttons every screen shares, normal and pressed.

Pressed looks sit on the same canvas as the normal ones, darker and 5 px lower, so a label the
game moves down by 5 points stays on its plate. Plates that carry a label are kept plain.
"""
from svg import write, linear, radial, shade, rounded_rect, text_path

SHIFT = 5
RIM = "#5a3412"

# Colour families: body colour and the dark rim around it.
GOLD = ("#f0a742", "#6b3a10")
JADE = ("#7cb342", "#2f4a1c")
AMBER = ("#f5c233", "#7a4e05")
CINNABAR = ("#e0513a", "#6e1608")
TEAL = ("#2fa8c8", "#0b4d62")
WOOD = ("#c98a4b", "#4e2a0e")


def plate_parts(ident, x, y, w, h, r, family, pressed):
    """A glossy plate: drop shadow, rim, body gradient and a soft highlight."""
    colour, rim = family
    if pressed:
        colour, rim = shade(colour, 0.8), shade(rim, 0.85)
    dy = SHIFT if pressed else 0
    defs = (linear(ident + "f", [(0, shade(colour, 1.3)), (0.55, colour), (1, shade(colour, 0.75))]) +
            linear(ident + "g", [(0, "#ffffff", 0.6), (1, "#ffffff", 0.05)]))
    body = []
    if not pressed:
        body.append(rounded_rect(x, y + SHIFT + 3, w, h, r, 'fill="#000" fill-opacity="0.3"'))
    body.append(rounded_rect(x, y + dy, w, h, r, 'fill="%s"' % rim))
    body.append(rounded_rect(x + 5, y + dy + 4, w - 10, h - 11, max(r - 4, 2), 'fill="url(#%sf)"' % ident))
    body.append(rounded_rect(x + 12, y + dy + 9, w - 24, (h - 11) * 0.42, max(r - 10, 2),
                             'fill="url(#%sg)"' % ident))
    # A thin light line along the lower edge reads as a bevel.
    body.append('<path d="M%s %s H%s" stroke="%s" stroke-width="3" stroke-linecap="round" opacity="0.6"/>'
                % (x + r, y + dy + h - 9, x + w - r, shade(colour, 1.4)))
    return defs, "\n".join(body)


def both(name, w, h, draw):
    """Writes name.svg and name_clicked.svg from draw(pressed) -> (defs, body)."""
    for pressed in (False, True):
        defs, body = draw(pressed)
        write("ui0/buttons/%s%s.svg" % (name, "_clicked" if pressed else ""), w, h, body, defs)


def plain(name, w, h, r, family):
    pad = 6
    both(name, w, h, lambda p: plate_parts("p", pad, pad, w - 2 * pad, h - 2 * pad - SHIFT - 3, r, family, p))


def arrow(name, family):
    """The right-pointing arrow tab of the level table and the choosers (mirrored for left)."""
    w, h = 96, 150

    def draw(pressed):
        colour, rim = family
        if pressed:
            colour, rim = shade(colour, 0.8), shade(rim, 0.85)
        dy = SHIFT if pressed else 0
        defs = linear("af", [(0, shade(colour, 1.3)), (0.6, colour), (1, shade(colour, 0.7))])
        shape = "M14 %d Q14 %d 30 %d L82 %d Q92 %d 82 %d L30 %d Q14 %d 14 %d Z"
        outer = shape % (22, 8, 14, 64, 75, 86, 136, 128, 118)
        inner = "M24 %d Q24 %d 34 %d L76 %d Q83 %d 76 %d L34 %d Q24 %d 24 %d Z" % (30, 22, 26, 66, 75, 84, 124, 118,
                                                                                    110)
        body = []
        if not pressed:
            body.append('<path d="%s" transform="translate(0 %d)" fill="#000" fill-opacity="0.3"/>' % (outer, SHIFT + 3))
        body.append('<g transform="translate(0 %d)">' % (dy - 4))
        body.append('<path d="%s" fill="%s"/>' % (outer, rim))
        body.append('<path d="%s" fill="url(#af)"/>' % inner)
        body.append('<path d="M38 52 L62 75 L38 98" fill="none" stroke="%s" stroke-width="12" '
                    'stroke-linecap="round" stroke-linejoin="round"/>' % shade(colour, 1.6))
        body.append('</g>')
        return defs, "\n".join(body)

    both(name, w, h, draw)


def round_button(name, size, family, glyph):
    """A round button with a glyph; the game tints it for the pressed look."""
    colour, rim = family
    c = size / 2
    defs = (radial("rf", [(0, shade(colour, 1.35)), (0.7, colour), (1, shade(colour, 0.7))], cx=0.45, cy=0.35, r=0.7) +
            linear("rg", [(0, "#fff", 0.65), (1, "#fff", 0)]))
    body = ['<circle cx="%s" cy="%s" r="%s" fill="#000" fill-opacity="0.3"/>' % (c, c + 5, c - 4),
            '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (c, c, c - 4, rim),
            '<circle cx="%s" cy="%s" r="%s" fill="url(#rf)"/>' % (c, c - 1, c - 10),
            '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="url(#rg)"/>' % (c, c * 0.62, c * 0.62, c * 0.36),
            glyph]
    write("ui0/buttons/%s.svg" % name, size, size, "\n".join(body), defs)


def sound_buttons():
    size = 140
    speaker = ('<path d="M38 58 H54 L76 38 V102 L54 82 H38 Z" fill="#fff7e6" stroke="#3b5a22" stroke-width="4" '
               'stroke-linejoin="round"/>')
    waves = ('<path d="M86 54 Q98 70 86 86 M96 44 Q114 70 96 96" fill="none" stroke="#fff7e6" stroke-width="8" '
             'stroke-linecap="round"/>')
    cross = ('<path d="M88 54 L110 84 M110 54 L88 84" fill="none" stroke="#fff7e6" stroke-width="9" '
             'stroke-linecap="round"/>')
    for state, family, mark in (("on", JADE, waves), ("off", CINNABAR, cross)):
        for pressed in (False, True):
            colour, rim = family
            if pressed:
                colour, rim = shade(colour, 0.8), shade(rim, 0.85)
            dy = SHIFT if pressed else 0
            defs = radial("sf", [(0, shade(colour, 1.35)), (0.7, colour), (1, shade(colour, 0.7))], cx=0.45, cy=0.35,
                          r=0.7)
            body = []
            if not pressed:
                body.append('<circle cx="70" cy="%d" r="62" fill="#000" fill-opacity="0.3"/>' % (66 + SHIFT + 3))
            body += ['<g transform="translate(0 %d)">' % dy,
                     '<circle cx="70" cy="66" r="62" fill="%s"/>' % rim,
                     '<circle cx="70" cy="65" r="55" fill="url(#sf)"/>',
                     '<g transform="translate(-4 -4)">%s%s</g>' % (speaker, mark), '</g>']
            write("ui0/buttons/btn_sound_%s%s.svg" % (state, "_clicked" if pressed else ""), size, size + 8,
                  "\n".join(body), defs)


def pause_signs():
    """The pause dialog's three hanging signs: wooden planks with a coloured inlay."""
    w, h = 460, 170
    inlays = ("#6f9a3a", "#d79a2b", "#b8432f")
    for index, inlay in enumerate(inlays):
        defs = (linear("pw", [(0, "#d9a066"), (0.5, "#b9773c"), (1, "#8e5526")]) +
                linear("pi", [(0, shade(inlay, 1.25)), (1, shade(inlay, 0.7))]))
        grain = "".join('<path d="M30 %d Q160 %d 240 %d T430 %d" fill="none" stroke="#7a4a20" stroke-width="2" '
                        'opacity="0.35"/>' % (y, y - 6, y + 4, y) for y in (40, 62, 104, 128))
        body = [rounded_rect(8, 14, w - 16, h - 22, 26, 'fill="#000" fill-opacity="0.3"'),
                rounded_rect(8, 6, w - 16, h - 22, 26, 'fill="#4e2a0e"'),
                rounded_rect(16, 13, w - 32, h - 36, 20, 'fill="url(#pw)"'), grain,
                rounded_rect(40, 34, w - 80, h - 78, 16, 'fill="url(#pi)" stroke="#4e2a0e" stroke-width="4"'),
                rounded_rect(52, 40, w - 104, (h - 78) * 0.4, 10, 'fill="#fff" fill-opacity="0.25"')]
        for x in (30, w - 30):
            body.append('<circle cx="%d" cy="%d" r="8" fill="#e8c170" stroke="#5a3412" stroke-width="3"/>' % (x, h / 2 - 4))
        write("ui0/buttons/pause_btn%d.svg" % index, w, h, "\n".join(body), defs)


def main():
    plain("box_btn", 176, 184, 38, GOLD)
    plain("long_btn", 580, 172, 56, GOLD)
    plain("green_btn", 420, 150, 50, JADE)
    plain("undo_btn", 150, 150, 46, JADE)
    plain("shop_buy", 340, 140, 46, JADE)
    plain("share_btn", 400, 140, 46, TEAL)
    plain("sgame_play_btn", 420, 160, 52, CINNABAR)
    plain("sgame_buy_btn", 190, 84, 28, TEAL)
    arrow("btn_green", JADE)
    arrow("btn_yellow", AMBER)
    arrow("btn_red", CINNABAR)
    arrow("btn_teal", TEAL)
    round_button("btn_plus", 100, JADE,
                 '<path d="M50 28 V70 M29 49 H71" stroke="#fff7e6" stroke-width="13" stroke-linecap="round"/>')
    round_button("btn_close_dialog", 124, CINNABAR,
                 '<path d="M42 42 L82 82 M82 42 L42 82" stroke="#fff7e6" stroke-width="14" stroke-linecap="round"/>')
    sound_buttons()
    pause_signs()


if __name__ == "__main__":
    main()
