"""ui0: the play screen's header, hint panel and thermometer, the dialog ropes and the pause
dialog's posts, the end-of-level crowns and time markers."""
from menu import crown_path
from svg import write, linear, radial, shade, rounded_rect, text_path

WOOD = [(0, "#d9a066"), (0.5, "#b9773c"), (1, "#8e5526")]


def grain(x0, x1, ys, colour="#6e3f18", opacity=0.3):
    return "".join('<path d="M%d %d C%d %d %d %d %d %d" fill="none" stroke="%s" stroke-width="2.5" opacity="%s"/>' %
                   (x0, y, x0 + (x1 - x0) * 0.3, y - 7, x0 + (x1 - x0) * 0.6, y + 7, x1, y, colour, opacity)
                   for y in ys)


def rope():
    # Twisted hemp: diagonal strands over a round shade; anchored near its lower end by the game.
    w, h = 44, 720
    strands = "".join('<path d="M10 %d L34 %d" stroke="#f0d3a0" stroke-width="5" stroke-linecap="round" opacity="0.8"/>'
                      '<path d="M10 %d L34 %d" stroke="#7a5428" stroke-width="2"/>' % (y, y - 16, y + 5, y - 11)
                      for y in range(16, h, 18))
    defs = linear("rs", [(0, "#6e4a22"), (0.35, "#c9a064"), (0.65, "#b88c52"), (1, "#5a3a18")], x2=1, y2=0)
    write("ui0/dialog/tros.svg", w, h, '<rect x="10" y="0" width="24" height="%d" rx="11" fill="url(#rs)"/>%s' %
          (h, strands), defs)


def pause_posts():
    # The pause dialog's two lacquered posts; the buttons hang between them.
    w, h = 96, 760
    for index in (0, 1):
        defs = (linear("pp", [(0, "#5a1a0c"), (0.3, "#b8432f"), (0.55, "#d9634a"), (1, "#5a1a0c")], x2=1, y2=0) +
                linear("pc", [(0, "#8a5a06"), (0.4, "#f6d36a"), (1, "#8a5a06")], x2=1, y2=0))
        body = ['<rect x="22" y="40" width="52" height="%d" rx="10" fill="url(#pp)"/>' % (h - 80)]
        for y in (10, h - 60):
            body.append('<rect x="8" y="%d" width="80" height="50" rx="12" fill="url(#pc)" stroke="#5a3a06" '
                        'stroke-width="4"/>' % y)
            body.append('<path d="M16 %d H80" stroke="#fff3b0" stroke-width="3" opacity="0.7"/>' % (y + 14))
        for y in range(140, h - 120, 160):
            body.append('<rect x="20" y="%d" width="56" height="18" rx="5" fill="url(#pc)" stroke="#5a3a06" '
                        'stroke-width="3"/>' % y)
        write("ui0/dialog/pause_bg%d.svg" % index, w, h, "\n".join(body), defs)


def header():
    # A carved wooden beam across the top of the play screen, with a rounded drop in the middle.
    w, h = 1880, 220
    # Deep enough at the sides for the clock plate and the pause button to sit inside it.
    outline = "M40 0 H%d V150 Q%d 186 %d 186 H1190 Q1130 186 1110 200 Q1080 216 940 216 Q800 216 770 200 " \
              "Q750 186 690 186 H80 Q40 186 40 150 Z" % (w - 40, w - 40, w - 80)
    defs = linear("hw", WOOD) + linear("hg", [(0, "#fff", 0.35), (1, "#fff", 0)])
    body = ['<path d="%s" transform="translate(0 8)" fill="#000" fill-opacity="0.35"/>' % outline,
            '<path d="%s" fill="#4e2a0e"/>' % outline,
            '<path d="%s" transform="translate(940 0) scale(0.985 0.95) translate(-940 0)" fill="url(#hw)"/>' % outline,
            grain(70, w - 70, (30, 62, 100, 138, 166)),
            '<path d="M60 14 H%d" stroke="url(#hg)" stroke-width="14" stroke-linecap="round"/>' % (w - 60),
            '<path d="M60 176 H680 M1200 176 H%d" stroke="#e9b878" stroke-width="3" opacity="0.6"/>' % (w - 60)]
    for x in (70, w - 70):
        body.append('<circle cx="%d" cy="92" r="14" fill="#e8c170" stroke="#5a3412" stroke-width="4"/>' % x)
    write("ui0/game/game_menu.svg", w, h, "\n".join(body), defs)


