#!/usr/bin/env bash
# Draws the miniature of every built level with the game's own tool, for review.
#   assets-src/levels/tools/previews.sh build/release /tmp/level-previews
set -euo pipefail
build=${1:?build folder}
out=${2:?output folder}
mkdir -p "$out"
for level in "$build"/assets/levels/level_*.umm; do
    "$build"/bin/lumarix-level preview "$level" -o "$out/$(basename "$level" .umm).png"
done
echo "previews: $(ls "$out" | wc -l) pictures in $out"
