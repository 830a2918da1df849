"""Turns a design (a height map of tiles plus options) into the readable layout text that
`lumarix-level build` compiles, and reads that text back into tile positions."""


def design_tiles(rows, crown=0, cap=False, extra=()):
    """rows: strings; each character is one tile footprint. '.'/' ' empty, '1'-'9' the number
    of tiles stacked there. A row starting with '>' is shifted half a tile to the right.
    crown: layers of tiles straddling four tiles each, added above the highest plateau.
    extra: further tiles as (x, y, z) in half-tile units, for what a height map cannot say."""
    layers = {}
    for j, row in enumerate(rows):
        shift = 1 if row.startswith('>') else 0
        body = row[1:] if shift else row
        for i, ch in enumerate(body):
            if ch.isdigit() and ch != '0':
                for z in range(int(ch)):
                    layers.setdefault(z, set()).add((2 * i + shift, 2 * j))
    for (x, y, z) in extra:
        layers.setdefault(z, set()).add((x, y))
    top = max(layers) if layers else -1
    for _ in range(crown):
        below = layers[top]
        above = set()
        for (x, y) in below:
            if {(x + 2, y), (x, y + 2), (x + 2, y + 2)} <= below:
                above.add((x + 1, y + 1))
        if not above:
            break
        top += 1
        layers[top] = above
    if cap and layers:
        plateau = sorted(layers[top], key=lambda p: (p[1], p[0]))
        xs = [p[0] for p in plateau]
        ys = [p[1] for p in plateau]
        cx = round((min(xs) + max(xs)) / 2)
        cy = round((min(ys) + max(ys)) / 2)
        supported = min(plateau, key=lambda p: abs(p[0] - cx) + abs(p[1] - cy))
        layers[top + 1] = {supported}
    tiles = []
    for z in sorted(layers):
        for (x, y) in sorted(layers[z], key=lambda p: (p[1], p[0])):
            tiles.append((x, y, z))
    return tiles


def overlaps(tiles):
    """Pairs of tiles of one layer that share a cell (the tool refuses such layouts)."""
    by_layer = {}
    for t in tiles:
        by_layer.setdefault(t[2], []).append(t)
    found = []
    for layer in by_layer.values():
        for i, a in enumerate(layer):
            for b in layer[i + 1:]:
                if abs(a[0] - b[0]) < 2 and abs(a[1] - b[1]) < 2:
                    found.append((a, b))
    return found


def drop_to_even(tiles):
    """An odd count loses the last tile of the highest layer (the text lists layers bottom up)."""
    if len(tiles) % 2:
        return tiles[:-1]
    return tiles


def to_text(tiles, target, title):
    out = [f"# {title}", f"target {target}"]
    zmax = max(t[2] for t in tiles)
    xmax = max(t[0] for t in tiles) + 2
    ymax = max(t[1] for t in tiles) + 2
    for z in range(zmax + 1):
        grid = [['.'] * xmax for _ in range(ymax)]
        for (x, y, zz) in tiles:
            if zz == z:
                for dx in (0, 1):
                    for dy in (0, 1):
                        grid[y + dy][x + dx] = 'X'
        rows = [''.join(r).rstrip('.') for r in grid]
        while rows and not rows[-1]:
            rows.pop()
        out.append("layer")
        out.extend(r if r else '.' for r in rows)
    return '\n'.join(out) + '\n'


def from_text(text):
    """Parses the layout text (same rules as the tool) into (tiles, target)."""
    tiles, target, z, y = [], None, -1, 0
    claimed = set()
    grid_rows = []

    def flush():
        nonlocal grid_rows
        cells = {(x, yy) for yy, r in enumerate(grid_rows) for x, ch in enumerate(r) if ch not in '. '}
        done = set()
        for yy in range(len(grid_rows)):
            for x in range(len(grid_rows[yy])):
                if (x, yy) in cells and (x, yy) not in done:
                    block = {(x, yy), (x + 1, yy), (x, yy + 1), (x + 1, yy + 1)}
                    if not block <= cells or block & done:
                        raise ValueError(f"layer {z}: stray cell at {x},{yy}")
                    done |= block
                    tiles.append((x, yy, z))
        grid_rows = []

    for line in text.splitlines():
        s = '' if line.lstrip().startswith('#') else line
        if not s.strip():
            continue
        if s.startswith('target'):
            target = int(s.split()[1])
        elif s.strip() == 'layer':
            if z >= 0:
                flush()
            z += 1
        else:
            grid_rows.append(s.rstrip())
    if z >= 0:
        flush()
    return tiles, target
