#!/bin/bash
# The showcase under a real X server (Xvfb): the game's own `screenshot` output is checked, the
# in-process shot runs on the X driver, and real mouse clicks (xdotool) press the button and
# move the slider, as `click` and `slide` do.
# usage: xvfb_showcase.sh BUSGAME RENDER_TESTS SOURCE_DIR
set -u
game=$1 tests=$2 source=$3
source "$source/tests/support/xvfb_session.sh"
xvfb_tools_or_skip
xvfb_scratch_folder
cd "$work" || exit 1
common=(--assets "$source/assets" --prefs "$work/prefs.sqlite" --seed 1 --scene Showcase --width 1280 --height 720)

inner() {
  set -u
  status=0
  SDL_VIDEODRIVER=x11 "$game" "${common[@]}" --script "$source/tests/engine/render/scripts/showcase_shot.txt" || status=1
  BUSGAME_SHOT_FILE="$work/showcase_xvfb.png" "$tests" --gtest_filter='ShowcaseShotFile.*' || status=1
  SDL_VIDEODRIVER=x11 "$tests" --gtest_filter='ShowcaseShot.*' || status=1

  # Button centre and a quarter along the slider track, in pixels of a 1280x720 window.
  SDL_VIDEODRIVER=x11 "$game" "${common[@]}" --script "$source/tests/engine/render/scripts/showcase_mouse.txt" &
  pid=$!
  window=$(xvfb_focus_game)
  sleep 2
  xdotool mousemove --window "$window" 305 219 click 1
  sleep 1
  xdotool mousemove --window "$window" 147 361 click 1
  wait $pid || status=1
  exit $status
}
xvfb_run_inner 1280x720 inner game tests source work common
