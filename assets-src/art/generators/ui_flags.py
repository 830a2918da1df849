"""ui0: the fourteen language flags (simplified so they read at 120 px) and their marker."""
import math

from svg import write, linear, radial

W, H = 120, 80
PAD = 6


def star(cx, cy, r, rotation=0.0, fill="#ffde00"):
    points = []
    for k in range(10):
        radius = r if k % 2 == 0 else r * 0.4
        angle = math.radians(rotation - 90 + 36 * k)
        points.append("%.2f %.2f" % (cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return '<path d="M%s Z" fill="%s"/>' % (" L".join(points), fill)


def stripes(colours, vertical=False, weights=None):
    weights = weights or [1] * len(colours)
    total, pos, out = float(sum(weights)), 0.0, []
    for colour, weight in zip(colours, weights):
        size = (W if vertical else H) * weight / total
        if vertical:
            out.append('<rect x="%.2f" y="0" width="%.2f" height="%d" fill="%s"/>' % (pos, size + 0.5, H, colour))
        else:
            out.append('<rect x="0" y="%.2f" width="%d" height="%.2f" fill="%s"/>' % (pos, W, size + 0.5, colour))
        pos += size
    return "".join(out)


def union_jack():
    return ('<rect width="120" height="80" fill="#012169"/>'
            '<path d="M0 0 L120 80 M120 0 L0 80" stroke="#fff" stroke-width="16"/>'
            '<path d="M0 0 L120 80 M120 0 L0 80" stroke="#c8102e" stroke-width="6"/>'
            '<path d="M60 0 V80 M0 40 H120" stroke="#fff" stroke-width="26"/>'
            '<path d="M60 0 V80 M0 40 H120" stroke="#c8102e" stroke-width="15"/>')


def korea():
    trigram = '<g transform="translate({x} {y}) rotate({r})">' \
              '<rect x="-9" y="-9" width="18" height="4" fill="#000"/><rect x="-9" y="-2" width="18" height="4" ' \
              'fill="#000"/><rect x="-9" y="5" width="18" height="4" fill="#000"/></g>'
    bars = "".join(trigram.format(x=x, y=y, r=r) for x, y, r in ((22, 16, -56), (98, 16, 56), (22, 64, 56),
                                                                 (98, 64, -56)))
    return ('<rect width="120" height="80" fill="#fff"/>' + bars +
            '<g transform="rotate(33.7 60 40)"><path d="M40 40 A20 20 0 0 1 80 40 Z" fill="#cd2e3a"/>'
            '<path d="M40 40 A20 20 0 0 0 80 40 Z" fill="#0047a0"/>'
            '<circle cx="50" cy="40" r="10" fill="#cd2e3a"/><circle cx="70" cy="40" r="10" fill="#0047a0"/></g>')


def brazil():
    return ('<rect width="120" height="80" fill="#009b3a"/><path d="M60 8 L110 40 L60 72 L10 40 Z" fill="#fedf00"/>'
            '<circle cx="60" cy="40" r="18" fill="#002776"/>'
            '<path d="M43 36 Q60 30 77 44" fill="none" stroke="#fff" stroke-width="4"/>')


def portugal():
    return (stripes(["#046a38", "#da291c"], True, [2, 3]) +
            '<circle cx="48" cy="40" r="15" fill="none" stroke="#ffe900" stroke-width="5"/>'
            '<path d="M40 32 H56 V44 Q48 52 40 44 Z" fill="#fff" stroke="#da291c" stroke-width="3"/>')


def china():
    small = "".join(star(x, y, 5, r) for x, y, r in ((40, 8, 23), (48, 16, 45), (48, 27, 0), (40, 35, 20)))
    return '<rect width="120" height="80" fill="#ee1c25"/>' + star(20, 20, 13) + small


def taiwan():
    rays = "".join('<path d="M30 20 L%.2f %.2f" stroke="#fff" stroke-width="5"/>' %
                   (30 + 14 * math.cos(math.radians(a)), 20 + 14 * math.sin(math.radians(a))) for a in range(0, 360, 30))
    return ('<rect width="120" height="80" fill="#fe0000"/><rect width="60" height="40" fill="#000095"/>' + rays +
            '<circle cx="30" cy="20" r="8" fill="#000095"/><circle cx="30" cy="20" r="6.5" fill="#fff"/>')


def arabic():
    # A green field with a white calligraphic sweep and a blade under it.
    return ('<rect width="120" height="80" fill="#006c35"/>'
            '<path d="M26 34 Q34 22 40 32 T54 30 Q60 20 66 30 T82 28 Q88 22 94 30" fill="none" stroke="#fff" '
            'stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>'
            '<path d="M30 52 H90 L96 49" fill="none" stroke="#fff" stroke-width="4" stroke-linecap="round"/>'
            '<path d="M30 48 V56" stroke="#fff" stroke-width="4" stroke-linecap="round"/>')


FLAGS = {
    "ar": arabic,
    "br": brazil,
    "de": lambda: stripes(["#000", "#dd0000", "#ffce00"]),
    "en": union_jack,
    "es": lambda: stripes(["#aa151b", "#f1bf00", "#aa151b"], weights=[1, 2, 1]),
    "fr": lambda: stripes(["#0055a4", "#fff", "#ef4135"], True),
    "ja": lambda: '<rect width="120" height="80" fill="#fff"/><circle cx="60" cy="40" r="22" fill="#bc002d"/>',
    "ko": korea,
    "pl": lambda: stripes(["#fff", "#dc143c"]),
    "pt": portugal,
    "ru": lambda: stripes(["#fff", "#0039a6", "#d52b1e"]),
    "uk": lambda: stripes(["#0057b7", "#ffd700"]),
    "zh": china,
    "zh_TW": taiwan,
}


def main():
    for code, draw in FLAGS.items():
        defs = ('<clipPath id="c"><rect width="%d" height="%d" rx="10"/></clipPath>' % (W, H) +
                linear("sh", [(0, "#fff", 0.35), (0.45, "#fff", 0), (1, "#000", 0.25)]))
        body = ('<rect x="%d" y="%d" width="%d" height="%d" rx="12" fill="#000" fill-opacity="0.35"/>'
                '<g transform="translate(%d %d)"><g clip-path="url(#c)">%s'
                '<rect width="%d" height="%d" fill="url(#sh)"/></g>'
                '<rect x="1" y="1" width="%d" height="%d" rx="9.5" fill="none" stroke="#3a2410" stroke-opacity="0.6" '
                'stroke-width="2"/></g>' % (PAD, PAD + 4, W, H, PAD, PAD, draw(), W, H, W - 2, H - 2))
        write("ui0/flags/%s.svg" % code, W + 2 * PAD, H + 2 * PAD + 4, body, defs)
    write("ui0/flags/lng_bg_active.svg", 170, 130,
          '<rect x="8" y="8" width="154" height="114" rx="24" fill="url(#la)"/>'
          '<rect x="14" y="14" width="142" height="102" rx="20" fill="none" stroke="#fff3b0" stroke-width="5"/>',
          radial("la", [(0, "#fff7c0", 0.95), (0.7, "#f6c945", 0.8), (1, "#f6a020", 0.2)]))


if __name__ == "__main__":
    main()
