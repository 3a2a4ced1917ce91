#!/usr/bin/env bash
# Makes the two Debian packages with CPack, unpacks them into a scratch root with dpkg -x and starts
# both programs from there: the game finds its installed resources, the server its installed content.
set -euo pipefail
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/birds-packages-XXXXXX")
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
game_deb=$(ls "$work"/out/birds_*.deb)
server_deb=$(ls "$work"/out/birds-server_*.deb)
dpkg-deb -f "$game_deb" Depends | grep -q libsdl2 || fail "birds does not depend on SDL2"
dpkg-deb -f "$game_deb" Depends | grep -q fonts- || fail "birds does not depend on a font"
dpkg-deb -f "$server_deb" Depends | grep -q libsqlite3 || fail "birds-server does not depend on SQLite"

root="$work/root"
dpkg -x "$game_deb" "$root"
dpkg -x "$server_deb" "$root"
for f in usr/bin/birds usr/bin/birds-server usr/share/birds/hd/tittle01.png \
  usr/share/applications/birds.desktop usr/share/icons/hicolor/256x256/apps/birds.png \
  usr/share/birds-server/content/manifest.csv usr/share/doc/birds-server/birds-server.conf.example \
  usr/lib/systemd/system/birds-server.service usr/lib/systemd/system/birds-server@.service \
  usr/share/birds-server/deploy/nginx-config usr/share/birds-server/deploy/local-cluster; do
  [ -e "$root/$f" ] || fail "$f is not installed"
done
grep -q "^ExecStart=/usr/bin/birds-server " "$root/usr/lib/systemd/system/birds-server.service" ||
  fail "the service does not start the installed server"
grep -q "^ExecStart=/usr/bin/birds-server " "$root/usr/lib/systemd/system/birds-server@.service" ||
  fail "the cluster's service does not start the installed server"
"$root/usr/share/birds-server/deploy/nginx-config" --content "$root/usr/share/birds-server/content" \
  --server 127.0.0.1:8081 >"$work/nginx.conf" || fail "nginx-config"
grep -q "location = /dl/" "$work/nginx.conf" || fail "nginx-config lists no content file"

"$root/usr/bin/birds" --version | grep -q "^birds " || fail "birds --version"
printf 'expect-scene IntroLayer\nexpect-node 10000\nwait 1\n' >"$work/start.scenario"
"$root/usr/bin/birds" --scenario "$work/start.scenario" --data-dir "$work/data" >"$work/game.out" 2>&1 ||
  { cat "$work/game.out"; fail "the installed game did not start"; }
if grep -q "no picture" "$work/data/birds.log"; then
  grep "no picture" "$work/data/birds.log" | head -3
  fail "the installed game misses pictures"
fi

"$root/usr/bin/birds-server" --listen 127.0.0.1:0 --db "sqlite:$work/server.db" >"$work/server.out" 2>&1 &
server=$!
for _ in $(seq 1 100); do
  grep -q "^listening " "$work/server.out" && break
  kill -0 "$server" 2>/dev/null || { cat "$work/server.out"; fail "the installed server stopped"; }
  sleep 0.1
done
grep -q "^listening " "$work/server.out" || fail "the installed server did not listen"
if grep -Eq "^content: .*(skipped|missing|no manifest)" "$work/server.out"; then
  cat "$work/server.out"
  fail "the installed server complained about its content"
fi
echo "packages ok: $(basename "$game_deb") $(basename "$server_deb")"
