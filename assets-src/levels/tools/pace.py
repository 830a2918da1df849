"""Target times from a measured pace of play.

An automatic player clears each layout many times, dealt as the game deals it. It plays like a
good human: it takes the free matching pair that frees the most new tiles. Every pair costs it
the time a good player needs for it:

    seconds per pair = TAKE + LOOK * free tiles / free matching pairs

TAKE (1.0 s) is the time for two taps; LOOK (0.45 s) is the time to inspect one free tile, and
the more free tiles there are per available pair, the longer the search. A reshuffle costs
RESHUFFLE (2 s) for the player to look the new board over. The level's good-player time G is
the median over the games; the target time is

    target = G / GOOD_SHARE, GOOD_SHARE = 0.45, rounded up to 10 s,

so a good player finishes in 45 % of the target (three crowns, which need 50 % or less), an
average player, about 1.6 times slower, in 72 % (two crowns, up to 85 %), and a slow player,
about twice as slow, in 90 % (one crown, up to 100 %)."""

import math
import random

TAKE = 1.0
LOOK = 0.45
RESHUFFLE = 2.0
GOOD_SHARE = 0.45
GAMES = 15


def groups_from_pairs(board, pairs):
    group = [35] * len(board.tiles)
    for n, (a, b) in enumerate(pairs):
        group[a] = group[b] = n % 36
    return group


def play_once(board, rng):
    pairs, _ = board.deal(rng)
    if pairs is None:
        return None
    group = groups_from_pairs(board, pairs)
    removed = [False] * len(board.tiles)
    left = len(board.tiles)
    seconds = 0.0
    while left >= 2:
        free = board.free_tiles(removed)
        options = [(a, b) for i, a in enumerate(free) for b in free[i + 1:] if group[a] == group[b]]
        if not options:
            present = [not r for r in removed]
            pairs, _ = board.deal(rng, present)
            if pairs is None:
                return None
            group = groups_from_pairs(board, pairs)
            seconds += RESHUFFLE
            continue
        seconds += TAKE + LOOK * len(free) / len(options)
        before = set(free)
        best, best_gain = [], -1
        for (a, b) in options:
            removed[a] = removed[b] = True
            gain = len(set(board.free_tiles(removed)) - before)
            removed[a] = removed[b] = False
            if gain > best_gain:
                best, best_gain = [(a, b)], gain
            elif gain == best_gain:
                best.append((a, b))
        a, b = rng.choice(best)
        removed[a] = removed[b] = True
        left -= 2
    return seconds


def good_player_seconds(board, rng):
    times = sorted(t for t in (play_once(board, rng) for _ in range(GAMES)) if t is not None)
    return times[len(times) // 2] if times else 0.0


def target_time(board, rng):
    good = good_player_seconds(board, rng)
    return int(math.ceil(good / GOOD_SHARE / 10.0)) * 10
