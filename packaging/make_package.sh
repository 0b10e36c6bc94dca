#!/usr/bin/env bash
# The CPack step of scripts/package, on a build folder that is already built:
# makes the demo clip when missing, then hcultws_VERSION_amd64.deb in OUT.
#   packaging/make_package.sh BUILD [OUT]     (OUT defaults to BUILD)
# Prints the path of the package.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:?usage: make_package.sh BUILD [OUT]}" && pwd)
out=${2:-$build}
for program in hcultws hcultws-cli; do
  if [ ! -x "$build/$program" ]; then
    echo "$build/$program is missing: build first (cmake --build $build)" >&2
    exit 1
  fi
done
[ -f "$build/demo-clip.mp4" ] || "$root/scripts/make_demo_clip.sh" "$build/demo-clip.mp4" >/dev/null
# The compressed manual pages and changelog are made by the build; make sure
# they follow their sources.
cmake --build "$build" --target hc_package_files >/dev/null
mkdir -p "$out"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
package=$(sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' "$log")
[ -f "$package" ] || { cat "$log" >&2; exit 1; }
echo "$package"
