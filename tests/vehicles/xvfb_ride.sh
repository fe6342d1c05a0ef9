#!/bin/bash
# The kit motorbike ridden with real key presses under a real X server (Xvfb): once the script
# says the race is on, xdotool holds the up arrow, adds the right arrow for a moment, then
# brakes with the down arrow, while the script checks gears, lean and brake lights.
# usage: xvfb_ride.sh BUSGAME SOURCE_DIR
set -u
game=$1 source=$2
if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
  echo "xvfb-run or xdotool missing: skipped"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$source" || exit 1

inner() {
  set -u
  SDL_VIDEODRIVER=x11 "$game" --scene ArcadeCity --prefs "$work/prefs.sqlite" --seed 1 --width 960 --height 540 \
    --script tests/vehicles/scripts/xvfb_ride.txt >"$work/out.txt" 2>&1 &
  pid=$!
  window=$(xdotool search --sync --onlyvisible --name "City Bus Rush" | head -n 1)
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  for _ in $(seq 1 600); do
    grep -q RIDING "$work/out.txt" && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  xdotool keydown Up
  sleep 5
  xdotool keydown Right
  sleep 1.2
  xdotool keyup Right keyup Up keydown Down
  sleep 3
  xdotool keyup Down
  wait $pid
  status=$?
  cat "$work/out.txt"
  return $status
}
xvfb-run -a -s "-screen 0 960x540x24" bash -c "$(declare -p game source work); $(declare -f inner); inner"
