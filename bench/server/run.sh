#!/usr/bin/env bash
# Throughput of birds-server against nginx serving a static file of the same size, both on loopback
# with 64 connections (wrk; uploads through our own client, which counts them exactly), on a database
# of 100 000 owners and 1 000 000 records; then the same ranking requests while 200 slow and 2 000
# idle connections are open, floods of huge bodies and headers, a request with 1 000 byte ranges, a
# burst of 1 000 new connections and SIGTERM with slow clients, each against its quiet baseline in the
# same run.
# Prints "ratio NAME VALUE" lines. BUILD_DIR may name an existing build with -DBIRDS_BENCH=ON;
# SERVER_BIN may name another birds-server binary to measure (an older one, say).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
here="$root/bench/server"
build="${BUILD_DIR:-$root/build-bench}"
. "$here/wrk-figures.sh"
export BENCH_OWNERS="${BENCH_OWNERS:-100000}"
records="${BENCH_RECORDS:-1000000}"

need=()
command -v wrk >/dev/null || need+=(wrk)
command -v nginx >/dev/null || [ -x /usr/sbin/nginx ] || need+=(nginx-light)
command -v sqlite3 >/dev/null || need+=(sqlite3)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
nginx_bin="$(command -v nginx || echo /usr/sbin/nginx)"

if [ -z "${BUILD_DIR:-}" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBIRDS_BENCH=ON -DBIRDS_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target birds-server bench_server_seed bench_server_abuse bench_server_load -j8 >/dev/null
server_bin="${SERVER_BIN:-$build/bin/birds-server}"
abuse="$build/bin/bench_server_abuse"
load="$build/bin/bench_server_load"

work="$(mktemp -d /tmp/birds-bench-XXXXXX)"
server_pid=""; nginx_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "seeding $BENCH_OWNERS owners and $records records"
"$build/bin/bench_server_seed" "$work/bench.db" "$BENCH_OWNERS" "$records" 6 10
mkdir -p "$work/content/dl/hd"
printf 'fileno,name,type,ver\n1,birds01.png,1,1\n' >"$work/content/manifest.csv"
picture_bytes=262144
head -c "$picture_bytes" /dev/urandom >"$work/content/dl/hd/birds01.png"
cat >"$work/server.conf" <<CONF
rate_limit_per_second = 0
threads = 128
CONF
"$server_bin" --listen 127.0.0.1:0 --db "sqlite:$work/bench.db" --content "$work/content" \
  --config "$work/server.conf" >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 50); do grep -q '^listening' "$work/server.log" && break; sleep 0.1; done
port="$(sed -n 's/^listening 127.0.0.1:\([0-9]*\)$/\1/p' "$work/server.log" | head -1)"
[ -n "$port" ] || { echo "birds-server did not start"; cat "$work/server.log"; exit 1; }

# Static files as big as the two answers, for nginx.
ranking_answer="$(curl -s --noproxy '*' -d "&type=1&area_no=1&stage_no=1&ownerNo=1&key=$(printf '%032x' 1)" \
  "http://127.0.0.1:$port/stage_ranking.php")"
record_answer="$(curl -s --noproxy '*' -d "&area_no=1&stage_no=1&point=10&shipment=1&point_record=10&shipment_record=1&status_info=2&ownerNo=1&key=$(printf '%032x' 1)" \
  "http://127.0.0.1:$port/reg_record.php")"
mkdir -p "$work/www"
# nginx's workers may run as another user.
chmod o+rx "$work" "$work/www"
head -c "${#ranking_answer}" /dev/zero | tr '\0' 'x' >"$work/www/ranking.txt"
head -c "${#record_answer}" /dev/zero | tr '\0' 'x' >"$work/www/record.txt"
echo "answer sizes: stage_ranking ${#ranking_answer} bytes, reg_record ${#record_answer} bytes"

# A port nobody listens on may still be held by a connection's own end: nginx then cannot bind it
# and the next one is tried.
start_nginx() {
  cat >"$work/nginx.conf" <<CONF
worker_processes auto;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
daemon off;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path $work/tmp-body;
  proxy_temp_path $work/tmp-proxy;
  fastcgi_temp_path $work/tmp-fastcgi;
  uwsgi_temp_path $work/tmp-uwsgi;
  scgi_temp_path $work/tmp-scgi;
  keepalive_requests 1000000;
  default_type text/plain;
  server { listen 127.0.0.1:$nginx_port; root $work/www; }
}
CONF
  "$nginx_bin" -c "$work/nginx.conf" -p "$work" 2>>"$work/nginx-error.log" &
  nginx_pid=$!
  for _ in $(seq 100); do
    (echo >"/dev/tcp/127.0.0.1/$nginx_port") 2>/dev/null && return 0
    kill -0 "$nginx_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill "$nginx_pid" 2>/dev/null || true
  wait "$nginx_pid" 2>/dev/null || true
  nginx_pid=""
  return 1
}
nginx_port=$port
for _ in $(seq 20); do
  nginx_port=$((nginx_port + 1))
  (echo >"/dev/tcp/127.0.0.1/$nginx_port") 2>/dev/null && continue
  start_nginx && break
done
[ -n "$nginx_pid" ] || { echo "nginx did not start"; cat "$work/nginx-error.log"; exit 1; }

bench() { # name url [script]
  local out="$work/$1.txt"
  if [ -n "${3:-}" ]; then
    wrk -t"$wrk_threads" -c"$connections" -d"${duration}s" --latency -s "$3" "$2" >"$out"
  else
    wrk -t"$wrk_threads" -c"$connections" -d"${duration}s" --latency "$2" >"$out"
  fi
  echo "figure $1 rps $(rps "$out") p99_ms $(p99ms "$out") $(grep -o 'Non-2xx.*\|Socket errors.*' "$out" | tr '\n' ' ')"
}

