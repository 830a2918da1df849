#!/usr/bin/env python3
"""Copies the built asset folders into the browser build's site and lists them for the page.

Usage: site_assets.py ASSETS_DIR SITE_DIR

Writes SITE_DIR/assets/<folder>/... (only files that changed are copied again, removed ones are
removed) and SITE_DIR/assets.json: {"folders": {"HD": ["HD/a.png", ...], ...}, "bytes": {...},
"screens": {"start": [...], "menu": [...], "play": [...]}, "packs": {...}}. The page fetches a
screen's files before the game goes to it; a file that no screen names fails the build, so that
a new asset is never missing in the browser. Each screen's small files (layouts, sheets'
plists, translations) also go into one file per art folder, SITE_DIR/assets/packs/SCREEN-FOLDER.pack
(a file into the pack of the first screen that lists it), so that a screen takes a few requests
rather than a hundred: "packs": {"start": {"HDR":
{"file": "packs/start-HDR.pack", "parts": [["levels/level_0_0.umm", 0, 352], ...]}, ...}, ...}.
"""
import fnmatch
import json
import shutil
import sys
from pathlib import Path

FOLDERS = ("HD", "HDR", "sounds", "i18n", "levels")
# The art folders: the page fetches those of one of them, the scale its screen needs.
SCALES = ("HD", "HDR")

# What each screen reads, as patterns; "@" is the art folder. A board opened over a scene (the
# level selection, settings, shop and leaderboard over the menu; pause, help, end of level and
# shop over play) reads its files with the scene's. A file may belong to several screens.
SCREENS = {
    # Before the game starts: the splash and what the game reads as it launches. Every
    # translation (the settings switch the language at any moment), the level files (counted at
    # launch), the interface sheets' lists (small, in the start's pack).
    "start": ["i18n/*.xml", "levels/*.umm", "@/ui*.plist", "@/logotype.png", "@/tile_conf*.xml"],
    # The main menu and the boards over it: the interface sheets' pictures and the fonts (the
    # splash draws neither), the light beams' tile sheets, the dragon, the crown's glint; the
    # music and the buttons' and boards' sounds.
    "menu": ["@/ui*.png", "i18n/*.ttf", "i18n/*.otf", "@/tile2.*", "@/tile4.*", "@/Skeleton.csb",
             "@/logo_korona_blik.png", "sounds/background_music.mp3", "sounds/btn_clicked.mp3", "sounds/dialog.mp3"],
    # The play screen (which a game left in the middle opens straight from the splash): the
    # interface sheets and the fonts, its backgrounds, the tile sets and every sound.
    "play": ["@/ui*.png", "i18n/*.ttf", "i18n/*.otf", "@/game_bg_*.png", "@/tile2.*", "@/tile4.*", "sounds/*.mp3"],
}
# Served, never read by the game.
UNREAD = ["i18n/OFL.txt"]
# What goes into a screen's pack: the small files of these kinds. Pictures, sounds and fonts
# come one by one: large, already compressed, and fetched in parallel.
PACKED_ENDINGS = (".umm", ".xml", ".plist", ".csb")


def copy_folder(source, target):
    names = []
    wanted = set()
    for path in sorted(p for p in source.rglob("*") if p.is_file()):
        relative = path.relative_to(source)
        wanted.add(relative)
        out = target / relative
        if not out.exists() or out.stat().st_size != path.stat().st_size or out.stat().st_mtime < path.stat().st_mtime:
            out.parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(path, out)
        names.append(relative.as_posix())
    if target.exists():
        for path in [p for p in target.rglob("*") if p.is_file()]:
            if path.relative_to(target) not in wanted:
                path.unlink()
    return names


def screen_lists(every_file):
    """Each screen's files, both art folders' (the page keeps those of its own)."""
    lists = {}
    for screen, patterns in SCREENS.items():
        wanted = []
        for pattern in patterns:
            variants = [pattern.replace("@", scale) for scale in SCALES] if pattern.startswith("@/") else [pattern]
            for variant in variants:
                wanted += [f for f in every_file if fnmatch.fnmatchcase(f, variant) and f not in wanted]
        lists[screen] = wanted
    return lists


def write_packs(assets, site, screens):
    """Writes each screen's pack per art folder (only when its bytes changed); their index."""
    packs = {}
    wanted = set()
    packed = set()  # each file goes into the first screen's pack that lists it (start, menu, play)
    for screen, files in screens.items():
        small = [f for f in files if f.endswith(PACKED_ENDINGS) and f not in packed]
        packed.update(small)
        for scale in SCALES:
            mine = [f for f in small if f.split("/")[0] not in SCALES or f.split("/")[0] == scale]
            if not mine:
                continue
            name = f"packs/{screen}-{scale}.pack"
            parts, data = [], bytearray()
            for file in mine:
                content = (assets / file).read_bytes()
                parts.append([file, len(data), len(content)])
                data += content
            out = site / "assets" / name
            out.parent.mkdir(parents=True, exist_ok=True)
            if not out.exists() or out.read_bytes() != data:
                out.write_bytes(data)
            wanted.add(out.name)
            packs.setdefault(screen, {})[scale] = {"file": name, "parts": parts}
    for stale in (site / "assets" / "packs").glob("*.pack"):
        if stale.name not in wanted:
            stale.unlink()
    return packs


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    assets, site = Path(argv[1]), Path(argv[2])
    missing = [name for name in FOLDERS if not (assets / name).is_dir()]
    if missing:
        print(f"site_assets: {assets} has no {', '.join(missing)} (build the desktop assets first)", file=sys.stderr)
        return 1
    listing = {"folders": {}, "bytes": {}}
    for name in FOLDERS:
        files = copy_folder(assets / name, site / "assets" / name)
        listing["folders"][name] = [f"{name}/{file}" for file in files]
        listing["bytes"][name] = sum((assets / name / file).stat().st_size for file in files)
    every_file = [file for name in FOLDERS for file in listing["folders"][name]]
    listing["screens"] = screen_lists(every_file)
    unnamed = sorted(set(every_file) - {f for files in listing["screens"].values() for f in files} -
                     set(UNREAD))
    if unnamed:
        print(f"site_assets: no screen reads {', '.join(unnamed)} (name it in SCREENS)", file=sys.stderr)
        return 1
    listing["packs"] = write_packs(assets, site, listing["screens"])
    text = json.dumps(listing, indent=1, sort_keys=True)
    out = site / "assets.json"
    if not out.exists() or out.read_text() != text:
        out.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
