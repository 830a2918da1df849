#!/usr/bin/env python3
"""Writes the site's service worker with the build's stamp: a hash of the files the site serves.

Usage: stamp_worker.py TEMPLATE SITE_DIR

A changed program, page or asset list gives a new stamp, so browsers install the new worker and
drop the old build's cache; an unchanged build leaves sw.js untouched.
"""
import hashlib
import sys
from pathlib import Path

STAMPED = ("index.html", "lumarix.js", "lumarix.wasm", "assets.json", "manifest.webmanifest")


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    template, site = Path(argv[1]), Path(argv[2])
    digest = hashlib.sha256()
    for name in STAMPED:
        path = site / name
        if not path.is_file():
            print(f"stamp_worker: {path} is missing", file=sys.stderr)
            return 1
        digest.update(name.encode() + b"\0" + path.read_bytes())
    # The assets themselves: their list names them, their bytes may change under the same names.
    for path in sorted((site / "assets").rglob("*")):
        if path.is_file():
            digest.update(path.relative_to(site).as_posix().encode() + b"\0" + path.read_bytes())
    text = template.read_text().replace("@LUMARIX_BUILD_STAMP@", digest.hexdigest()[:16])
    out = site / "sw.js"
    if not out.exists() or out.read_text() != text:
        out.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
