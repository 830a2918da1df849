"""Grows or shrinks a height map until its tile count lies in a complexity's range: tiles are
added on the lowest, most central cells first (never more than one above their lowest
occupied side neighbour) and
taken from the highest cells first, in mirrored pairs so symmetric designs stay symmetric."""

from layout_text import design_tiles, drop_to_even


def _cells(rows):
    grid = []
    for row in rows:
        prefix = '>' if row.startswith('>') else ''
        body = row[1:] if prefix else row
        grid.append([prefix, [int(c) if c.isdigit() else 0 for c in body]])
    return grid


def _rows(grid):
    return [p + ''.join(str(h) if h else '.' for h in cells) for p, cells in grid]


def _height(grid, i, j):
    if 0 <= j < len(grid) and 0 <= i < len(grid[j][1]):
        return grid[j][1][i]
    return 0


def _centre(grid):
    pts = [(i, j) for j, (_, cells) in enumerate(grid) for i, h in enumerate(cells) if h]
    return (sum(p[0] for p in pts) / len(pts), sum(p[1] for p in pts) / len(pts))


def _mirror(grid, i, j):
    width = max(len(c) for _, c in grid)
    return width - 1 - i, j


def _step(grid, grow):
    cx, cy = _centre(grid)
    best, best_key = None, None
    for j, (_, cells) in enumerate(grid):
        for i, h in enumerate(cells):
            if not h:
                continue
            sides = [_height(grid, i + di, j + dj) for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1))]
            sides = [s for s in sides if s] or [0]
            dist = (i - cx) ** 2 + (j - cy) ** 2
            if grow:
                if h >= 9 or h > min(sides):
                    continue
                key = (h, dist)
            else:
                key = (-h, -dist)
            if best_key is None or key < best_key:
                best, best_key = (i, j), key
    if best is None:
        return False
    for (i, j) in {best, _mirror(grid, *best)}:
        if _height(grid, i, j):
            grid[j][1][i] += 1 if grow else -1
    return True


def fit(rows, opts, lo, hi):
    grid = _cells(rows)
    for _ in range(400):
        n = len(drop_to_even(design_tiles(_rows(grid), **opts)))
        if lo <= n <= hi:
            break
        if not _step(grid, n < lo):
            break
    return _rows(grid)
