#!/usr/bin/env bash
# The README's commands the way a newcomer meets them: a fresh clone of the committed source inside a
# minimal Debian made by debootstrap, where `scripts/deps` installs what is missing, `scripts/test`
# builds and runs every test, `scripts/build` recovers from a broken configure and `scripts/play` runs
# headless (and exits 3 without a display). Prints the time of each step.
# Runs only when FRESH=1 asks for it (exit 77, skipped, otherwise); needs root, debootstrap and the
# network. BIRDS_FRESH_MIRROR (default http://deb.debian.org/debian) and BIRDS_FRESH_SUITE (default the
# host's) choose the system; BUILD_JOBS, TEST_JOBS and SANITIZE are handed to the commands inside.
set -euo pipefail
src=$1
if [ "${FRESH:-0}" != 1 ]; then
  echo "skipped: set FRESH=1 to build and test a fresh clone in a minimal Debian"
  exit 77
fi
fail() { echo "FAILED: $*" >&2; exit 1; }
[ "$(id -u)" = 0 ] || fail "a chroot needs root"
command -v debootstrap >/dev/null || fail "debootstrap is missing (apt-get install debootstrap)"
suite=${BIRDS_FRESH_SUITE:-$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")}
mirror=${BIRDS_FRESH_MIRROR:-http://deb.debian.org/debian}
commit=$(git -C "$src" rev-parse HEAD)

work=$(mktemp -d "${TMPDIR:-/var/tmp}/birds-fresh-XXXXXX")
root=$work/root
mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" 2>/dev/null || true
  done
  # Never remove through a mount that is still there: /dev is bound into the root.
  for m in "${mounted[@]}"; do
    if mountpoint -q "$m"; then
      echo "fresh: $m is still mounted; $work is left in place" >&2
      return
    fi
  done
  rm -rf "$work"
}
trap cleanup EXIT

step() {
  local name=$1 start=$SECONDS
  shift
  "$@" >"$work/$name.log" 2>&1 || { tail -n 30 "$work/$name.log"; fail "$name (log: $work/$name.log)"; }
  echo "fresh: $name $((SECONDS - start)) s"
}
inside() {
  chroot "$root" env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb \
    BUILD_JOBS="${BUILD_JOBS:-6}" TEST_JOBS="${TEST_JOBS:-6}" SANITIZE="${SANITIZE:-1}" \
    bash -c "cd /src && $1"
}
bind() {
  mkdir -p "$root$2"
  mount "${@:3}" "$1" "$root$2"
  mounted+=("$root$2")
}

step debootstrap debootstrap --variant=minbase "$suite" "$root" "$mirror"
git clone -q --no-checkout "$src" "$root/src"
git -C "$root/src" checkout -q --detach "$commit"
cp /etc/resolv.conf "$root/etc/resolv.conf"
bind proc /proc -t proc
bind /dev /dev --bind
bind /dev/pts /dev/pts --bind

step deps inside "bash scripts/deps"
step test inside "bash scripts/test"
printf 'expect-scene IntroLayer\nwait 1\n' >"$root/tmp/start.scenario"
step play-headless inside "bash scripts/play --headless --scenario /tmp/start.scenario"
start=$SECONDS
status=0
inside "bash scripts/play" >"$work/play.log" 2>&1 || status=$?
[ "$status" = 3 ] || { cat "$work/play.log"; fail "scripts/play without a display ended with $status, not 3"; }
grep -q "no display: set DISPLAY or run with --headless --scenario FILE" "$work/play.log" ||
  { cat "$work/play.log"; fail "scripts/play without a display did not say why"; }
echo "fresh: play without a display $((SECONDS - start)) s, status 3"
rm -f "$root/src/build/Makefile"
step broken-configure inside "bash scripts/build"
grep -q "configuring again" "$work/broken-configure.log" || fail "scripts/build did not configure again"
echo "fresh: all passed on $suite at $commit"
