"""The dragon of the main menu and the tutorial: its parts (ui2/dragon) and its animation.

The dragon is drawn once in a 600 x 600 design space (y down, feet at FEET). Every part is a
window on that drawing, so the parts meet exactly; the part's pivot becomes its bone's
position and anchor. The animation is written to assets-src/skeleton/dragon.skel, which the
build ships as "Skeleton.csb".
"""
import os

from svg import ART, linear, radial

FEET = (370, 560)
DURATION = 2.4
SKELETON = os.path.normpath(os.path.join(ART, "..", "skeleton", "dragon.skel"))

GREEN = [(0, "#8fe07a"), (0.55, "#3fae5a"), (1, "#1f6e3c")]
GOLD = [(0, "#fff1b0"), (0.5, "#f6c945"), (1, "#c98a12")]
OUT = 'stroke="#173d22" stroke-width="6" stroke-linejoin="round"'

DEFS = (linear("dg", GREEN, x2=0.6, y2=1) + linear("dgold", GOLD) +
        linear("dfire", [(0, "#ffd24a"), (0.5, "#ff8a2a"), (1, "#d8381c")]) +
        radial("dcheek", [(0, "#ff9a9a", 0.8), (1, "#ff9a9a", 0)]) +
        linear("dwing", [(0, "#ffb05a"), (1, "#d8481c")]) +
        '<filter id="dsoft" x="-10%" y="-60%" width="120%" height="220%"><feGaussianBlur stdDeviation="5"/></filter>')


def spikes(points):
    return "".join('<path d="M%d %d L%d %d L%d %d Z" fill="url(#dfire)" %s/>' % (p + ('stroke="#7a1c0c" '
                                                                                   'stroke-width="4" '
                                                                                   'stroke-linejoin="round"',))
                   for p in points)


