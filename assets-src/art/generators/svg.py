"""Small helpers shared by the art generators: they write plain SVG a designer can open and edit.

Every generated file is an ordinary SVG whose width and height are its size in pixels at the
high resolution; the build rasterises the committed SVGs, the generators only save typing.
"""
import os

ART = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))


def write(rel_path, width, height, body, defs="", scale=1.0):
    """Writes ART/rel_path as an SVG drawn on a width x height canvas, shipped at scale times that size."""
    path = os.path.join(ART, rel_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            % (round(width * scale), round(height * scale), width, height))
    if defs:
        text += "<defs>\n%s\n</defs>\n" % defs.strip("\n")
    text += body.strip("\n") + "\n</svg>\n"
    with open(path, "w") as out:
        out.write(text)


def linear(ident, stops, x1=0, y1=0, x2=0, y2=1, units=""):
    """A linear gradient; stops are (offset, colour[, opacity])."""
    attrs = 'id="%s" x1="%s" y1="%s" x2="%s" y2="%s"' % (ident, x1, y1, x2, y2)
    if units:
        attrs += ' gradientUnits="%s"' % units
    return "<linearGradient %s>%s</linearGradient>" % (attrs, _stops(stops))


def radial(ident, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units=""):
    attrs = 'id="%s" cx="%s" cy="%s" r="%s"' % (ident, cx, cy, r)
    if fx is not None:
        attrs += ' fx="%s" fy="%s"' % (fx, fy)
    if units:
        attrs += ' gradientUnits="%s"' % units
    return "<radialGradient %s>%s</radialGradient>" % (attrs, _stops(stops))


def _stops(stops):
    out = []
    for stop in stops:
        opacity = ' stop-opacity="%s"' % stop[2] if len(stop) > 2 else ""
        out.append('<stop offset="%s" stop-color="%s"%s/>' % (stop[0], stop[1], opacity))
    return "".join(out)


def blur(ident, amount):
    return ('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
            '<feGaussianBlur stdDeviation="%s"/></filter>' % (ident, amount))


def shade(colour, factor):
    """The colour (#rrggbb) darkened (factor < 1) or lightened (factor > 1)."""
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    if factor <= 1:
        r, g, b = (int(c * factor) for c in (r, g, b))
    else:
        r, g, b = (int(c + (255 - c) * (factor - 1)) for c in (r, g, b))
    return "#%02x%02x%02x" % (max(0, min(255, r)), max(0, min(255, g)), max(0, min(255, b)))


def rounded_rect(x, y, w, h, r, attrs):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>' % (x, y, w, h, r, attrs)


def text_path(text, size, font="NotoSerifDisplay-Bold.ttf", spacing=0.0):
    """Lettering as an SVG path (so no font is needed at build time) and its advance width.

    The outlines come from the Noto fonts Debian ships (SIL Open Font Licence); the path's
    origin is the baseline's left end, y down.
    """
    from fontTools.pens.svgPathPen import SVGPathPen
    from fontTools.pens.transformPen import TransformPen
    from fontTools.ttLib import TTFont

    face = TTFont("/usr/share/fonts/truetype/noto/" + font)
    glyphs = face.getGlyphSet()
    cmap = face.getBestCmap()
    scale = size / face["head"].unitsPerEm
    pen = SVGPathPen(glyphs)
    x = 0.0
    for char in text:
        name = cmap[ord(char)]
        glyphs[name].draw(TransformPen(pen, (scale, 0, 0, -scale, x, 0)))
        x += glyphs[name].width * scale + spacing * size
    return pen.getCommands(), x - spacing * size
