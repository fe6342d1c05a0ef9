#!/usr/bin/env bash
# Fuzzes every target of tests/fuzz for SECONDS each, all at once (one core each), with clang's
# libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer. Each target starts from its
# seed corpus and regression cases; what it finds is kept in build/fuzz/findings/TARGET. A crash
# fails the run: add the crashing input to tests/fuzz/TARGET/regressions once it is fixed.
#   tools/fuzz.sh [SECONDS]   (default 60)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$root/build/fuzz"
bash "$root/tools/setup.sh"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBUSGAME_FUZZ=ON -DBUSGAME_SANITIZE=ON >/dev/null
targets=(scene project script prefs ghost replay)
cmake --build "$build" -j "${FUZZ_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
# The scratch files of the targets (the preference store syncs each write) live in memory.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
pids=()
for target in "${targets[@]}"; do
  work="$build/findings/$target"
  mkdir -p "$work/corpus" "$work/crashes"
  ( cd "$work" && "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$work/crashes/" \
      "$work/corpus" "$root/tests/fuzz/$target/corpus" "$root/tests/fuzz/$target/regressions" \
      >"$work/log.txt" 2>&1 ) &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || failed=1
  log="$build/findings/${targets[$i]}/log.txt"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  echo "fuzz_${targets[$i]}: ${runs:-?} executions in ${seconds} s$(ls "$build/findings/${targets[$i]}/crashes" | grep -q . && echo ', CRASHES in build/fuzz/findings/'"${targets[$i]}"'/crashes' || true)"
done
exit $failed
