#!/usr/bin/env bash
# docs/images/methods-side-by-side.png: a photo, a flat colour logo and a
# line of text (from stampa-bench-corpus, 384 dots across) as picked and
# converted with "Dither M3", Floyd–Steinberg, Atkinson and Auto by
# stampa-cli, side by side, each dot drawn as a square of 2 x 2 pixels.
# Needs the default build and ImageMagick (installed when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
bin="$top/build/default/bin"
if ! command -v montage >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends imagemagick >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$bin/stampa-bench-corpus" . >/dev/null
tiles=()
for picture in photo-a flat-pastel text-chinese; do
    convert "$picture-384.png" -background white -flatten -scale 200% "$picture-0.png"
    tiles+=("$picture-0.png")
    for method in m3 fs atkinson auto; do
        "$bin/stampa-cli" convert "$picture-384.png" --method "$method" -o "$picture-$method.bmp" >/dev/null
        convert "$picture-$method.bmp" -scale 200% "$picture-$method.png"
        tiles+=("$picture-$method.png")
    done
done
montage "${tiles[@]}" -tile 5x -geometry +6+6 -background '#dddddd' \
    -font DejaVu-Sans -pointsize 20 \
    -title 'picked        Dither M3        Floyd–Steinberg        Atkinson        Auto' \
    "$top/docs/images/methods-side-by-side.png"
echo "docs/images/methods-side-by-side.png written"
