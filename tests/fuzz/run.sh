#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) into build-fuzz/ and runs each for SECONDS
# (default 5), then prints its executions. A crash input lands in build-fuzz/tests/fuzz/crashes/NAME/;
# after the fix it is kept in tests/fuzz/regressions/NAME/ so every build replays it.
#   tests/fuzz/run.sh [SECONDS] [NAME...]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-5}
shift || true
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  names=($(sed -n 's/^birds_fuzz_target(\([a-z_]*\) .*/\1/p' tests/fuzz/CMakeLists.txt))
fi
bash scripts/deps
if [ ! -f build-fuzz/CMakeCache.txt ]; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBIRDS_FUZZ=ON >/dev/null
fi
targets=()
for n in "${names[@]}"; do targets+=(--target "fuzz_$n"); done
cmake --build build-fuzz -j"${BUILD_JOBS:-8}" "${targets[@]}" >/dev/null
status=0
for n in "${names[@]}"; do
  found=build-fuzz/tests/fuzz/found/$n crashes=build-fuzz/tests/fuzz/crashes/$n
  mkdir -p "$found" "$crashes"
  args=(-max_total_time="$seconds" -max_len=4096 -print_final_stats=1 -artifact_prefix="$crashes/")
  [ -f tests/fuzz/dict/$n.dict ] && args+=(-dict=tests/fuzz/dict/$n.dict)
  log=build-fuzz/tests/fuzz/$n.log
  if build-fuzz/bin/fuzz_"$n" "${args[@]}" "$found" tests/fuzz/corpus/"$n" >"$log" 2>&1; then
    result=ok
  else
    result="CRASH (see $log and $crashes)"
    status=1
  fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  [ -n "$execs" ] || execs=$(grep -o 'Done [0-9]* runs' "$log" | grep -o '[0-9]*' | tail -1)
  echo "fuzz_$n: ${execs:-?} executions in ${seconds}s: $result"
done
exit $status
