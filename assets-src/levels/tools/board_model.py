"""A small Python model of the board rules (free-tile rule, removal, the deal) used by the
level designer's scripts to shape layouts and to measure a pace of play. The game's C++ code
and `lumarix-level` stay the authority; this model mirrors them for design work only."""

import random


class Board:
    def __init__(self, tiles, width, height, layers):
        # tiles: list of (x, y, z) in record order
        self.tiles = list(tiles)
        self.width, self.height, self.layers = width, height, layers
        self.at = {}
        for i, (x, y, z) in enumerate(self.tiles):
            self.at[(x, y, z)] = i
        self.removed = [False] * len(self.tiles)

    def present(self, x, y, z, removed):
        i = self.at.get((x, y, z))
        return i is not None and not removed[i]

    def is_free(self, i, removed):
        x, y, z = self.tiles[i]
        if z + 1 < self.layers:
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    if self.present(x + dx, y + dy, z + 1, removed):
                        return False
        right = any(self.present(x + 2, y + dy, z, removed) for dy in (-1, 0, 1))
        left = any(self.present(x - 2, y + dy, z, removed) for dy in (-1, 0, 1))
        return not (left and right)

    def free_tiles(self, removed):
        return [i for i in range(len(self.tiles)) if not removed[i] and self.is_free(i, removed)]

    def deal(self, rng, present=None, max_restarts=50):
        """Deals match groups over the tiles still present (the mended deal: when a pair empties
        the candidate list the board is scanned once more). Returns (pairs, restarts); pairs is a
        list of (a, b) in deal order, or None when the restarts ran out."""
        if present is None:
            present = [True] * len(self.tiles)
        for restart in range(max_restarts + 1):
            removed = [not p for p in present]
            dealt = [False] * len(self.tiles)
            candidates, pairs = [], []
            remaining = sum(present)
            while True:
                for i in range(len(self.tiles)):
                    if not dealt[i] and not removed[i] and self.is_free(i, removed):
                        candidates.append(i)
                        dealt[i] = True
                if not candidates:
                    return pairs, restart  # whatever is left keeps no face
                if len(candidates) == 1:
                    if remaining == 1:
                        return pairs, restart
                    break  # a lone free tile: start the deal over
                pair = []
                for _ in range(2):
                    k = rng.randrange(len(candidates))
                    pair.append(candidates.pop(k))
                    removed[pair[-1]] = True
                    remaining -= 1
                pairs.append(tuple(pair))
                if not candidates and remaining == 0:
                    return pairs, restart
        return None, max_restarts
