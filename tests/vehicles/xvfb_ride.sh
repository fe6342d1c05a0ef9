#!/bin/bash
# The kit motorbike ridden with real key presses under a real X server (Xvfb): once the script
# says the race is on, xdotool holds the up arrow, adds the right arrow for a moment, then
# brakes with the down arrow, while the script checks gears, lean and brake lights.
# usage: xvfb_ride.sh BUSGAME SOURCE_DIR
set -u
game=$1 source=$2
source "$source/tests/support/xvfb_session.sh"
xvfb_tools_or_skip
xvfb_scratch_folder
cd "$source" || exit 1

inner() {
  set -u
  SDL_VIDEODRIVER=x11 "$game" --scene ArcadeCity --prefs "$work/prefs.sqlite" --seed 1 --width 960 --height 540 \
    --script tests/vehicles/scripts/xvfb_ride.txt >"$work/out.txt" 2>&1 &
  pid=$!
  xvfb_focus_game >/dev/null
  xvfb_await --within "$work/out.txt" RIDING "$pid"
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
xvfb_run_inner 960x540 inner game source work
