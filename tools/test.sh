#!/usr/bin/env bash
# Installs what is missing, builds everything with tests (warnings are errors) and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
jobs=$(nproc)
cmake -S "$root" -B "$root/build/test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUSGAME_TESTS=ON -DBUSGAME_WERROR=ON >/dev/null
cmake --build "$root/build/test" -j "$jobs"
cd "$root/build/test"
ctest --output-on-failure -j "$jobs" "$@"