def small_logo():
    path, width = text_path("LUMARIX", 92, spacing=0.04)
    w, h = 460, 170
    x = (w - width) / 2
    defs = linear("lg", [(0, "#fff3b8"), (0.5, "#f6c945"), (1, "#b8800f")])
    crown = crown_path(180, 4, 100, 62)
    body = ('<g transform="translate(%.1f 128)"><path d="%s" fill="#4e2a0e" stroke="#4e2a0e" stroke-width="16" '
            'stroke-linejoin="round"/><path d="%s" fill="url(#lg)" stroke="#7a4a10" stroke-width="3"/></g>'
            '<path d="%s" fill="url(#lg)" stroke="#6b4205" stroke-width="5" stroke-linejoin="round"/>'
            '<circle cx="230" cy="50" r="6" fill="#e0513a" stroke="#6b4205" stroke-width="2"/>' % (x, path, path, crown))
    write("ui0/game/gamescene_logo.svg", w, h, body, defs)


def hint_panel():
    w, h = 560, 440
    defs = linear("hp", [(0, "#fbeccb"), (1, "#e8cf9c")])
    body = [rounded_rect(10, 16, w - 20, h - 26, 40, 'fill="#000" fill-opacity="0.3"'),
            rounded_rect(10, 8, w - 20, h - 26, 40, 'fill="#6b3a10"'),
            rounded_rect(22, 20, w - 44, h - 50, 30, 'fill="url(#hp)"'),
            rounded_rect(36, 34, w - 72, h - 78, 22, 'fill="none" stroke="#c9a467" stroke-width="3" '
                                                     'stroke-dasharray="14 8"')]
    write("ui0/game/hint_bg.svg", w, h, "\n".join(body), defs)


def thermometer():
    # Backing plate, the tube (also the clip's stencil), the glass shine and the front frame.
    # The end-of-level dialog hangs its time tags beside the bar at 1.3 times this size, between
    # the board's left edge and the crowns, which fixes how wide the bar and the tags may be.
    W, H = 110, 560
    tube_w, tube_h = 44, 470
    defs = linear("tb", WOOD, x2=1, y2=0) + linear("tbm", [(0, "#8a5a06"), (0.5, "#f6d36a"), (1, "#8a5a06")], x2=1, y2=0)
    write("ui0/game/temp_bg.svg", W, H,
          rounded_rect(6, 6, W - 12, H - 12, 40, 'fill="#4e2a0e"') +
          rounded_rect(13, 13, W - 26, H - 26, 33, 'fill="url(#tb)"') + grain(18, W - 18, range(70, H - 50, 80)), defs)
    capsule = rounded_rect(0, 0, tube_w, tube_h, tube_w / 2, 'fill="#1d2b3a"')
    write("ui0/game/temp_mg0.svg", tube_w, tube_h, capsule +
          rounded_rect(6, 6, tube_w - 12, tube_h - 12, tube_w / 2 - 6, 'fill="#2c4156"'))
    write("ui0/game/temp_mg1.svg", tube_w, tube_h,
          rounded_rect(7, 16, 8, tube_h - 50, 4, 'fill="#ffffff" fill-opacity="0.55"') +
          rounded_rect(26, 36, 4, tube_h - 100, 2, 'fill="#ffffff" fill-opacity="0.25"') +
          rounded_rect(1, 1, tube_w - 2, tube_h - 2, tube_w / 2 - 1,
                       'fill="none" stroke="#ffffff" stroke-opacity="0.5" stroke-width="2"'))
    top, bottom = (H - tube_h) / 2, (H + tube_h) / 2
    ticks = "".join('<path d="M%d %.1f H%d" stroke="#4e2a0e" stroke-width="%d" stroke-linecap="round"/>' %
                    (W - 22 if k % 2 else W - 25, y, W - 12, 3.5 if k % 2 == 0 else 2.5, )
                    for k, y in enumerate([top + 30 + i * (tube_h - 60) / 10 for i in range(11)]))
    r = tube_w / 2 + 6
    ring = ('<path d="M%.1f %.1f A%.1f %.1f 0 0 1 %.1f %.1f V%.1f A%.1f %.1f 0 0 1 %.1f %.1f Z" fill="none" '
            'stroke="url(#tbm)" stroke-width="8"/>' %
            (W / 2 - r, top + r - 4, r, r, W / 2 + r, top + r - 4, bottom - r + 4, r, r, W / 2 - r, bottom - r + 4))
    write("ui0/game/temp_fg.svg", W, H, ring + ticks +
          '<circle cx="%d" cy="%d" r="12" fill="url(#tbm)" stroke="#5a3a06" stroke-width="3"/>' % (W / 2, top - 18) +
          '<circle cx="%d" cy="%d" r="12" fill="url(#tbm)" stroke="#5a3a06" stroke-width="3"/>' % (W / 2, bottom + 18),
          defs)


