#!/usr/bin/python3
"""Builds the readable layout sources assets-src/levels/level_C_I.txt from the designs.

    make_levels.py [--check]     write the sources (or only report counts and problems)

Each design is a height map of tiles (see layout_text.design_tiles); the target time of
every level comes from pace.py (a measured pace of play). Run it after editing a design."""

import argparse
import os
import random
import sys
from concurrent.futures import ProcessPoolExecutor

sys.path.insert(0, os.path.dirname(__file__))
from board_model import Board  # noqa: E402
from layout_text import design_tiles, drop_to_even, overlaps, to_text  # noqa: E402
from fit import fit  # noqa: E402
import pace  # noqa: E402
from designs_easy import EASY  # noqa: E402

try:
    from designs_medium import MEDIUM  # noqa: E402
except ImportError:
    MEDIUM = []
try:
    from designs_hard import HARD  # noqa: E402
except ImportError:
    HARD = []

RANGES = {0: (36, 72), 1: (72, 120), 2: (120, 144)}
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)


def board_of(tiles):
    w = max(t[0] for t in tiles) + 2
    h = max(t[1] for t in tiles) + 2
    layers = max(t[2] for t in tiles) + 1
    return Board(tiles, w, h, layers)


def full_deal_share(board, deals, seed):
    rng = random.Random(seed)
    full = 0
    for _ in range(deals):
        pairs, _restarts = board.deal(rng)
        if pairs is not None and 2 * len(pairs) == len(board.tiles):
            full += 1
    return full / deals


def build(job):
    complexity, index, title, rows, opts = job
    lo, hi = RANGES[complexity]
    rows = fit(rows, opts, lo, hi)
    tiles = drop_to_even(design_tiles(rows, **opts))
    board = board_of(tiles)
    share = full_deal_share(board, 200, 1000 + index)
    flag = ''
    if overlaps(tiles):
        flag += ' OVERLAPPING TILES'
    if not lo <= len(tiles) <= hi:
        flag += f' COUNT OUT OF {lo}-{hi}'
    if share < 0.99:
        flag += ' DEALS BADLY'
    target = pace.target_time(board, random.Random(7 + index))
    line = (f'level_{complexity}_{index:<3} {title:<22} tiles={len(tiles):<4} layers={board.layers} '
            f'full={share:.3f} target={target}{flag}')
    return line, bool(flag), (complexity, index, to_text(tiles, target, title))


def main():
    parser = argparse.ArgumentParser(description='Builds assets-src/levels/level_C_I.txt from the designs.')
    parser.add_argument('--check', action='store_true', help='write nothing; only report counts and problems')
    check_only = parser.parse_args().check
    jobs = [(c, i, t, r, o) for c, designs in ((0, EASY), (1, MEDIUM), (2, HARD))
            for i, (t, r, o) in enumerate(designs)]
    problems = 0
    with ProcessPoolExecutor() as pool:
        for line, bad, (complexity, index, text) in pool.map(build, jobs):
            print(line)
            problems += bad
            if not check_only:
                with open(os.path.join(OUT, f'level_{complexity}_{index}.txt'), 'w') as f:
                    f.write(text)
    print(f'{problems} problem(s)')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
