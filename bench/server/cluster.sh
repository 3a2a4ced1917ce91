#!/usr/bin/env bash
# Throughput of the cluster deploy/local-cluster starts (PostgreSQL, 3 birds-server processes, nginx in
# front) against one process on the same database behind the same nginx, and against nginx serving a
# static file of the same size, all in one run with 64 connections. Where the time goes: CPU
# seconds of each program during each run, and what PostgreSQL's sessions wait for.
# Prints "ratio NAME VALUE" lines. BUILD_DIR may name an existing build with -DBIRDS_BENCH=ON.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
here="$root/bench/server"
build="${BUILD_DIR:-$root/build-bench}"
. "$here/wrk-figures.sh"
servers="${BENCH_SERVERS:-3}"
export BENCH_OWNERS="${BENCH_OWNERS:-1000}"

command -v wrk >/dev/null || {
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends wrk
}
if [ -z "${BUILD_DIR:-}" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBIRDS_BENCH=ON -DBIRDS_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target birds-server bench_server_load content -j8 >/dev/null

work="$(mktemp -d /tmp/birds-bench-cluster-XXXXXX)"
chmod 755 "$work"
cluster="$work/cluster"
cleanup() {
  bash "$root/deploy/local-cluster" stop "$cluster" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

# As many workers as database connections (BENCH_THREADS changes it; with more, uploads queue up
# into bigger shared transactions).
printf 'threads = %s\ndb_pool_size = 16\n' "${BENCH_THREADS:-16}" >"$work/server.conf"
bash "$root/deploy/local-cluster" start "$cluster" --servers "$servers" --port 0 --rate 0 \
  --server-bin "$build/bin/birds-server" --content "$build/content/server" --config "$work/server.conf"
# shellcheck disable=SC1091
. "$cluster/cluster.env"
read -r -a ports <<<"$SERVER_PORTS"
cluster_url=$NGINX_URL
sql() { "$POSTGRES_BIN/psql" -X -A -t -q -h "$cluster/postgres" -U birds -d birds -c "$1"; }

# Owners 1..N registered in order on the empty database, each with the key the benchmark clients send.
for n in $(seq "$BENCH_OWNERS"); do
  [ "$n" -eq 1 ] || echo next
  printf 'url = "%sowners.php"\ndata = "&ownerName=bench%d&uuid=bench%d&key=%032x"\n' \
    "$cluster_url" "$n" "$n" "$n"
done >"$work/owners.curl"
curl -s --noproxy '*' -K "$work/owners.curl" >/dev/null
[ "$(sql 'SELECT COUNT(*) FROM owners')" = "$BENCH_OWNERS" ] || { echo "owners not registered"; exit 1; }

# The same nginx also serves one process alone and static files as big as the answers.
static() { # name answer
  head -c "${#2}" /dev/zero | tr '\0' 'x' >"$work/www/$1.txt"
  echo "answer size: $1 ${#2} bytes"
}
mkdir -p "$work/www"
static record "$(curl -s --noproxy '*' -d "&area_no=1&stage_no=1&point=10&shipment=1&point_record=10&shipment_record=1&status_info=2&ownerNo=1&key=$(printf '%032x' 1)" \
  "${cluster_url}reg_record.php")"
free_port() {
  local p=$((20000 + RANDOM % 12000))
  while (echo >"/dev/tcp/127.0.0.1/$p") 2>/dev/null; do p=$((p + 1)); done
  echo "$p"
}
single_port=$(free_port)
static_port=$(free_port)
bash "$root/deploy/nginx-config" --name single --content "$build/content/server" \
  --server "127.0.0.1:${ports[0]}" --listen "127.0.0.1:$single_port" --rate 0 >>"$cluster/nginx/birds.conf"
printf 'server { listen 127.0.0.1:%s; root %s; default_type text/plain; }\n' \
  "$static_port" "$work/www" >>"$cluster/nginx/birds.conf"
"$NGINX_BIN" -p "$cluster/nginx" -c "$cluster/nginx/nginx.conf" -e "$cluster/nginx/error.log" -s reload
for _ in $(seq 100); do (echo >"/dev/tcp/127.0.0.1/$static_port") 2>/dev/null && break; sleep 0.05; done
sleep 0.5

# CPU seconds (user + system) of the given processes and their children, summed. Only this cluster's
# processes count: other programs on the machine may run the same binaries.
cpu_seconds() {
  local ticks=0 f stat fields roots=" $* "
  for f in /proc/[0-9]*/stat; do
    stat=$(cat "$f" 2>/dev/null) || continue
    read -r -a fields <<<"${stat##*) }"
    local pid=${f#/proc/}
    pid=${pid%/stat}
    [[ "$roots" == *" $pid "* || "$roots" == *" ${fields[1]} "* ]] || continue
    ticks=$((ticks + fields[11] + fields[12]))
  done
  awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", t / hz }'
}
server_pids() { cat "$cluster"/server-*.pid | tr '\n' ' '; }
postgres_pid() { head -1 "$cluster/postgres/data/postmaster.pid"; }
nginx_pid() { cat "$cluster/nginx/nginx.pid"; }
programs=(server_pids postgres_pid nginx_pid)
# What PostgreSQL's busy sessions wait for, sampled every 0.1 s while wrk runs.
sample_waits() {
  while :; do
    sql "SELECT COALESCE(wait_event_type || ':' || wait_event, 'CPU') FROM pg_stat_activity
         WHERE state = 'active' AND pid <> pg_backend_pid() AND backend_type = 'client backend'" || true
    sleep 0.1
  done >"$1"
}

bench() { # name url [script | upload]
  local out="$work/$1.txt" before=() p i sampler port
  for p in "${programs[@]}"; do before+=("$(cpu_seconds $($p))"); done
  sample_waits "$work/$1.waits" &
  sampler=$!
  # Uploads, and nginx's file beside them, through our own client: it waits for every answer it is
  # owed, so the uploads it counts are all there are.
  port=$(sed -n 's|^http://127.0.0.1:\([0-9]*\)/.*|\1|p' <<<"$2")
  if [ "${3:-}" = upload ]; then
    "$build/bin/bench_server_load" "$port" "$duration" "$connections" "$wrk_threads" upload >"$out"
  elif [ "$1" = nginx_record ]; then
    "$build/bin/bench_server_load" "$port" "$duration" "$connections" "$wrk_threads" get "/${2#http://*/}" >"$out"
  else
    wrk -t"$wrk_threads" -c"$connections" -d"${duration}s" --latency ${3:+-s "$3"} "$2" >"$out"
  fi
  kill "$sampler"
  wait "$sampler" 2>/dev/null || true
  local cpu=""
  for i in "${!programs[@]}"; do
    cpu+=" ${programs[$i]%_pid*} $(awk -v a="${before[$i]}" -v b="$(cpu_seconds $(${programs[$i]}))" \
      'BEGIN { printf "%.1f", b - a }')"
  done
  echo "figure $1 rps $(rps "$out") p99_ms $(p99ms "$out") $(grep -o 'Non-2xx.*\|Socket errors.*' "$out" | tr '\n' ' ')"
  echo "figure $1 cpu_seconds$cpu"
  echo "figure $1 postgres_waits $(sort "$work/$1.waits" | uniq -c | sort -rn | head -5 | awk '{printf "%s %s  ", $2, $1}')"
}
uploads() { # name url
  local before after acknowledged unanswered stored
  before=$(sql 'SELECT COUNT(*) FROM records')
  bench "$1" "$2" upload
  after=$(sql 'SELECT COUNT(*) FROM records')
  acknowledged=$(sed -n 's/^acknowledged \([0-9]*\)/\1/p' "$work/$1.txt")
  unanswered=$(sed -n 's/^unanswered \([0-9]*\)/\1/p' "$work/$1.txt")
  stored=$((after - before))
  echo "figure $1 acknowledged $acknowledged refused $(sed -n 's/^refused \([0-9]*\)/\1/p' "$work/$1.txt") unanswered $unanswered stored $stored"
  ratio "$1_stored_per_acknowledged" "$stored" "$acknowledged"
  # Every upload got its answer, so the rows stored are exactly the uploads acknowledged.
  if [ "$unanswered" -ne 0 ] || [ "$acknowledged" -eq 0 ] || [ "$stored" -ne "$acknowledged" ]; then
    echo "count check failed: $acknowledged acknowledged, $unanswered unanswered, $stored stored"
    exit 1
  fi
}

bench nginx_record "http://127.0.0.1:$static_port/record.txt"
uploads reg_record_1 "http://127.0.0.1:$single_port/"
uploads "reg_record_$servers" "$cluster_url"
# The rankings the uploads made.
static ranking "$(curl -s --noproxy '*' -d "&type=1&area_no=1&stage_no=1&ownerNo=1&key=$(printf '%032x' 1)" \
  "${cluster_url}stage_ranking.php")"
bench nginx_ranking "http://127.0.0.1:$static_port/ranking.txt"
bench "stage_ranking_$servers" "$cluster_url" "$here/stage_ranking.lua"

ratio "cluster_reg_record_rps_${servers}_vs_1" "$(rps "$work/reg_record_$servers.txt")" "$(rps "$work/reg_record_1.txt")"
ratio cluster_reg_record_rps_vs_nginx "$(rps "$work/reg_record_$servers.txt")" "$(rps "$work/nginx_record.txt")"
ratio cluster_stage_ranking_rps_vs_nginx "$(rps "$work/stage_ranking_$servers.txt")" "$(rps "$work/nginx_ranking.txt")"
ratio cluster_stage_ranking_p99_vs_nginx "$(p99ms "$work/stage_ranking_$servers.txt")" "$(p99ms "$work/nginx_ranking.txt")"
echo "count check passed: every acknowledged record is stored, nothing else"