def crown(w, h, ident):
    # A golden crown with three points and gems; its alpha also clips the passing spark.
    s = w / 260.0
    path = ("M{a} {b} L{c} {d} L{e} {f} L{g} {h2} L{i} {f} L{j} {d} L{k} {b} Q{g} {l} {a} {b} Z").format(
        a=30 * s, b=190 * s, c=14 * s, d=56 * s, e=80 * s, f=112 * s, g=130 * s, h2=20 * s, i=180 * s, j=246 * s,
        k=230 * s, l=214 * s)
    defs = (linear(ident, [(0, "#fff3b0"), (0.4, "#f6c945"), (1, "#b8800f")]) +
            radial(ident + "r", [(0, "#ff9a8a"), (1, "#b3180a")], cx=0.35, cy=0.35))
    body = ['<path d="%s" fill="#6b4205" stroke="#6b4205" stroke-width="%.1f" stroke-linejoin="round"/>' % (path, 12 * s),
            '<path d="%s" fill="url(#%s)"/>' % (path, ident),
            '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f" fill="none" stroke="#b8800f" stroke-width="%.1f"/>' %
            (36 * s, 160 * s, 130 * s, 185 * s, 224 * s, 160 * s, 8 * s)]
    for x, y, r in ((14, 50, 14), (130, 16, 16), (246, 50, 14)):
        body.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#f6c945" stroke="#6b4205" stroke-width="%.1f"/>' %
                    (x * s, y * s + 8 * s, r * s, 4 * s))
    for x, r in ((80, 13), (130, 17), (180, 13)):
        body.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#%sr)" stroke="#6b4205" stroke-width="%.1f"/>' %
                    (x * s, 150 * s, r * s, ident, 3 * s))
    return defs, "\n".join(body)


def end_level():
    defs, body = crown(260, 210, "ck")
    write("ui0/endlevel/endlevel_korona.svg", 260, 230, '<g transform="translate(0 4)">%s</g>' % body, defs)
    defs, body = crown(34, 29, "cs")
    write("ui0/endlevel/endlevel_small_korona.svg", 36, 32, body, defs)
    # The spark: a slanted streak of light that sweeps over the crown.
    write("ui0/endlevel/spark.svg", 160, 260,
          '<path d="M70 0 H130 L90 260 H30 Z" fill="url(#sp)"/><path d="M28 0 H44 L4 260 H-12 Z" fill="url(#sp)"/>',
          linear("sp", [(0, "#fff", 0), (0.5, "#fffbe0", 0.85), (1, "#fff", 0)], x2=1, y2=0))
    # Time tags: the plain one points right (it hangs left of the bar), the best one points left.
    w, h = 160, 90
    tag = ("M8 5 H{a} L{b} {m} L{a} {c} H8 Q3 {c} 3 {d} V10 Q3 5 8 5 Z"
           .format(a=w - 28, b=w - 4, m=h / 2, c=h - 5, d=h - 10))
    for name, fill, rim in (("endlevel_bg", "#fbf3e2", "#8aa6b3"), ("endlevel_bg_best", "#fff1c4", "#c98a12")):
        transform = "" if name == "endlevel_bg" else ' transform="translate(%d 0) scale(-1 1)"' % w
        write("ui0/endlevel/%s.svg" % name, w, h,
              '<g%s><path d="%s" transform="translate(0 4)" fill="#000" fill-opacity="0.25"/>'
              '<path d="%s" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>'
              '<circle cx="%d" cy="%d" r="6" fill="#fff" stroke="%s" stroke-width="3"/></g>' %
              (transform, tag, tag, fill, rim, w - 22, h / 2, rim))


def main():
    rope()
    pause_posts()
    header()
    small_logo()
    hint_panel()
    thermometer()
    end_level()


if __name__ == "__main__":
    main()