PARTS = {
    # name: (box x0 y0 w h, pivot, z, svg in design space)
    "dragon_shadow": ((200, 536, 330, 44), (370, 560), -3,
                      '<ellipse cx="360" cy="556" rx="150" ry="14" fill="#000" fill-opacity="0.3" '
                      'filter="url(#dsoft)"/>'),
    "dragon_tail": ((40, 330, 210, 200), (215, 480), -2,
                    '<path d="M215 440 Q140 470 110 430 Q80 390 120 370 Q150 360 150 390 Q150 410 130 405" '
                    'fill="none" stroke="#173d22" stroke-width="52" stroke-linecap="round"/>'
                    '<path d="M215 440 Q140 470 110 430 Q80 390 120 370 Q150 360 150 390 Q150 410 130 405" '
                    'fill="none" stroke="url(#dg)" stroke-width="40" stroke-linecap="round"/>'
                    '<path d="M215 500 Q170 505 150 470" fill="none" stroke="#173d22" stroke-width="60" '
                    'stroke-linecap="round"/><path d="M215 500 Q170 505 150 470" fill="none" stroke="#3fae5a" '
                    'stroke-width="48" stroke-linecap="round"/>'
                    '<path d="M112 352 Q70 330 60 360 Q80 350 84 372 Q60 370 62 398 Q80 384 100 392 Z" '
                    'fill="url(#dfire)" stroke="#7a1c0c" stroke-width="4" stroke-linejoin="round"/>'),
    "dragon_leg_back": ((185, 470, 110, 100), (240, 490), -1,
                        '<path d="M205 480 Q200 540 210 552 H272 Q282 540 270 520 Q262 490 262 480 Z" fill="#2f8a48" '
                        '%s/><path d="M214 552 v-10 M234 553 v-12 M254 553 v-10" stroke="#fff3d0" stroke-width="7" '
                        'stroke-linecap="round"/>' % OUT),
    "dragon_wing": ((150, 220, 150, 150), (262, 345), -1,
                    '<path d="M262 345 Q220 260 168 236 Q182 270 176 292 Q160 286 156 304 Q176 310 184 330 '
                    'Q200 350 262 360 Z" fill="url(#dwing)" stroke="#7a1c0c" stroke-width="5" '
                    'stroke-linejoin="round"/><path d="M258 348 Q214 300 178 250 M250 352 Q200 320 166 304" '
                    'fill="none" stroke="#7a1c0c" stroke-width="4"/>'),
    "dragon_body": ((215, 280, 280, 285), (370, 560), 0,
                    '<path d="M370 300 Q250 300 240 420 Q234 540 300 556 H440 Q480 540 478 460 Q476 360 430 320 '
                    'Q406 300 370 300 Z" fill="url(#dg)" %s/>'
                    '<path d="M400 345 Q455 380 452 460 Q450 530 420 548 H360 Q392 470 400 345 Z" fill="url(#dgold)" '
                    'stroke="#8a5a06" stroke-width="4"/>'
                    '<path d="M392 392 Q420 396 446 404 M386 432 Q420 436 452 444 M378 472 Q416 476 450 484 '
                    'M370 512 Q404 516 440 522" fill="none" stroke="#c98a12" stroke-width="4"/>%s'
                    % (OUT, spikes([(282, 330, 272, 300, 302, 318), (258, 368, 236, 346, 266, 352),
                                    (244, 414, 218, 404, 248, 392)]))),
    "dragon_leg_front": ((320, 480, 120, 90), (380, 490), 1,
                         '<path d="M348 484 Q340 540 352 552 H414 Q424 540 412 520 Q404 496 406 484 Z" fill="#3fae5a" '
                         '%s/><path d="M358 552 v-10 M378 553 v-12 M398 553 v-10" stroke="#fff3d0" stroke-width="7" '
                         'stroke-linecap="round"/>' % OUT),
    "dragon_arm": ((380, 330, 110, 110), (400, 350), 3,
                   '<path d="M398 346 Q430 360 452 392" fill="none" stroke="#173d22" stroke-width="36" '
                   'stroke-linecap="round"/><path d="M398 346 Q430 360 452 392" fill="none" stroke="#3fae5a" '
                   'stroke-width="24" stroke-linecap="round"/><circle cx="458" cy="402" r="20" fill="#3fae5a" %s/>'
                   '<path d="M470 388 l10 -8 M476 402 l12 -2 M470 416 l10 6" stroke="#fff3d0" stroke-width="6" '
                   'stroke-linecap="round"/>' % OUT),
    "dragon_head": ((255, 80, 300, 250), (390, 300), 2,
                    # horns and mane behind the head, then the head, snout, eye, mouth and whiskers
                    '<path d="M330 150 Q300 100 318 86 Q326 120 350 140 Z" fill="url(#dgold)" %s/>'
                    '<path d="M372 138 Q362 90 384 80 Q384 116 398 138 Z" fill="url(#dgold)" %s/>'
                    '<path d="M300 170 Q262 180 270 214 Q250 226 272 250 Q258 272 290 282 L320 200 Z" '
                    'fill="url(#dfire)" stroke="#7a1c0c" stroke-width="4" stroke-linejoin="round"/>'
                    '<path d="M300 230 Q296 150 380 140 Q450 136 470 190 Q520 196 534 232 Q540 272 500 284 '
                    'Q460 300 420 296 Q400 314 360 310 Q304 300 300 230 Z" fill="url(#dg)" %s/>'
                    '<path d="M470 196 Q510 204 522 236" fill="none" stroke="#8fe07a" stroke-width="6" '
                    'stroke-linecap="round"/>'
                    '<ellipse cx="504" cy="226" rx="6" ry="4" fill="#173d22"/>'
                    '<ellipse cx="520" cy="240" rx="5" ry="4" fill="#173d22"/>'
                    '<path d="M440 270 Q476 286 508 268" fill="none" stroke="#173d22" stroke-width="6" '
                    'stroke-linecap="round"/><path d="M470 280 l4 10 l6 -8" fill="#fff" stroke="#173d22" '
                    'stroke-width="2"/>'
                    '<ellipse cx="398" cy="212" rx="30" ry="34" fill="#fff" stroke="#173d22" stroke-width="5"/>'
                    '<ellipse cx="408" cy="216" rx="16" ry="20" fill="#2a1a0c"/>'
                    '<circle cx="414" cy="206" r="7" fill="#fff"/>'
                    '<ellipse cx="420" cy="262" rx="26" ry="14" fill="url(#dcheek)"/>'
                    '<path d="M500 250 Q540 250 548 226 Q552 210 540 206" fill="none" stroke="#f6c945" '
                    'stroke-width="5" stroke-linecap="round"/>'
                    '<path d="M490 262 Q530 280 552 270" fill="none" stroke="#f6c945" stroke-width="5" '
                    'stroke-linecap="round"/>' % (OUT, OUT, OUT)),
    "dragon_blink": ((364, 174, 68, 76), (398, 212), 1,
                     '<ellipse cx="398" cy="212" rx="32" ry="36" fill="#3fae5a" stroke="#173d22" stroke-width="5"/>'
                     '<path d="M370 218 Q398 232 426 218" fill="none" stroke="#173d22" stroke-width="5" '
                     'stroke-linecap="round"/>'),
}

# Bones: the root, then each part on a joint of its own so the animation turns parts about
# their pivots; the eyelid rides on the head's joint.
PARENT = {"dragon_blink": "head_joint", "dragon_shadow": "root"}
JOINT = {"dragon_tail": "tail_joint", "dragon_leg_back": "leg_back_joint", "dragon_wing": "wing_joint",
         "dragon_body": "body_joint", "dragon_leg_front": "leg_front_joint", "dragon_arm": "arm_joint",
         "dragon_head": "head_joint"}

