#!/usr/bin/env bash
# Runs a test program as an ordinary user: file permissions do not bind root,
# so the cases about unwritable files only mean something without it.
#   unprivileged.sh PROGRAM [ARGS...]
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
  exec "$@"
fi
user=nobody
group=$(id -gn "$user")
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
chown "$user:$group" "$home"
cd "$home"
# A build inside a folder only root may enter (a checkout under /root) cannot
# be run by anyone else: say so and let ctest count the test as skipped.
if ! setpriv --reuid="$user" --regid="$group" --clear-groups test -x "$1"; then
  echo "$1 cannot be run by $user (a folder on its path is closed to other users)"
  exit 77
fi
setpriv --reuid="$user" --regid="$group" --clear-groups \
  env HOME="$home" TMPDIR=/tmp XDG_RUNTIME_DIR="$home" "$@"
