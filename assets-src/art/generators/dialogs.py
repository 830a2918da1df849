"""ui3 and ui0: the hanging dialog board, the level selection, help, shop and tutorial pieces."""
from svg import write, linear, radial, shade, rounded_rect, text_path
from menu import crown_path

WOOD = [(0, "#d9a066"), (0.5, "#b9773c"), (1, "#8e5526")]


def board():
    # Planks framed in dark wood with brass corners; the ropes meet the rings at 20 % and 80 %.
    w, h = 1600, 1100
    defs = (linear("bw", [(0, "#cf9559"), (0.5, "#b5743a"), (1, "#93582a")]) +
            linear("bf", [(0, "#7a4518"), (1, "#4e2a0e")]) +
            linear("br", [(0, "#fff0a8"), (0.5, "#d9a441"), (1, "#8a5a06")]))
    body = [rounded_rect(14, 26, w - 28, h - 34, 70, 'fill="#000" fill-opacity="0.35"'),
            rounded_rect(14, 14, w - 28, h - 34, 70, 'fill="url(#bf)"'),
            rounded_rect(44, 44, w - 88, h - 94, 46, 'fill="url(#bw)"')]
    plank = (h - 94) / 6.0
    for k in range(1, 6):
        y = 44 + k * plank
        body.append('<path d="M48 %.0f H%d" stroke="#6e3f18" stroke-width="4" opacity="0.55"/>' % (y, w - 48))
        body.append('<path d="M48 %.0f H%d" stroke="#e6b47a" stroke-width="2" opacity="0.5"/>' % (y + 3, w - 48))
    for k in range(6):
        y0 = 44 + k * plank
        for j in range(3):
            yy = y0 + plank * (0.3 + 0.22 * j)
            body.append('<path d="M70 %.0f C500 %.0f 1000 %.0f %d %.0f" fill="none" stroke="#7a4a20" '
                        'stroke-width="2" opacity="0.22"/>' % (yy, yy - 10 + 6 * j, yy + 12 - 4 * k, w - 70, yy))
    body.append(rounded_rect(58, 58, w - 116, h - 122, 36, 'fill="none" stroke="#f0c48a" stroke-width="3" '
                                                               'opacity="0.7"'))
    # Brass corner brackets: one shape, mirrored into each corner.
    bracket = ("M0 0 H150 Q166 0 166 14 Q166 28 150 28 H44 Q28 28 28 44 V150 Q28 166 14 166 Q0 166 0 150 Z")
    for x, y, sx, sy in ((14, 14, 1, 1), (w - 14, 14, -1, 1), (14, h - 20, 1, -1), (w - 14, h - 20, -1, -1)):
        body.append('<path d="%s" transform="translate(%d %d) scale(%d %d)" fill="url(#br)" stroke="#5a3a06" '
                    'stroke-width="4"/>' % (bracket, x, y, sx, sy))
        body.append('<circle cx="%d" cy="%d" r="7" fill="#fff0a8" stroke="#5a3a06" stroke-width="3"/>' %
                    (x + sx * 30, y + sy * 30))
    for x in (0.2 * w, 0.8 * w):
        body.append('<circle cx="%d" cy="20" r="22" fill="none" stroke="url(#br)" stroke-width="10"/>' % x)
        body.append('<rect x="%d" y="30" width="44" height="26" rx="8" fill="url(#br)" stroke="#5a3a06" '
                    'stroke-width="3"/>' % (x - 22))
    write("ui3/dialog/board.svg", w, h, "\n".join(body), defs)


