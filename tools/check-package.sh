#!/usr/bin/env bash
# Builds the Debian package in BUILD_DIR (default build), installs it with apt, runs both
# programs as a user who cannot write to /usr, checks the desktop entry and the AppStream
# metainfo as installed, and removes the package again. Needs root (or sudo).
#   tools/check-package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${1:-build}
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
user=zelmora-ci
fail() { echo "check-package: $*" >&2; exit 1; }

(cd "$build" && rm -f zelmora_*.deb && cpack -G DEB >/dev/null)
deb=$(ls "$build"/zelmora_*.deb)
# The listings are read whole before they are searched: grep -q stops at the first match and,
# under pipefail, dpkg-deb killed by the broken pipe would fail the check of a good package.
contents=$(dpkg-deb -c "$deb")
grep -q './usr/share/man/man1/zelmora-cli.1.gz' <<<"$contents" || fail "no man page in $deb"
# The isotope engine enumerates the fine structure with IsoSpec's runtime library.
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libisospec++2' <<<"$depends" || fail "$deb does not depend on libisospec++2"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "./$deb" >/dev/null

cleanup() {
  $sudo userdel -r "$user" >/dev/null 2>&1 || true
  DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq zelmora >/dev/null 2>&1 || true
}
trap cleanup EXIT
id "$user" >/dev/null 2>&1 || $sudo useradd --create-home --shell /bin/sh "$user"
home=$(getent passwd "$user" | cut -d: -f6)
as_user() { $sudo runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin "$@"; }
as_user sh -c 'test ! -w /usr/bin && test ! -w /usr/share/zelmora' || fail "$user can write to /usr"

# Both programs start and calculate, with nothing on stderr; the log goes to the user's state
# folder.
[ "$(as_user zelmora-cli --version 2>&1)" = "zelmora-cli $(dpkg-query -W -f='${Version}' zelmora)" ] ||
  fail "zelmora-cli --version: $(as_user zelmora-cli --version 2>&1)"
out=$(as_user zelmora-cli chn C6H6 2>"$build/check-package.err") || fail "zelmora-cli chn C6H6 failed"
[ ! -s "$build/check-package.err" ] || fail "zelmora-cli chn C6H6 wrote to stderr: $(cat "$build/check-package.err")"
echo "$out" | grep -qx 'Molecular Weight: 78.114' || fail "zelmora-cli chn C6H6 printed: $out"
[ "$(as_user zelmora --version 2>&1)" = "zelmora $(dpkg-query -W -f='${Version}' zelmora)" ] ||
  fail "zelmora --version: $(as_user zelmora --version 2>&1)"
$sudo test -f "$home/.local/state/zelmora/log.data" || fail "no log in $home/.local/state/zelmora"
[ ! -e /usr/bin/log.data ] || fail "a log beside the installed program"

out=$(desktop-file-validate /usr/share/applications/org.zelmora.Zelmora.desktop 2>&1)
[ -z "$out" ] || fail "desktop-file-validate: $out"
appstreamcli validate --no-net /usr/share/metainfo/org.zelmora.Zelmora.metainfo.xml >/dev/null ||
  fail "appstreamcli validate failed"

trap - EXIT
cleanup
[ ! -e /usr/bin/zelmora-cli ] || fail "zelmora-cli is still installed after the removal"
echo "check-package: $deb built, installed, run as $user and removed"
