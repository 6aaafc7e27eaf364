#!/usr/bin/env bash
# Draws Vintrel.ico: the window's frame mark (".*" in white on the accent
# blue), on the window's pale back with its border, at 256, 48, 32 and 16
# pixels. Each size is drawn at 4x and scaled down, the 16 and 32 with a
# heavier stroke so that the dot and the star stay readable.
# Usage: app/resources/make_icon.sh [OUT.ico]   (ImageMagick 6)
set -euo pipefail
out=${1:-$(dirname "$0")/Vintrel.ico}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

back='#F4F6F9' border='#C3CBD5' accent='#3A7BD5'

# One size: a 1024-unit drawing scaled to $1 pixels; $2 is the stroke width
# and the dot's radius, $3 the star's radius.
draw() {
  local size=$1 stroke=$2 r=$3 s=1024
  # The star: three strokes through one centre, upper right of the badge.
  local cx=620 cy=420
  convert -size ${s}x${s} xc:none \
    -fill "$back" -stroke "$border" -strokewidth 24 -draw "roundrectangle 28,28 995,995 150,150" \
    -fill "$accent" -stroke none -draw "roundrectangle 120,120 903,903 110,110" \
    -fill white -draw "circle 330,700 330,$((700 - stroke))" \
    -stroke white -draw "stroke-linecap round" -strokewidth "$stroke" \
    -draw "line $cx,$((cy - r)) $cx,$((cy + r))" \
    -draw "line $((cx - r * 87 / 100)),$((cy - r / 2)) $((cx + r * 87 / 100)),$((cy + r / 2))" \
    -draw "line $((cx - r * 87 / 100)),$((cy + r / 2)) $((cx + r * 87 / 100)),$((cy - r / 2))" \
    -filter Lanczos -resize ${size}x${size} -define png:exclude-chunks=date,time \
    "PNG32:$work/$size.png"
}

draw 256 58 200
draw 48 80 220
draw 32 96 230
draw 16 128 250
# PNG inside the 256 entry, bitmaps for the small ones (what old shells read).
convert "$work/16.png" "$work/32.png" "$work/48.png" "$work/256.png" "$out"
echo "wrote $out"
