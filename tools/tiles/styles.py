"""The five tile sets: geometry (written into tile_conf<N>.xml) and palette of each.

All sizes are points of the 2048-point design screen, which are pixels at HDR. Every set uses
the same grid step so boards keep their size when the player switches sets; the depth of the
block (layer shift) and the number of body pictures are each set's own.
"""

TILE_W = 132  # top surface width = horizontal grid step of a whole tile, in points
TILE_H = 176  # top surface height = vertical grid step of a whole tile, in points
# Faces and bodies are drawn on a grid of DRAW_W x DRAW_H units, UNIT points each, so the
# pictures can grow or shrink without touching a single coordinate of the drawings.
DRAW_W, DRAW_H = 108, 144
UNIT = TILE_W / DRAW_W
# Soft shadow a body casts to the lower right, in points beyond its base. It only widens the
# picture at the right and bottom: the face still sits at the top-left grid cell of the body.
SHADOW = 6

# Ink roles used by the faces:
#   ink    characters, winds, index     red    myriad sign, red dragon, accents
#   green  bamboo, green dragon         blue   circles, white dragon frame
#   gold   centres, highlights          light  highlight on sticks and coins
#   brown/pink/purple/yellow/leaf       flower and season pictures
SETS = [
    {
        "name": "ivory",
        "shift": (12, 12),
        "variants": 2,
        "select": (209, 255, 94),
        "hint": (146, 253, 255),
        "ink": {
            "ink": "#1b1d2b", "red": "#c3242c", "green": "#1c7a3c", "blue": "#1d4d9f",
            "gold": "#d9a21b", "light": "#fffaf0", "brown": "#6b4326", "pink": "#e0607a",
            "purple": "#7a4aa8", "yellow": "#e8a419", "leaf": "#2f8a45", "index": "#3b3d4d",
        },
        "body": {
            "top": ("#fffaf0", "#efe3c6"), "rim": "#d8c9a4", "edge": "#5d4c33",
            "bands": [(0.0, "#efe2c2"), (0.45, "#e2d2ac"), (0.5, "#2f7d57"), (1.0, "#1f5b3e")],
            "texture": "grain",
        },
        "glow": False,
    },
    {
        "name": "jade",
        "shift": (14, 14),
        "variants": 4,
        "select": (255, 226, 120),
        "hint": (150, 230, 255),
        "ink": {
            "ink": "#0d3b2c", "red": "#8f1d2e", "green": "#0f5c3a", "blue": "#183f73",
            "gold": "#9c6f12", "light": "#e8fff2", "brown": "#5a3b20", "pink": "#b8405c",
            "purple": "#5e3a8c", "yellow": "#b57a0c", "leaf": "#1d6b41", "index": "#0d3b2c",
        },
        "body": {
            "top": ("#d4efdf", "#9fd2b6"), "rim": "#7fbb9c", "edge": "#0b3324",
            "bands": [(0.0, "#6fae8e"), (0.5, "#3b8462"), (1.0, "#1c5a40")],
            "texture": "veins",
        },
        "glow": False,
    },
    {
        "name": "night",
        "shift": (12, 12),
        "variants": 1,
        "select": (255, 205, 110),
        "hint": (120, 255, 200),
        "ink": {
            "ink": "#fff3c4", "red": "#ff6f96", "green": "#8dff86", "blue": "#66e4ff",
            "gold": "#ffd766", "light": "#ffffff", "brown": "#ffb877", "pink": "#ff8fc0",
            "purple": "#c79bff", "yellow": "#ffe070", "leaf": "#7dffa8", "index": "#d8dcff",
        },
        "body": {
            "top": ("#3d4878", "#262d52"), "rim": "#7f8fd6", "edge": "#05060f",
            "bands": [(0.0, "#2f375f"), (0.28, "#2f375f"), (0.32, "#59e0ff"), (0.4, "#59e0ff"), (0.44, "#1b2040"), (1.0, "#0c0f22")],
            "texture": "stars",
        },
        "glow": True,
    },
    {
        "name": "paper",
        "shift": (10, 10),
        "variants": 3,
        "select": (255, 214, 150),
        "hint": (160, 225, 255),
        "ink": {
            "ink": "#26211e", "red": "#cf3f24", "green": "#4b7a32", "blue": "#2d4c7e",
            "gold": "#b9862a", "light": "#fbf6ea", "brown": "#4a3424", "pink": "#d9707e",
            "purple": "#6c4f8c", "yellow": "#d2962a", "leaf": "#5a8a3a", "index": "#4a403a",
            "brush": True, "seal": True,
        },
        "body": {
            "top": ("#f4e6c8", "#e3cfa5"), "rim": "#cdb68a", "edge": "#6b5637", "radius": 6.0,
            "bands": [(0.0, "#ebe0c6"), (0.55, "#d9c8a2"), (0.6, "#a8865a"), (1.0, "#7d6040")],
            "texture": "fibres",
        },
        "glow": False,
    },
    {
        "name": "porcelain",
        "shift": (14, 14),
        "variants": 2,
        "select": (255, 236, 140),
        "hint": (170, 255, 210),
        "ink": {
            "ink": "#14307a", "red": "#a42b2b", "green": "#1f4f9e", "blue": "#2f63c4",
            "gold": "#5b86d6", "light": "#ffffff", "brown": "#1a3a86", "pink": "#5f86d8",
            "purple": "#2a4aa8", "yellow": "#7fa3e6", "leaf": "#244c9a", "index": "#1c3a86",
        },
        "body": {
            "top": ("#ffffff", "#e3ecf8"), "rim": "#b9cbe8", "edge": "#13285e", "radius": 13.0,
            "bands": [(0.0, "#e6edf8"), (0.5, "#c9d7ef"), (0.55, "#2b55a8"), (1.0, "#1b3a80")],
            "texture": "border",
        },
        "glow": False,
    },
]

# Sets 0, 1 and 3 share the interface sheet ui4; 2 and 4 have sheets of their own.
SHEET_DIRS = {0: "ui4/tiles0", 1: "ui4/tiles1", 2: "tile2", 3: "ui4/tiles3", 4: "tile4"}


def body_size(style):
    """Pixel size of a body picture at HDR: the top surface, one layer shift of depth, the shadow."""
    sx, sy = style["shift"]
    return TILE_W + sx + SHADOW, TILE_H + sy + SHADOW


def draw_shift(style):
    """The layer shift in drawing units."""
    return tuple(v / UNIT for v in style["shift"])
