#!/usr/bin/env python3
"""Checks that every #include "<folder>/..." in the source tree points down the layers.

Usage: check_includes.py SRC_DIR

Each folder of SRC_DIR is a layer that may include from itself and from the layers below it,
as the README's layering table says. A folder missing from the table fails the check too, so a
new folder is placed in the table before it is used. Prints one line per include that breaks the table and
exits 1 when there is any.
"""
import re
import sys
from pathlib import Path

# Each layer with the layers directly below it; what lies below those may be used as well.
DIRECTLY_BELOW = {
    "engine": [],
    "common": [],
    "board": ["common", "engine"],
    "i18n": ["common", "engine"],
    "progress": ["i18n"],
    "services": ["progress"],
    "ui": ["services", "board"],
    "dialogs": ["ui"],
    "play": ["dialogs", "board"],
    "menus": ["play"],
    "shell": ["menus"],
    "app": ["shell"],
    "web": ["shell"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl"}


def usable_from(layer):
    usable = {layer}
    pending = list(DIRECTLY_BELOW[layer])
    while pending:
        below = pending.pop()
        if below not in usable:
            usable.add(below)
            pending.extend(DIRECTLY_BELOW[below])
    return usable


def check(src):
    problems = []
    for folder in sorted(p for p in src.iterdir() if p.is_dir()):
        layer = folder.name
        if layer not in DIRECTLY_BELOW:
            problems.append(f"{folder}: folder not in the layering table of tools/layers/check_includes.py")
            continue
        usable = usable_from(layer)
        for path in sorted(folder.rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if match is None:
                    continue
                target = match.group(1)
                if target in DIRECTLY_BELOW and target not in usable:
                    allowed = ", ".join(sorted(usable - {layer})) or "nothing"
                    problems.append(f"{path}:{number}: {layer} may not include {target} "
                                    f"({layer} may use: {allowed})")
    return problems


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    src = Path(argv[1])
    if not src.is_dir():
        print(f"check_includes: {src} is not a folder", file=sys.stderr)
        return 2
    problems = check(src)
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
