#!/usr/bin/env python3
"""Checks that every #include "<folder>/..." in the source tree follows the layering graph.

Usage: check_includes.py SRC_DIR

Each folder of SRC_DIR is a layer, and so are the engine's text folder and each of its backends:
a layer may include from itself and from the layers it uses, directly or through others, as the
README's layering table says. Layers beside each other (play and menus, services and ui, the
backends) know nothing of each other. A folder missing from the table fails the check too, so a
new folder is placed in the table before it is used. Prints one line per include that breaks
the table and exits 1 when there is any.
"""
import re
import sys
from pathlib import Path

# Each layer with the layers it uses directly; what those use may be used as well.
USES = {
    "engine/text": [],
    "engine": ["engine/text"],
    "engine/backend/soft": ["engine"],
    "engine/backend/headless": ["engine", "engine/backend/soft"],
    "engine/backend/sdl": ["engine", "engine/backend/soft"],
    "engine/backend/web": ["engine/backend/sdl", "engine/backend/soft"],
    "common": [],
    "board": ["common", "engine"],
    "i18n": ["common", "engine"],
    "progress": ["i18n"],
    "services": ["progress"],
    "ui": ["progress", "board"],
    "dialogs": ["ui", "services"],
    "play": ["dialogs", "board"],
    "menus": ["dialogs", "board"],
    "shell": ["play", "menus"],
    "app": ["shell", "engine/backend/sdl"],
    "web": ["shell", "engine/backend/web"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl"}


def layer_of(path):
    """The layer a path below the source folder (a file, or an include's target) belongs to."""
    parts = Path(path).parts
    if len(parts) >= 3 and parts[0] == "engine" and parts[1] == "backend":
        return "/".join(parts[:3])
    if len(parts) >= 2 and parts[0] == "engine" and parts[1] == "text":
        return "engine/text"
    return parts[0]


def usable_from(layer):
    usable = {layer}
    pending = list(USES[layer])
    while pending:
        below = pending.pop()
        if below not in usable:
            usable.add(below)
            pending.extend(USES[below])
    return usable


def layer_folders(src):
    folders = []
    for folder in sorted(p for p in src.iterdir() if p.is_dir()):
        folders.append(folder)
        backends = folder / "backend"
        if folder.name == "engine" and backends.is_dir():
            folders.extend(sorted(p for p in backends.iterdir() if p.is_dir()))
    return folders


def check(src):
    problems = []
    for folder in layer_folders(src):
        if layer_of(folder.relative_to(src)) not in USES:
            problems.append(f"{folder}: folder not in the layering table of tools/layers/check_includes.py")
    for path in sorted(src.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file() or len(path.relative_to(src).parts) < 2:
            continue
        layer = layer_of(path.relative_to(src))
        if layer not in USES:
            continue
        usable = usable_from(layer)
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if match is None or "/" not in match.group(1):
                continue
            target = layer_of(match.group(1))
            if target in USES and target not in usable:
                allowed = ", ".join(sorted(usable - {layer})) or "nothing"
                problems.append(f"{path}:{number}: {layer} may not include {target} ({layer} may use: {allowed})")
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
