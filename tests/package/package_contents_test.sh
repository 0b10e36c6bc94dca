#!/usr/bin/env bash
# The Debian package as it comes out of CPack, unpacked with dpkg-deb -x into a
# temporary root: its files, its control data, lintian, the desktop file and the
# AppStream metadata, and the unpacked programs run from there as an installed
# copy would (hcultws-cli's database round trip, the workstation's first start
# keeping every file in the user's folders).
#   package_contents_test.sh PACKAGE VERSION
set -euo pipefail
package=$1
version=$2
work=$(mktemp -d)
gui=
cleanup() {
  [ -z "$gui" ] || kill "$gui" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

[ "$(basename "$package")" = "hcultws_${version}_amd64.deb" ] || fail "package named $(basename "$package")"
[ "$(dpkg-deb -f "$package" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$package" Version), not $version"
depends=$(dpkg-deb -f "$package" Depends)
for library in libqt6widgets6 libqt6multimedia6 libsqlite3-0 fonts-noto-cjk; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

root=$work/root
dpkg-deb -x "$package" "$root"

# Exactly the two programs; nothing of the tests, fuzzers or benchmarks.
programs=$(cd "$root" && find . -type f -perm -u+x | sort | tr '\n' ' ')
[ "$programs" = "./usr/bin/hcultws ./usr/bin/hcultws-cli " ] || fail "executables in the package: $programs"
for file in \
  usr/share/hcultws/泓澈超声工作站使用帮助.chm \
  usr/share/hcultws/demo-clip.mp4 \
  usr/share/applications/cn.hongche.hcultws.desktop \
  usr/share/icons/hicolor/48x48/apps/cn.hongche.hcultws.png \
  usr/share/icons/hicolor/128x128/apps/cn.hongche.hcultws.png \
  usr/share/icons/hicolor/scalable/apps/cn.hongche.hcultws.svg \
  usr/share/metainfo/cn.hongche.hcultws.metainfo.xml \
  usr/share/man/man1/hcultws.1.gz \
  usr/share/man/man1/hcultws-cli.1.gz \
  usr/share/doc/hcultws/copyright; do
  [ -s "$root/$file" ] || fail "missing $file"
done
head -1 "$root/usr/share/doc/hcultws/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  || fail "copyright is not in the machine-readable format"
for page in hcultws hcultws-cli; do
  man --warnings -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null | grep . && fail "manual page $page has warnings"
done
file "$root/usr/share/icons/hicolor/48x48/apps/cn.hongche.hcultws.png" | grep -q '48 x 48' || fail "48 pixel icon"
file "$root/usr/share/icons/hicolor/128x128/apps/cn.hongche.hcultws.png" | grep -q '128 x 128' || fail "128 pixel icon"

desktop-file-validate "$root/usr/share/applications/cn.hongche.hcultws.desktop" || fail "desktop-file-validate"
grep -qx 'Name=泓澈超声工作站' "$root/usr/share/applications/cn.hongche.hcultws.desktop" || fail "desktop file: Chinese name"
grep -qx 'GenericName=Ultrasound Reporting Workstation' "$root/usr/share/applications/cn.hongche.hcultws.desktop" \
  || fail "desktop file: English generic name"
appstreamcli validate --no-net "$root/usr/share/metainfo/cn.hongche.hcultws.metainfo.xml" || fail "appstreamcli validate"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/cn.hongche.hcultws.metainfo.xml" || fail "metainfo release"
if ! lintian --fail-on error "$package" >"$work/lintian" 2>&1; then
  cat "$work/lintian" >&2
  fail "lintian reports errors"
fi

# The unpacked programs, run by a user with an empty home.
home=$work/home
mkdir -p "$home" "$work/tmp" "$work/exams"
run=(env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_RUNTIME_DIR HOME="$home" TMPDIR="$work/tmp"
  QT_QPA_PLATFORM=offscreen)
before=$(cd "$root" && find . | sort)

cli=$root/usr/bin/hcultws-cli
"${run[@]}" "$cli" --help | grep -q 'db create' || fail "hcultws-cli --help"
printf '%s\n' \
  '{"姓名":"张三","性别":"男","年龄":"45","时间":"2026-12-01 08:30:00","诊断":"肝脏未见异常"}' \
  '{"姓名":"李四","性别":"女","年龄":"3","年龄单位":"月","时间":"2026-12-02 09:00:00","描述":"双肾大小正常"}' \
  >"$work/exams/new.jsonl"
"${run[@]}" "$cli" db create "$work/exams/库" >/dev/null || fail "db create"
"${run[@]}" "$cli" db add "$work/exams/库" --jsonl "$work/exams/new.jsonl" >"$work/added" || fail "db add"
[ "$(cat "$work/added")" = $'saved 1 2\nsaved 2 3' ] || fail "db add printed $(cat "$work/added")"
"${run[@]}" "$cli" db dump "$work/exams/库" >"$work/dump" || fail "db dump"
grep -q '"姓名":"张三".*"诊断":"肝脏未见异常".*"时间":"2026-12-01 08:30:00"' "$work/dump" || fail "dump lacks the first examination"
grep -q '"姓名":"李四".*"年龄":"3".*"描述":"双肾大小正常"' "$work/dump" || fail "dump lacks the second examination"

# The workstation's first start: its files go to the user's folders, none beside it.
"${run[@]}" "$root/usr/bin/hcultws" >"$work/gui.log" 2>&1 &
gui=$!
own=$home/.local/share/hcultws/工作站附属文件
for _ in $(seq 100); do
  [ -f "$own/个人模板.txt" ] && [ -f "$own/临时库.edb" ] && break
  kill -0 "$gui" 2>/dev/null || break
  sleep 0.2
done
[ -f "$own/个人模板.txt" ] && [ -f "$own/个人备注.txt" ] || fail "the workstation made no personal files in $own"
kill -TERM "$gui" 2>/dev/null || fail "the workstation did not keep running"
status=0
wait "$gui" || status=$?
gui=
[ "$status" = 0 ] || { cat "$work/gui.log" >&2; fail "the workstation ended with $status"; }
[ ! -e "$own/临时库.edb" ] || fail "shutdown left the scratch table"
after=$(cd "$root" && find . | sort)
[ "$before" = "$after" ] || fail "files appeared in the installed tree: $(comm -13 <(echo "$before") <(echo "$after") | tr '\n' ' ')"

[ "$failures" = 0 ] || exit 1
echo "package $package: contents, metadata and unpacked programs fine"
