# Sourced by the server benchmarks: wrk's settings and its figures, and the ratio lines they print.
duration="${BENCH_SECONDS:-10}"
# Requests in flight at once; BENCH_CONNECTIONS changes it.
connections="${BENCH_CONNECTIONS:-64}"
wrk_threads="${BENCH_WRK_THREADS:-4}"

# wrk prints "Requests/sec: N" and, with --latency, "99%  1.23ms".
rps() { sed -n 's/^Requests\/sec: *\([0-9.]*\).*/\1/p' "$1" | grep . || echo 0; }
p99ms() {
  sed -n 's/^ *99% *\([0-9.]*\)\([a-z]*\).*/\1 \2/p' "$1" |
    awk '{v=$1; if ($2=="us") v/=1000; else if ($2=="s") v*=1000; printf "%.3f", v}'
}
ratio() { awk -v a="$2" -v b="$3" -v n="$1" 'BEGIN { printf "ratio %s %.3f\n", n, (b > 0 ? a / b : 0) }'; }
