"""Stroke glyphs for the tile faces, drawn by hand on a 100 x 100 grid (x right, y down).

Every glyph is a list of open or closed strokes in absolute M/L/Q/C/Z path syntax. The faces
render them as round-capped strokes, so no font is needed at build or run time and the
characters stay crisp at any scale.
"""

import re

# Chinese numerals one to nine, the myriad sign, the four winds and the two written dragons.
HAN = {
    "1": ["M10 52 Q50 44 90 50"],
    "2": ["M24 30 Q50 26 76 29", "M10 74 Q50 68 90 72"],
    "3": ["M22 20 Q50 16 78 19", "M28 50 Q50 47 72 49", "M10 82 Q50 76 90 80"],
    "4": [
        "M16 20 L16 86",
        "M16 20 L84 20 L84 86",
        "M16 84 L84 84",
        "M40 22 Q40 50 28 64",
        "M60 22 L60 56 Q60 64 70 64 L84 64",
    ],
    "5": ["M18 16 L82 16", "M46 16 L38 84", "M26 48 L72 48 L68 84", "M8 86 L92 86"],
    "6": ["M48 6 L56 20", "M10 36 L90 36", "M40 52 Q34 72 16 88", "M60 52 Q70 70 86 86"],
    "7": ["M8 52 L92 40", "M40 10 L40 74 Q40 90 58 90 L84 90 Q92 90 92 76"],
    "8": ["M42 20 Q40 62 10 88", "M58 18 Q64 62 92 88"],
    "9": ["M46 8 Q44 60 10 90", "M14 36 L66 36 Q62 72 68 82 Q74 90 88 88 L92 72"],
    "wan": [
        "M10 16 L90 16",
        "M32 6 L32 28",
        "M68 6 L68 28",
        "M24 34 L24 56",
        "M24 34 L76 34 L76 56",
        "M24 45 L76 45",
        "M24 56 L76 56",
        "M50 34 L50 94",
        "M14 64 L14 94",
        "M14 64 L86 64 L86 88 Q86 96 76 94",
        "M32 88 L46 74",
        "M56 74 L70 88",
    ],
    "east": [
        "M12 26 L88 26",
        "M26 36 L26 64",
        "M26 36 L74 36 L74 64",
        "M26 50 L74 50",
        "M26 64 L74 64",
        "M50 6 L50 96",
        "M46 66 Q34 82 12 92",
        "M54 66 Q68 82 90 92",
    ],
    "south": [
        "M12 18 L88 18",
        "M50 4 L50 30",
        "M18 34 L18 96",
        "M18 34 L82 34 L82 88 Q82 96 72 94",
        "M36 42 L42 52",
        "M64 42 L58 52",
        "M32 58 L68 58",
        "M30 74 L70 74",
        "M50 58 L50 94",
    ],
    "west": [
        "M10 14 L90 14",
        "M38 14 Q38 44 28 56",
        "M62 14 L62 48 Q62 56 72 56 L82 56",
        "M16 34 L16 92",
        "M16 34 L84 34 L84 92",
        "M16 90 L84 90",
    ],
    "north": [
        "M36 8 L36 90",
        "M12 34 L36 34",
        "M10 72 L36 60",
        "M64 8 L64 80 Q64 92 76 92 L90 92 L92 78",
        "M64 46 L88 32",
    ],
    "red": ["M20 30 L20 68", "M20 30 L80 30 L80 68", "M20 68 L80 68", "M50 4 L50 98"],
    "green": [
        "M14 10 L36 10 Q32 20 14 32",
        "M22 18 L30 26",
        "M60 6 L64 12",
        "M56 16 L80 13 Q74 21 66 25",
        "M58 27 Q74 33 92 40",
        "M14 44 L38 44 L36 56 L16 56 L14 70 L38 70 Q40 86 30 94 L24 90",
        "M58 42 L58 52 Q56 58 50 61",
        "M64 42 L76 42 L76 53 Q76 58 82 58 L90 58 L90 52",
        "M54 67 L84 67 Q76 84 54 94",
        "M60 73 Q72 88 92 94",
    ],
}

# Arabic digits and the wind letters for the small corner index, on a 60 x 100 grid.
LATIN = {
    "1": ["M16 24 L36 10 L36 90", "M18 90 L54 90"],
    "2": ["M8 28 Q10 6 32 6 Q54 6 52 30 Q50 48 8 90 L54 90"],
    "3": ["M10 16 Q28 2 44 10 Q58 22 46 38 Q40 46 26 46 Q54 46 54 68 Q54 92 30 92 Q14 92 6 82"],
    "4": ["M40 92 L40 8 L4 66 L56 66"],
    "5": ["M50 8 L16 8 L12 46 Q24 38 36 40 Q56 44 54 68 Q52 92 30 92 Q14 92 6 82"],
    "6": ["M48 12 Q38 4 28 8 Q6 18 6 56 Q6 92 32 92 Q54 92 54 68 Q54 46 32 46 Q12 46 6 62"],
    "7": ["M6 8 L54 8 Q34 44 24 92"],
    "8": ["M30 48 Q8 44 8 27 Q8 6 30 6 Q52 6 52 27 Q52 44 30 48 Q56 52 56 71 Q56 94 30 94 Q4 94 4 71 Q4 52 30 48 Z"],
    "9": ["M52 40 Q46 56 28 56 Q8 56 8 32 Q8 6 30 6 Q52 6 52 36 Q52 80 40 88 Q28 96 10 86"],
    "E": ["M50 8 L10 8 L10 92 L50 92", "M10 50 L44 50"],
    "S": ["M50 18 Q40 6 28 6 Q6 6 6 28 Q6 44 30 50 Q54 56 54 74 Q52 94 28 94 Q12 94 4 80"],
    "W": ["M2 8 L16 92 L30 34 L44 92 L58 8"],
    "N": ["M8 92 L8 8 L52 92 L52 8"],
}

_TOKEN = re.compile(r"[MLQCZ]|-?\d+(?:\.\d+)?")


def map_path(d, box, grid=(100.0, 100.0)):
    """Maps a path on the glyph grid into box = (x, y, w, h) of the face, point by point, so the
    stroke width stays the same in both directions."""
    x0, y0, w, h = box
    out, numbers = [], []
    for tok in _TOKEN.findall(d):
        if tok.isalpha():
            out.append(tok)
            continue
        numbers.append(float(tok))
        if len(numbers) == 2:
            gx, gy = numbers
            out.append(f"{x0 + gx * w / grid[0]:.2f} {y0 + gy * h / grid[1]:.2f}")
            numbers = []
    return " ".join(out)


def glyph_paths(strokes, box, grid=(100.0, 100.0)):
    return [map_path(d, box, grid) for d in strokes]
