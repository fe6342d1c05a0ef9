#!/bin/bash
# Level 1 in a real window under Xvfb, driven as a person at the keyboard does: xdotool sends
# real X key events (W, then A, then D) to the game's window, and the game's script checks
# that the bus speeds up and turns each way; the screenshots it takes must be real pictures.
# usage: xvfb_drive.sh BUSGAME SOURCE_DIR
set -u
game=$1 source=$2
source "$source/tests/support/xvfb_session.sh"
xvfb_tools_or_skip
xvfb_scratch_folder
cd "$work" || exit 1

inner() {
  set -u
  SDL_VIDEODRIVER=x11 "$game" --assets "$source/assets" --prefs "$work/prefs.sqlite" --seed 1 \
    --scene Gameplay --width 1280 --height 720 --script "$source/tests/scenarios/windowed/drive_keys.txt" \
    >"$work/out.txt" 2>"$work/err.txt" &
  pid=$!
  await() { xvfb_await "$work/out.txt" "$1" "$pid"; }
  xvfb_focus_game >/dev/null
  status=0
  if await GO; then
    xdotool keydown w
    await FAST && xdotool keydown a
    await LEFT && xdotool keyup a && xdotool keydown d
    await RIGHT
  fi
  xdotool keyup d keyup a keyup w
  wait "$pid" || status=1
  cat "$work/out.txt"
  cat "$work/err.txt" >&2
  for shot in drive_fast drive_left drive_right; do
    size=$(stat -c %s "$work/$shot.png" 2>/dev/null || echo 0)
    if [ "$size" -lt 100000 ]; then
      echo "$shot.png is missing or blank ($size bytes)" >&2
      status=1
    fi
  done
  if [ -n "${BUSGAME_KEEP_SHOTS:-}" ]; then cp "$work"/drive_*.png "$BUSGAME_KEEP_SHOTS"/ 2>/dev/null; fi
  exit $status
}
xvfb_run_inner 1280x720 inner game source work
