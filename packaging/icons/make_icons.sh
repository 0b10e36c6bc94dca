#!/usr/bin/env bash
# Renders the menu icons hcultws-48.png and hcultws-128.png from hcultws.svg (the
# window icon's drawing, ui/app_images.cpp). Needs ffmpeg built with librsvg.
# Commit the PNG files after a change to the SVG.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
for size in 48 128; do
  ffmpeg -hide_banner -loglevel error -y -width "$size" -height "$size" -i "$here/hcultws.svg" \
    -frames:v 1 -pix_fmt rgba -map_metadata -1 -bitexact "$here/hcultws-$size.png"
done
