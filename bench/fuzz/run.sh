#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) into build-fuzz/ and runs each for SECONDS
# (default 5), at most FUZZ_JOBS (default 4) at once, one core each. With FUZZ_RUNS set, each runs
# for that many executions instead. Prints per target
#   ratio fuzz_NAME_execs_per_s VALUE
#   fuzz_NAME_executions N (ok | CRASH)
# and the totals. A crash input lands in build-fuzz/tests/fuzz/crashes/NAME/; after the fix it is
# kept in tests/fuzz/regressions/NAME/ so that every build replays it.
#   bench/fuzz/run.sh [SECONDS] [NAME...]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-5}
shift || true
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  mapfile -t names < <(sed -n 's/^birds_fuzz_target(\([a-z_]*\) .*/\1/p' tests/fuzz/CMakeLists.txt)
fi
jobs=${FUZZ_JOBS:-4}
export LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
bash scripts/deps
if [ ! -f build-fuzz/CMakeCache.txt ]; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBIRDS_FUZZ=ON >/dev/null
fi
targets=()
for n in "${names[@]}"; do targets+=(--target "fuzz_$n"); done
cmake --build build-fuzz -j"${BUILD_JOBS:-8}" "${targets[@]}" >/dev/null

# One target: its log holds libFuzzer's final statistics; its status file says ok or CRASH.
run_one() {
  local n=$1 found=build-fuzz/tests/fuzz/found/$1 crashes=build-fuzz/tests/fuzz/crashes/$1
  mkdir -p "$found" "$crashes"
  # A hang is a finding too: an input that runs past FUZZ_TIMEOUT seconds is kept as a timeout.
  local args=(-max_len=4096 -timeout="${FUZZ_TIMEOUT:-30}" -print_final_stats=1 -artifact_prefix="$crashes/")
  if [ -n "${FUZZ_RUNS:-}" ]; then args+=(-runs="$FUZZ_RUNS"); else args+=(-max_total_time="$seconds"); fi
  [ -f "tests/fuzz/dict/$n.dict" ] && args+=(-dict="tests/fuzz/dict/$n.dict")
  local inputs=("tests/fuzz/corpus/$n")
  [ -d "tests/fuzz/regressions/$n" ] && inputs+=("tests/fuzz/regressions/$n")
  local start end
  start=$(date +%s.%N)
  if build-fuzz/bin/fuzz_"$n" "${args[@]}" "$found" "${inputs[@]}" >"build-fuzz/tests/fuzz/$n.log" 2>&1; then
    echo ok >"build-fuzz/tests/fuzz/$n.status"
  else
    echo "CRASH (see build-fuzz/tests/fuzz/$n.log and $crashes)" >"build-fuzz/tests/fuzz/$n.status"
  fi
  end=$(date +%s.%N)
  echo "$start $end" >"build-fuzz/tests/fuzz/$n.time"
}

running=0
for n in "${names[@]}"; do
  run_one "$n" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

status=0 total=0
for n in "${names[@]}"; do
  log=build-fuzz/tests/fuzz/$n.log
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  [ -n "$execs" ] || execs=$(grep -o 'Done [0-9]* runs' "$log" | grep -o '[0-9]*' | tail -1 || true)
  execs=${execs:-0}
  read -r start end <"build-fuzz/tests/fuzz/$n.time"
  result=$(cat "build-fuzz/tests/fuzz/$n.status")
  [ "$result" = ok ] || status=1
  awk -v n="$n" -v e="$execs" -v s="$start" -v t="$end" \
    'BEGIN { d = t - s; if (d <= 0) d = 1; printf "ratio fuzz_%s_execs_per_s %.0f\n", n, e / d }'
  echo "fuzz_${n}_executions $execs ($result)"
  total=$((total + execs))
done
echo "fuzz_targets ${#names[@]}"
echo "fuzz_total_executions $total"
exit $status
