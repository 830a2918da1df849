"""Buttons in their normal and pressed looks (pressed: darker and 5 px lower, same canvas)."""
from svg import write, linear, shade, rounded_rect

PRESS_SHIFT = 5


def plate(ident, w, h, radius, colour, pressed, rim="#5a3412", inset=10):
    """A glossy rounded plate on a darker rim with a soft drop shadow under it."""
    base = shade(colour, 0.82) if pressed else colour
    dy = PRESS_SHIFT if pressed else 0
    top = shade(base, 1.35)
    bottom = shade(base, 0.72)
    defs = (linear(ident + "_fill", [(0, top), (0.5, base), (1, bottom)]) +
            linear(ident + "_gloss", [(0, "#ffffff", 0.55), (1, "#ffffff", 0.0)]))
    body = []
    if not pressed:
        body.append(rounded_rect(inset, inset + PRESS_SHIFT + 2, w - 2 * inset, h - 2 * inset - PRESS_SHIFT,
                                 radius, 'fill="#000000" fill-opacity="0.28"'))
    y0 = inset + dy
    ph = h - 2 * inset - PRESS_SHIFT
    body.append(rounded_rect(inset, y0, w - 2 * inset, ph, radius, 'fill="%s"' % shade(rim, 0.9 if pressed else 1)))
    body.append(rounded_rect(inset + 6, y0 + 5, w - 2 * inset - 12, ph - 12, radius - 5,
                             'fill="url(#%s_fill)"' % ident))
    body.append(rounded_rect(inset + 14, y0 + 10, w - 2 * inset - 28, (ph - 12) * 0.42, max(radius - 12, 4),
                             'fill="url(#%s_gloss)"' % ident))
    return defs, "\n".join(body)


def button(rel, w, h, radius, colour, extra=lambda pressed, dy: ""):
    for pressed in (False, True):
        ident = "b"
        defs, body = plate(ident, w, h, radius, colour, pressed)
        name = rel + ("_clicked" if pressed else "")
        write(name + ".svg", w, h, body + "\n" + extra(pressed, PRESS_SHIFT if pressed else 0), defs)


def main():
    button("ui0/buttons/box_btn", 176, 176, 34, "#e9a24a")
    button("ui0/buttons/long_btn", 560, 160, 50, "#e9a24a")
    button("ui0/buttons/green_btn", 420, 150, 46, "#7fb04a")


if __name__ == "__main__":
    main()
