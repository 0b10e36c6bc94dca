#!/usr/bin/env bash
# Builds resources/泓澈超声工作站使用帮助.chm from help/pages with chmcmd (Debian: fp-utils).
#   help/build_chm.sh            compile the pages as they are
#   help/build_chm.sh --shots    first retake the workstation pictures in help/pages/images
#                                (builds hcultws-help-shots into $HC_SHOTS_BUILD, default build-help-shots/)
# The compiled file is committed; the program carries it and checks it by its MD5 digest,
# which CMake takes from the file at the next configure.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
pages="$root/help/pages"
out="$root/resources/泓澈超声工作站使用帮助.chm"

if [[ "${1:-}" == "--shots" ]]; then
  shots_build="${HC_SHOTS_BUILD:-$root/build-help-shots}"
  cmake -S "$root" -B "$shots_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHC_HELP_SHOTS=ON >/dev/null
  cmake --build "$shots_build" -j2 --target hcultws-help-shots
  QT_QPA_PLATFORM=offscreen "$shots_build/hcultws-help-shots" "$pages/images"
fi

command -v chmcmd >/dev/null || { echo "chmcmd is missing: apt-get install fp-utils" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$pages"/. "$work/"
cd "$work"

# Table of contents in the order of the tabs' radio buttons.
toc_pages=(帮助首页 物理连接 软件使用 鼠标操作 参考值 头颅 颈部 胸部 腹部 外阴 四肢 体表 妇科 孕产)
{
  echo '<html><body><ul>'
  for p in "${toc_pages[@]}"; do
    echo "<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"$p\"><param name=\"Local\" value=\"$p.htm\"></object>"
  done
  echo '</ul></body></html>'
} > toc.hhc

{
  echo '[OPTIONS]'
  echo 'Compatibility=1.1 or later'
  echo 'Compiled file=help.chm'
  echo 'Contents file=toc.hhc'
  echo 'Default topic=帮助首页.htm'
  echo 'Language=0x804 Chinese (PRC)'
  echo 'Title=泓澈超声工作站使用帮助'
  echo
  echo '[FILES]'
  find . -type f ! -name '*.hhp' ! -name '*.hhc' | sed 's|^\./||' | LC_ALL=C sort
} > project.hhp

chmcmd --no-html-scan project.hhp >chmcmd.log 2>&1 || { cat chmcmd.log >&2; exit 1; }
cp help.chm "$out"
echo "$out: $(stat -c %s "$out") bytes, md5 $(md5sum "$out" | cut -d' ' -f1)"
