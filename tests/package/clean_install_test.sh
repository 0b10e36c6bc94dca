#!/usr/bin/env bash
# The package installed on a clean Debian 12 as a new user would meet it:
# apt install ./hcultws_….deb pulls in every dependency, the workstation starts
# (offscreen) and makes its files in the user's folders, hcultws-cli keeps
# examinations, and apt remove takes the programs but leaves the examinations
# and the user's files in place.
#   clean_install_test.sh PACKAGE
# It needs root, overlayfs and a clean Debian 12 tree in HC_CLEAN_ROOT (made once
# with `debootstrap --variant=minbase bookworm DIR`; apt in it reaches a mirror).
# The tree itself is never changed: the install happens in an overlay. Without
# any of these the test says so and is skipped.
set -euo pipefail
package=$1
skip() {
  echo "SKIPPED: $* (no clean-install test)"
  exit 77
}
[ "$(id -u)" = 0 ] || skip "needs root to make a chroot"
[ -n "${HC_CLEAN_ROOT:-}" ] || skip "no clean Debian 12 tree: set HC_CLEAN_ROOT to one made with debootstrap --variant=minbase bookworm DIR"
[ -x "$HC_CLEAN_ROOT/usr/bin/apt-get" ] || skip "$HC_CLEAN_ROOT is not a Debian tree"
grep -q '^VERSION_ID="12"' "$HC_CLEAN_ROOT/etc/os-release" || skip "$HC_CLEAN_ROOT is not Debian 12"

work=$(mktemp -d)
mounts=()
cleanup() {
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount -l "${mounts[i]}" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/upper" "$work/scratch" "$work/root"
mount -t overlay overlay -o "lowerdir=$HC_CLEAN_ROOT,upperdir=$work/upper,workdir=$work/scratch" "$work/root" 2>/dev/null \
  || skip "overlayfs cannot be mounted here"
mounts+=("$work/root")
root=$work/root
for fs in proc dev sys; do
  mount --rbind "/$fs" "$root/$fs"
  mounts+=("$root/$fs")
done
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
cp "$package" "$root/tmp/"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }
as_user() {
  in_root setpriv --reuid=nurse --regid=nurse --init-groups \
    env PATH=/usr/bin:/bin HOME=/home/nurse QT_QPA_PLATFORM=offscreen "$@"
}

in_root apt-get update -qq || skip "apt in the clean tree cannot reach a mirror"
in_root apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$package")" >"$work/install.log" 2>&1 \
  || { cat "$work/install.log" >&2; echo "FAIL: apt install" >&2; exit 1; }
in_root useradd -m nurse
installed=$(find "$root/usr/bin" "$root/usr/share/hcultws" | sort)

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
as_user hcultws-cli --help | grep -q 'db create' || fail "hcultws-cli --help"
as_user mkdir -p /home/nurse/检查
as_user hcultws-cli db create /home/nurse/检查/库 >/dev/null || fail "db create"
echo '{"姓名":"张三","性别":"男","年龄":"45","时间":"2026-12-01 08:30:00"}' >"$root/tmp/one.jsonl"
as_user hcultws-cli db add /home/nurse/检查/库 --jsonl /tmp/one.jsonl >/dev/null || fail "db add"
status=0
as_user timeout -s TERM 5 hcultws >"$work/gui.log" 2>&1 || status=$?
# 124: still running after 5 seconds, then ended through its shutdown.
[ "$status" = 124 ] || { cat "$work/gui.log" >&2; fail "the workstation ended by itself with $status"; }
own=$root/home/nurse/.local/share/hcultws/工作站附属文件
[ -f "$own/个人模板.txt" ] || fail "the workstation's first start made no personal files"
[ "$(find "$root/usr/bin" "$root/usr/share/hcultws" | sort)" = "$installed" ] || fail "files beside the installed programs"

in_root apt-get remove -y -qq hcultws >/dev/null || fail "apt remove"
[ ! -e "$root/usr/bin/hcultws" ] || fail "apt remove left the workstation"
dump=$(as_user sh -c 'ls /home/nurse/检查' | tr '\n' ' ')
[ "$dump" = "库 库.edt " ] || fail "examinations after apt remove: $dump"
[ -f "$own/个人模板.txt" ] || fail "apt remove took the user's personal files"

[ "$failures" = 0 ] || exit 1
echo "clean install, first start and removal fine"
