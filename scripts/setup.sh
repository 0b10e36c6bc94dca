#!/usr/bin/env bash
# Shared by scripts/run and scripts/test: installs the Debian packages that are
# missing, then configures and builds into build/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

packages=(
  build-essential cmake pkg-config clang-format-14
  qt6-base-dev qt6-multimedia-dev qt6-charts-dev libqt6opengl6-dev
  libsqlite3-dev libjpeg62-turbo-dev libgif-dev libsodium-dev libchm-dev fp-utils
  libgtest-dev libgmock-dev libbenchmark-dev
  libxlsxwriter-dev python3-xlrd python3-openpyxl
  libx11-dev jq fonts-noto-cjk fonts-arphic-uming qt6-translations-l10n xvfb xauth
  cups printer-driver-cups-pdf poppler-utils
  ffmpeg gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  lintian desktop-file-utils appstream
  dcmtk libdcmtk-dev postgresql-15 libpq-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# HC_SKIP_BUILD=1: packages only (scripts/test --sanitize builds elsewhere).
[ "${HC_SKIP_BUILD:-}" = 1 ] && exit 0
# HC_CI=1 (set by .ci/run): a warning fails the build.
cmake_options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
[ "${HC_CI:-}" = 1 ] && cmake_options+=(-DHC_WERROR=ON)
cmake -S "$root" -B "$root/build" "${cmake_options[@]}" >/dev/null
cmake --build "$root/build" -j "$(nproc)"
[ -f "$root/build/demo-clip.mp4" ] || "$root/scripts/make_demo_clip.sh" >/dev/null || true
