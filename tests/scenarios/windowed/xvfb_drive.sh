#!/bin/bash
# Level 1 in a real window under Xvfb, driven as a person at the keyboard does: xdotool sends
# real X key events (W, then A, then D) to the game's window, and the game's script checks
# that the bus speeds up and turns each way; the screenshots it takes must be real pictures.
# usage: xvfb_drive.sh BUSGAME SOURCE_DIR
set -u
game=$1 source=$2
if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
  echo "xvfb-run or xdotool missing: skipped"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

inner() {
  set -u
  SDL_VIDEODRIVER=x11 "$game" --assets "$source/assets" --prefs "$work/prefs.sqlite" --seed 1 \
    --scene Gameplay --width 1280 --height 720 --script "$source/tests/scenarios/windowed/drive_keys.txt" \
    >"$work/out.txt" 2>"$work/err.txt" &
  pid=$!
  # Waits until the game has printed MARKER (or has ended, or 120 s have passed).
  await() {
    for _ in $(seq 1 1200); do
      grep -qx "$1" "$work/out.txt" && return 0
      kill -0 "$pid" 2>/dev/null || return 1
      sleep 0.1
    done
    return 1
  }
  window=$(xdotool search --sync --onlyvisible --name "City Bus Rush" | head -n 1)
  xdotool windowfocus --sync "$window"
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
xvfb-run -a -s "-screen 0 1280x720x24" \
  bash -c "$(declare -p game source work); $(declare -f inner); inner"
