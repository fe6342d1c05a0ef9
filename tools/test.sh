#!/usr/bin/env bash
# Installs what is missing, builds everything with tests (warnings are errors) under
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test: a sanitizer report
# (memory error, leak, undefined behaviour) ends its process with an error and fails its test.
# The fuzz targets only replay their seed corpus and regression cases here; tools/fuzz.sh fuzzes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
jobs=${JOBS:-$(nproc)}
build="$root/build/asan"
# -O1 with line tables only: the usual sanitizer build, and half the compile time of -O2 -g,
# which keeps CI on two cores well inside its time.
flags="-O1 -g1 -DNDEBUG"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" \
  -DBUSGAME_TESTS=ON -DBUSGAME_WERROR=ON -DBUSGAME_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$jobs"

# Leaks are suppressed only in named system libraries (tools/lsan.supp). Mesa's software driver
# is unloaded before the leak check runs, which leaves its leaks without a name; loaded up front
# it stays, and its leaks are named like any other library's.
# A report exits with a status of its own (leaks 23), never one a test expects of a bad run.
export ASAN_OPTIONS="detect_leaks=1:exitcode=86:verify_asan_link_order=0:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=86"
driver=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so
[ -f "$driver" ] && export LD_PRELOAD="$driver${LD_PRELOAD:+:$LD_PRELOAD}"
cd "$build"
ctest --output-on-failure -j "$jobs" "$@"
