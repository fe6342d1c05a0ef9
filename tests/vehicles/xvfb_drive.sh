#!/bin/bash
# The kit car driven with real key presses under a real X server (Xvfb): xdotool holds the up
# arrow, then the down arrow, in the game's window while the script checks gears and brakes.
# usage: xvfb_drive.sh BUSGAME SOURCE_DIR
set -u
game=$1 source=$2
source "$source/tests/support/xvfb_session.sh"
xvfb_tools_or_skip
xvfb_scratch_folder
cd "$source" || exit 1

inner() {
  set -u
  SDL_VIDEODRIVER=x11 "$game" --assets tests/assets/cars --scene SurfaceStrips --prefs "$work/prefs.sqlite" \
    --seed 1 --width 960 --height 540 --script tests/vehicles/scripts/xvfb_drive.txt &
  pid=$!
  xvfb_focus_game >/dev/null
  sleep 2
  xdotool keydown Up
  # Held until the car is in third (the script moves on); then the brake.
  sleep 9
  xdotool keyup Up keydown Down
  sleep 8
  xdotool keyup Down
  wait $pid
}
xvfb_run_inner 960x540 inner game source work
