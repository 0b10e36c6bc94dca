#!/usr/bin/env bash
# Makes the demo clip: a few seconds of a moving test pattern at the size of a
# PAL capture card (720 x 576). Chosen in the workstation through 视频设备 →
# "视频文件…", it stands in for the ultrasound machine's video.
# Usage: scripts/make_demo_clip.sh [OUTPUT]   (default: build/demo-clip.mp4)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/build/demo-clip.mp4}
if ! command -v ffmpeg >/dev/null; then
  echo "ffmpeg is not installed; no demo clip made" >&2
  exit 1
fi
mkdir -p "$(dirname "$out")"
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "testsrc2=size=720x576:rate=25:duration=8" \
  -c:v libx264 -pix_fmt yuv420p -preset veryfast "$out"
echo "$out"
