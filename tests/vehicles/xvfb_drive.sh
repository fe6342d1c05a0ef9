#!/bin/bash
# The kit car driven with real key presses under a real X server (Xvfb): xdotool holds the up
# arrow, then the down arrow, in the game's window while the script checks gears and brakes.
# usage: xvfb_drive.sh BUSGAME SOURCE_DIR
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
  SDL_VIDEODRIVER=x11 "$game" --assets tests/assets/cars --scene SurfaceStrips --prefs "$work/prefs.sqlite" \
    --seed 1 --width 960 --height 540 --script tests/vehicles/scripts/xvfb_drive.txt &
  pid=$!
  window=$(xdotool search --sync --onlyvisible --name "City Bus Rush" | head -n 1)
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  sleep 2
  xdotool keydown Up
  # Held until the car is in third (the script moves on); then the brake.
  sleep 9
  xdotool keyup Up keydown Down
  sleep 8
  xdotool keyup Down
  wait $pid
}
xvfb-run -a -s "-screen 0 960x540x24" bash -c "$(declare -p game source work); $(declare -f inner); inner"