# Keyframes per joint: (time, dx, dy, rotation, sx, sy, opacity, ease); dx, dy are offsets from the rest.
MOTION = {
    "body_joint": [(0, 0, 0, 0, 1, 1, 255, "sine"), (1.2, 0, 0, 0, 0.99, 1.035, 255, "sine"),
                   (2.4, 0, 0, 0, 1, 1, 255, "sine")],
    "head_joint": [(0, 0, 0, 0, 1, 1, 255, "sine"), (0.6, 0, 8, -4, 1, 1, 255, "sine"),
                   (1.2, 0, 2, 0, 1, 1, 255, "sine"), (1.8, 0, 8, 3, 1, 1, 255, "sine"),
                   (2.4, 0, 0, 0, 1, 1, 255, "sine")],
    "tail_joint": [(0, 0, 0, 0, 1, 1, 255, "sine"), (0.8, 0, 0, 9, 1, 1, 255, "sine"),
                   (1.6, 0, 0, -5, 1, 1, 255, "sine"), (2.4, 0, 0, 0, 1, 1, 255, "sine")],
    "wing_joint": [(0, 0, 0, 0, 1, 1, 255, "sine"), (0.3, 0, 0, 14, 1, 1, 255, "sine"),
                   (0.6, 0, 0, 0, 1, 1, 255, "sine"), (1.5, 0, 0, 0, 1, 1, 255, "sine"),
                   (1.8, 0, 0, 14, 1, 1, 255, "sine"), (2.1, 0, 0, 0, 1, 1, 255, "sine"),
                   (2.4, 0, 0, 0, 1, 1, 255, "sine")],
    "arm_joint": [(0, 0, 0, 0, 1, 1, 255, "sine"), (0.35, 0, 0, -40, 1, 1, 255, "sine"),
                  (0.7, 0, 0, -15, 1, 1, 255, "sine"), (1.05, 0, 0, -40, 1, 1, 255, "sine"),
                  (1.5, 0, 0, 0, 1, 1, 255, "sine"), (2.4, 0, 0, 0, 1, 1, 255, "sine")],
    "dragon_blink": [(0, 0, 0, 0, 1, 1, 0, "linear"), (1.95, 0, 0, 0, 1, 1, 0, "linear"),
                     (2.02, 0, 0, 0, 1, 1, 255, "linear"), (2.12, 0, 0, 0, 1, 1, 0, "linear"),
                     (2.4, 0, 0, 0, 1, 1, 0, "linear")],
}


def points(px, py):
    """Design space (y down, pixels) to the node's space (y up, points, origin at the feet)."""
    return px - FEET[0], FEET[1] - py


def write_parts():
    for name, ((x0, y0, w, h), _, _, body) in PARTS.items():
        path = os.path.join(ART, "ui2", "dragon", name + ".svg")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as out:
            out.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%d %d %d %d">\n'
                      '<defs>\n%s\n</defs>\n%s\n</svg>\n' % (w, h, x0, y0, w, h, DEFS, body))


def number(value):
    return ("%.3f" % value).rstrip("0").rstrip(".")


def write_skeleton():
    # No comment lines: the file holds nothing but the grammar's own lines, so any reader of the
    # format loads it. Positions in points, y up, origin at the dragon's feet; ROT in degrees,
    # clockwise as node rotation; OPACITY 0..255.
    lines = ["lumarix-skeleton 1",
             "duration %s" % number(DURATION),
             "bone root - - 0 0 0.5 0.5 0"]
    rest = {"root": (0, 0)}
    for name, ((x0, y0, w, h), (px, py), z, _) in PARTS.items():
        anchor = ((px - x0) / w, 1 - (py - y0) / h)
        if name in JOINT:
            jx, jy = points(px, py)
            rest[JOINT[name]] = (jx, jy)
            lines.append("bone %s root - %s %s 0.5 0.5 %d" % (JOINT[name], number(jx), number(jy), z))
            lines.append("bone %s %s %s.png 0 0 %s %s 0" % (name, JOINT[name], name, number(anchor[0]),
                                                             number(anchor[1])))
        else:
            # A part riding on another joint sits at its pivot relative to that joint's pivot.
            parent = PARENT[name]
            jx, jy = rest[parent]
            bx, by = points(px, py)
            rest[name] = (bx - jx, by - jy)
            lines.append("bone %s %s %s.png %s %s %s %s %d" % (name, parent, name, number(bx - jx), number(by - jy),
                                                               number(anchor[0]), number(anchor[1]), z))
    for bone, keys in MOTION.items():
        x, y = rest[bone]
        for t, dx, dy, rot, sx, sy, opacity, ease in keys:
            lines.append("key %s %s %s %s %s %s %s %d %s" % (bone, number(t), number(x + dx), number(y + dy),
                                                            number(rot), number(sx), number(sy), opacity, ease))
    with open(SKELETON, "w") as out:
        out.write("\n".join(lines) + "\n")


def main():
    write_parts()
    write_skeleton()


if __name__ == "__main__":
    main()