bench nginx_ranking "http://127.0.0.1:$nginx_port/ranking.txt"
bench stage_ranking "http://127.0.0.1:$port/" "$here/stage_ranking.lua"
# Uploads, and nginx beside them, through our own client: it waits for every answer it is owed, so
# the uploads it counts are all there are.
"$load" "$nginx_port" "$duration" "$connections" "$wrk_threads" get /record.txt >"$work/nginx_record.txt"
echo "figure nginx_record rps $(rps "$work/nginx_record.txt") p99_ms $(p99ms "$work/nginx_record.txt")"
before="$(sqlite3 "$work/bench.db" 'SELECT COUNT(*) FROM records')"
"$load" "$port" "$duration" "$connections" "$wrk_threads" upload >"$work/reg_record.txt"
after="$(sqlite3 "$work/bench.db" 'SELECT COUNT(*) FROM records')"
count() { sed -n "s/^$1 \([0-9]*\)/\1/p" "$work/reg_record.txt"; }
acknowledged="$(count acknowledged)"
refused="$(count refused)"
unanswered="$(count unanswered)"
stored=$((after - before))
echo "figure reg_record rps $(rps "$work/reg_record.txt") p99_ms $(p99ms "$work/reg_record.txt")"
echo "figure reg_record acknowledged $acknowledged refused $refused unanswered $unanswered stored $stored"

ratio stage_ranking_rps_vs_nginx "$(rps "$work/stage_ranking.txt")" "$(rps "$work/nginx_ranking.txt")"
ratio reg_record_rps_vs_nginx "$(rps "$work/reg_record.txt")" "$(rps "$work/nginx_record.txt")"
ratio stage_ranking_p99_vs_nginx "$(p99ms "$work/stage_ranking.txt")" "$(p99ms "$work/nginx_ranking.txt")"
ratio reg_record_p99_vs_nginx "$(p99ms "$work/reg_record.txt")" "$(p99ms "$work/nginx_record.txt")"
ratio reg_record_stored_per_acknowledged "$stored" "$acknowledged"
# Every upload got its answer, so the rows stored are exactly the uploads acknowledged.
if [ "$unanswered" -ne 0 ] || [ "$acknowledged" -eq 0 ] || [ "$stored" -ne "$acknowledged" ]; then
  echo "count check failed: $acknowledged acknowledged, $unanswered unanswered, $stored stored"
  exit 1
fi
echo "count check passed: every acknowledged record is stored, nothing else"

# Under abuse: slow clients are reopened as the server cuts them, so 200 stay open throughout.
vm() { sed -n "s/^$1:[[:space:]]*\([0-9]*\) kB/\1/p" "/proc/$server_pid/status"; }
"$abuse" hold "$port" 200 2000 $((duration + 8)) >"$work/hold.txt" &
hold_pid=$!
sleep 4
bench stage_ranking_abuse "http://127.0.0.1:$port/" "$here/stage_ranking.lua"
wait "$hold_pid"
echo "figure abuse $(cat "$work/hold.txt")"
ratio stage_ranking_p99_under_abuse_vs_quiet "$(p99ms "$work/stage_ranking_abuse.txt")" "$(p99ms "$work/stage_ranking.txt")"
ratio stage_ranking_rps_under_abuse_vs_quiet "$(rps "$work/stage_ranking_abuse.txt")" "$(rps "$work/stage_ranking.txt")"

# Memory: the peak (VmHWM) after the floods against the peak of all the wrk runs before them.
peak_before="$(vm VmHWM)"
for kind in chunked unframed header; do echo "figure $("$abuse" flood "$port" "$kind" 200)"; done
flood_pids=()
for _ in 1 2 3 4; do
  "$abuse" flood "$port" chunked 200 >>"$work/floods.txt" &
  flood_pids+=($!)
done
wait "${flood_pids[@]}"
echo "figure four chunked floods at once answered: $(sed 's/.*answered //' "$work/floods.txt" | tr '\n' ' ')"
"$abuse" ranges "$port" /dl/hd/birds01.png 1000 >"$work/ranges.txt"
echo "figure $(cat "$work/ranges.txt") file $picture_bytes bytes"
peak_after="$(vm VmHWM)"
echo "figure memory VmHWM_kB before_floods $peak_before after_floods $peak_after VmRSS_kB now $(vm VmRSS)"
ratio peak_memory_after_floods_vs_before "$peak_after" "$peak_before"
ratio ranges_answer_bytes_vs_file "$(sed -n 's/.*answer \([0-9]*\) bytes.*/\1/p' "$work/ranges.txt")" "$picture_bytes"
"$abuse" burst "$port" 1000 >"$work/burst.txt"
echo "figure $(cat "$work/burst.txt")"
ratio burst_answered_share "$(sed -n 's/.*answered \([0-9]*\)/\1/p' "$work/burst.txt")" 1000

# SIGTERM while 200 slow clients are open: seconds to exit against the 10 s grace default.
"$abuse" hold "$port" 200 0 30 >/dev/null &
hold_pid=$!
sleep 3
start=$(date +%s.%N)
kill -TERM "$server_pid"
code=0
for _ in $(seq 300); do kill -0 "$server_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$server_pid" 2>/dev/null; then code=timeout; kill -KILL "$server_pid"; fi
wait "$server_pid" || code=$?
end=$(date +%s.%N)
server_pid=""
kill "$hold_pid" 2>/dev/null || true
seconds="$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }')"
echo "figure sigterm_with_slow_clients seconds $seconds exit $code"
ratio sigterm_seconds_vs_grace "$seconds" 10
