#!/usr/bin/env python3
"""Copies the built asset folders into the browser build's site and lists them for the page.

Usage: site_assets.py ASSETS_DIR SITE_DIR

Writes SITE_DIR/assets/<folder>/... (only files that changed are copied again, removed ones are
removed) and SITE_DIR/assets.json: {"folders": {"HD": ["HD/a.png", ...], ...}, "bytes": {...}}.
"""
import json
import shutil
import sys
from pathlib import Path

FOLDERS = ("HD", "HDR", "sounds", "i18n", "levels")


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
    text = json.dumps(listing, indent=1, sort_keys=True)
    out = site / "assets.json"
    if not out.exists() or out.read_text() != text:
        out.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