def tabs():
    # Four tabs side by side on the 1600-wide board: the three complexities and the own layouts.
    w, h = 340, 124
    for name, colour in (("sgame_easy", "#6f9a3a"), ("sgame_medium", "#e08a1e"), ("sgame_hard", "#c8412a"),
                         ("sgame_mine", "#2f8fb0")):
        defs = linear("t", [(0, shade(colour, 1.3)), (0.6, colour), (1, shade(colour, 0.7))])
        shape = "M20 %d V46 Q20 10 56 10 H%d Q%d 10 %d 46 V%d Z" % (h - 6, w - 56, w - 20, w - 20, h - 6)
        write("ui3/select/%s.svg" % name, w, h,
              '<path d="%s" fill="%s"/><path d="%s" transform="translate(%d 0) scale(0.975 0.97) translate(-%d 10)" '
              'fill="url(#t)"/><path d="M60 26 H%d" stroke="#fff" stroke-opacity="0.45" stroke-width="8" '
              'stroke-linecap="round"/>' % (shape, shade(colour, 0.45), shape, w // 2, w // 2, w - 60), defs)
    mw, mh = w + 60, 170
    write("ui3/select/sgame_layer_active.svg", mw, mh,
          '<rect x="10" y="10" width="%d" height="150" rx="50" fill="url(#g)"/>'
          '<rect x="30" y="22" width="%d" height="126" rx="40" fill="none" stroke="#fff6c8" stroke-width="6"/>'
          % (mw - 20, mw - 60),
          radial("g", [(0, "#fff7c0", 0.9), (0.65, "#f6c945", 0.7), (1, "#f6a020", 0)]))


def table_pieces():
    # The level table's decoration: rows of waves in white, tinted by the game per complexity.
    w, h = 1300, 300
    waves = []
    for row in range(5):
        y = 40 + row * 60
        for col in range(-1, 14):
            x = col * 100 + (50 if row % 2 else 0)
            for r in (46, 32, 18):
                waves.append('<path d="M%d %d A%d %d 0 0 1 %d %d" fill="none" stroke="#fff" stroke-width="6"/>' %
                             (x - r, y, r, r, x + r, y))
    defs = ('<mask id="m"><rect width="%d" height="%d" fill="url(#f)"/></mask>' % (w, h) +
            linear("f", [(0, "#000"), (0.15, "#fff"), (0.85, "#fff"), (1, "#000")], x2=1, y2=0))
    write("ui3/select/sgame_bg.svg", w, h, '<g mask="url(#m)" opacity="0.6">%s</g>' % "".join(waves), defs)

    # A level cell: a light card the level's miniature is drawn on.
    cw, ch = 210, 240
    write("ui3/select/sgame_tile.svg", cw, ch,
          rounded_rect(6, 10, cw - 12, ch - 14, 26, 'fill="#000" fill-opacity="0.3"') +
          rounded_rect(6, 4, cw - 12, ch - 14, 26, 'fill="#8e5526"') +
          rounded_rect(13, 10, cw - 26, ch - 28, 20, 'fill="url(#c)"'),
          linear("c", [(0, "#fff8e8"), (1, "#f0dcb4")]))
    write("ui3/select/sgame_level_active.svg", 250, 284,
          rounded_rect(6, 6, 238, 272, 40, 'fill="url(#g)"') +
          rounded_rect(16, 16, 218, 252, 32, 'fill="none" stroke="#fff6c8" stroke-width="7"'),
          radial("g", [(0, "#fff7c0", 0.2), (0.7, "#f6c945", 0.9), (1, "#f6a020", 0)]))
    # Price badge: three coins open a level.
    three, tw = text_path("3", 54)
    write("ui3/select/sgame_price.svg", 150, 80,
          rounded_rect(4, 8, 142, 68, 34, 'fill="#000" fill-opacity="0.3"') +
          rounded_rect(4, 4, 142, 68, 34, 'fill="#6b3a10"') + rounded_rect(10, 10, 130, 56, 28, 'fill="#fbeccb"') +
          '<circle cx="44" cy="38" r="24" fill="url(#p)" stroke="#8a5a06" stroke-width="4"/>'
          '<path d="M32 44 L30 30 L38 36 L44 26 L50 36 L58 30 L56 44 Z" fill="#fff0a8" stroke="#8a5a06" '
          'stroke-width="2"/>'
          '<g transform="translate(%.1f 58)"><path d="%s" fill="#6b3a10"/></g>' % (100 - tw / 2, three),
          radial("p", [(0, "#fff1b0"), (0.6, "#f6c945"), (1, "#c98a12")], cx=0.4, cy=0.35))
    # Star badges: n of three crowns lit.
    for n in range(4):
        parts = [rounded_rect(4, 8, 172, 60, 30, 'fill="#000" fill-opacity="0.3"'),
                 rounded_rect(4, 4, 172, 60, 30, 'fill="#6b3a10"'),
                 rounded_rect(10, 10, 160, 48, 24, 'fill="#fbeccb"')]
        for k in range(3):
            lit = k < n
            path = crown_path(22 + k * 48, 14, 42, 38)
            parts.append('<path d="%s" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' %
                         (path, "url(#g)" if lit else "#b7aa98", "#6b4205" if lit else "#8a7c6c"))
        write("ui3/select/sgame_star%d.svg" % n, 180, 72, "".join(parts),
              linear("g", [(0, "#fff3b0"), (0.45, "#f6c945"), (1, "#b8800f")]))


def choosers():
    fw, fh = 420, 300
    write("ui3/select/sgame_sett_frame.svg", fw, fh,
          rounded_rect(4, 12, fw - 8, fh - 16, 34, 'fill="#000" fill-opacity="0.3"') +
          rounded_rect(4, 4, fw - 8, fh - 16, 34, 'fill="url(#f)"') +
          rounded_rect(14, 14, fw - 28, fh - 36, 26, 'fill="none" stroke="#f6d36a" stroke-width="4"') +
          rounded_rect(24, 24, fw - 48, fh - 56, 20, 'fill="#2a1a0c"'),
          linear("f", [(0, "#e0a85c"), (0.5, "#a86a30"), (1, "#6b3a10")]))
    # The plate behind the tile-set miniatures: jade felt.
    pw, ph = int(0.9 * fw) + 4, int(0.84 * fh) + 4
    write("ui3/select/sgame_sett_bg.svg", pw, ph,
          '<rect width="%d" height="%d" fill="url(#p)"/>' % (pw, ph) +
          "".join('<path d="M0 %d Q%d %d %d %d" fill="none" stroke="#fff" stroke-opacity="0.07" stroke-width="10"/>'
                  % (y, pw / 2, y - 30, pw, y) for y in range(20, ph + 40, 40)),
          radial("p", [(0, "#3f8f6a"), (1, "#1d4f3a")], r=0.75))


def tutorial():
    write("ui3/tutorial/tutorial_circle.svg", 230, 230,
          '<circle cx="115" cy="115" r="100" fill="none" stroke="url(#g)" stroke-width="26"/>'
          '<circle cx="115" cy="115" r="100" fill="none" stroke="#fff8d0" stroke-width="7"/>'
          '<circle cx="115" cy="115" r="80" fill="none" stroke="#fff8d0" stroke-width="3" stroke-dasharray="12 12"/>',
          radial("g", [(0.7, "#f6c945", 0), (0.88, "#f6c945", 0.9), (1, "#f6a020", 0)], r=0.5))
    bubble("ui3/tutorial/tutorial_msg.svg", 620, 300, tail_left=True)
    # The two help bubbles stand 14 % of the board apart: narrower than that.
    bubble("ui0/help/help_msg.svg", 206, 130, tail_left=False)


def bubble(path, w, h, tail_left):
    # Deep blue speech bubble with a gold rim: light lettering with a dark outline reads on it.
    if tail_left:
        outline = ("M70 20 H%d Q%d 20 %d 70 V%d Q%d %d %d %d H150 L30 %d L90 %d Q40 %d 40 %d V70 Q40 20 70 20 Z"
                   % (w - 60, w - 20, w - 20, h - 110, w - 20, h - 60, w - 60, h - 60, h - 10, h - 60, h - 60,
                      h - 110))
    else:
        cx = w / 2
        outline = ("M40 10 H%d Q%d 10 %d 40 V%d Q%d %d %d %d H%d L%d %d L%d %d H40 Q10 %d 10 %d V40 Q10 10 40 10 Z"
                   % (w - 40, w - 10, w - 10, h - 70, w - 10, h - 40, w - 40, h - 40, cx + 22, cx, h - 6, cx - 22,
                      h - 40, h - 40, h - 70))
    write(path, w, h, '<path d="%s" fill="url(#b)" stroke="#f6c945" stroke-width="6" stroke-linejoin="round"/>'
                      '<path d="%s" fill="none" stroke="#4e2a0e" stroke-width="2" stroke-linejoin="round"/>' %
          (outline, outline), linear("b", [(0, "#2d4f78"), (1, "#182c4a")]))


def tile(x, y, w, h, face, tone="#fff8e8", glow=None):
    """A plain ivory tile for the help pictures, with a simple face."""
    d = 12
    parts = []
    if glow:
        parts.append(rounded_rect(x - 10, y - 10, w + d + 20, h + d + 20, 22, 'fill="%s" fill-opacity="0.75"' % glow))
    parts += [rounded_rect(x + d, y + d, w, h, 14, 'fill="#2f6b4f"'),
              rounded_rect(x + d / 2, y + d / 2, w, h, 14, 'fill="#d8c8a4"'),
              rounded_rect(x, y, w, h, 14, 'fill="%s" stroke="#b9a47a" stroke-width="2"' % tone)]
    parts.append(face(x + w / 2, y + h / 2, w))
    return "".join(parts)


def dots(cx, cy, w):
    s = w / 100.0
    return "".join('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" stroke="#1d3a6a" stroke-width="%.1f"/>' %
                   (cx + dx * s, cy + dy * s, 13 * s, c, 3 * s)
                   for dx, dy, c in ((-22, -34, "#2a62b8"), (22, -34, "#2a62b8"), (0, 0, "#d23a2a"),
                                     (-22, 34, "#2a62b8"), (22, 34, "#2a62b8")))


def bamboo(cx, cy, w):
    s = w / 100.0
    return "".join('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="#2f8a4a" stroke="#14502a" '
                   'stroke-width="%.1f"/>' % (cx + dx * s - 8 * s, cy - 42 * s, 16 * s, 84 * s, 6 * s, 3 * s)
                   for dx in (-20, 0, 20))


def help_pictures():
    # Match pairs: two equal tiles and a sparkle between them.
    write("ui0/help/help_img1.svg", 330, 230,
          tile(20, 50, 100, 134, dots) + tile(196, 50, 100, 134, dots) +
          '<path d="M164 20 L173 40 L193 46 L173 52 L164 72 L155 52 L135 46 L155 40 Z" fill="#fff3b0" '
          'stroke="#c98a12" stroke-width="3"/>')
    # Free tiles: in a row of three, the end tile is free (yes), the middle one is not (no).
    w, h = 62, 88
    row = lambda lit, glow: "".join(tile(8 + k * (w - 2), 30, w, h, dots if k == lit else bamboo,
                                         glow=glow if k == lit else None) for k in range(3))
    write("ui0/help/help_img21.svg", 206, 140, row(0, "#9ee65a"))
    write("ui0/help/help_img22.svg", 206, 140, row(1, "#ff6a50"))
    # Win crowns: three crowns over a little hourglass.
    crowns = "".join('<path d="%s" fill="url(#g)" stroke="#6b4205" stroke-width="5" stroke-linejoin="round"/>' %
                     crown_path(x, y, 100, 84) for x, y in ((14, 64), (112, 34), (210, 64)))
    glass = ('<path d="M130 148 H194 L168 186 L194 224 H130 L156 186 Z" fill="#e9f6ff" stroke="#6b3a10" '
             'stroke-width="6" stroke-linejoin="round"/><path d="M142 160 H182 L162 182 Z M140 220 L162 200 L184 220 Z"'
             ' fill="#f6c945"/><rect x="122" y="138" width="80" height="12" rx="5" fill="#8e5526"/>'
             '<rect x="122" y="222" width="80" height="12" rx="5" fill="#8e5526"/>')
    write("ui0/help/help_img3.svg", 324, 244, crowns + glass,
          linear("g", [(0, "#fff3b0"), (0.45, "#f6c945"), (1, "#b8800f")]))
    write("ui0/help/help_pimpa.svg", 44, 44,
          '<path d="M22 2 L42 22 L22 42 L2 22 Z" fill="url(#g)" stroke="#6b3a10" stroke-width="3"/>'
          '<path d="M22 10 L34 22 L22 34" fill="none" stroke="#fff8d0" stroke-width="3"/>',
          linear("g", [(0, "#fff3b0"), (0.5, "#f6c945"), (1, "#b8800f")]))


def shop_tiles():
    s = 250
    for index, colour in enumerate(("#e08a1e", "#cfe9f2", "#8a5bb8")):
        defs = radial("t", [(0, shade(colour, 1.35)), (0.7, colour), (1, shade(colour, 0.7))], cy=0.3, r=0.8)
        write("ui0/shop/shop_tile%d.svg" % index, s, s,
              rounded_rect(8, 16, s - 16, s - 20, 40, 'fill="#000" fill-opacity="0.3"') +
              rounded_rect(8, 8, s - 16, s - 20, 40, 'fill="%s"' % shade(colour, 0.45)) +
              rounded_rect(16, 14, s - 32, s - 34, 32, 'fill="url(#t)"') +
              rounded_rect(28, 22, s - 56, 60, 26, 'fill="#fff" fill-opacity="0.25"'), defs)


def main():
    board()
    tabs()
    table_pieces()
    choosers()
    tutorial()
    help_pictures()
    shop_tiles()


if __name__ == "__main__":
    main()
