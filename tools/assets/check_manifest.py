#!/usr/bin/env python3
"""Fails the asset build when a sheet, frame, image, sound or skeleton of the manifest is missing.

usage: check_manifest.py MANIFEST.txt BUILD_ASSETS_DIR

Only names are checked here, quickly, on every build; tests/assets checks the pictures
themselves. Entries with an owner=... are reported but do not fail while that art is pending.
"""
import os
import plistlib
import re
import sys

SCALES = ("HDR", "HD")


def expand(pattern):
    match = re.search(r"\{(\d+)\.\.(\d+)\}", pattern)
    if not match:
        return [pattern]
    out = []
    for n in range(int(match.group(1)), int(match.group(2)) + 1):
        out += [pattern[:match.start()] + str(n) + rest for rest in expand(pattern[match.end():])]
    return out


def entries(path):
    for number, line in enumerate(open(path), 1):
        words = line.split("#")[0].split()
        if not words:
            continue
        kind, pattern, rest = words[0], words[1], words[2:]
        sheet = next((w[1:] for w in rest if w.startswith("@")), "")
        owner = next((w[6:] for w in rest if w.startswith("owner=")), "")
        for name in expand(pattern):
            yield kind, name, sheet, owner


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[2])
    manifest, assets = sys.argv[1], sys.argv[2]
    listed = list(entries(manifest))
    sheets = {scale: {} for scale in SCALES}
    for scale in SCALES:
        for kind, name, _, _ in listed:
            path = os.path.join(assets, scale, name + ".plist")
            if kind == "sheet" and os.path.exists(path):
                with open(path, "rb") as handle:
                    sheets[scale][name] = set(plistlib.load(handle)["frames"])
    missing, pending = [], []
    for kind, name, sheet, owner in listed:
        for scale in SCALES:
            if kind == "sheet":
                found = name in sheets[scale]
            elif kind == "frame":
                found = any(name in frames for stem, frames in sheets[scale].items()
                            if (stem == sheet if sheet else stem.startswith("ui")))
            elif kind == "sound":
                found = os.path.exists(os.path.join(assets, "sounds", name))
            else:
                found = os.path.exists(os.path.join(assets, scale, name))
            if not found:
                (pending if owner else missing).append("%s/%s" % ("sounds" if kind == "sound" else scale, name))
    if pending:
        print("check_manifest: %d entries of other artists not built yet (first: %s)" % (len(pending), pending[0]))
    if missing:
        sys.stderr.write("check_manifest: missing %s\n" % ", ".join(sorted(set(missing))))
        sys.exit(1)


if __name__ == "__main__":
    main()
