#!/bin/sh
# Regenerates the committed font subsets in assets-src/fonts/ from the translation files.
# Run it after changing any text in assets-src/i18n/*.xml; the i18n tests fail when a font
# lacks a character that its translation file uses.
# Needs Debian's fonts-noto-core, fonts-noto-cjk and python3-fonttools.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
python=${PYTHON:-/usr/bin/python3}
exec "$python" "$root/tools/fonts/make_subsets.py" "$root/assets-src/i18n" "$root/assets-src/fonts"
