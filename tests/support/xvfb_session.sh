#!/bin/bash
# What the windowed tests share: a skip when the X tools are missing, a scratch folder that goes
# with the test, and, inside the X session, the game's window found and focused and a wait for a
# line the game's script prints. Sourced by the tests' own scripts.

# Exits 0 with a note when xvfb-run or xdotool is missing, so a machine without them skips.
xvfb_tools_or_skip() {
  if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
    echo "xvfb-run or xdotool missing: skipped"
    exit 0
  fi
}

# Sets work to a fresh scratch folder removed when the test ends.
xvfb_scratch_folder() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}

# Prints the id of the game's visible window once it is mapped, and gives it the keyboard.
xvfb_focus_game() {
  local window
  window=$(xdotool search --sync --onlyvisible --name "City Bus Rush" | head -n 1)
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  echo "$window"
}

# Waits until FILE has a line MARKER (exactly, or containing it with --within), while process PID
# lives, for at most 120 s. Returns 1 when the game ended or the time ran out first.
xvfb_await() {
  local grep_flags=-qx
  if [ "$1" = --within ]; then grep_flags=-q; shift; fi
  local file=$1 marker=$2 pid=$3
  for _ in $(seq 1 1200); do
    grep $grep_flags -- "$marker" "$file" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Runs the shell function INNER inside a fresh X server of SIZE (WxH), with the named variables
# and the functions above carried into it.
xvfb_run_inner() {
  local size=$1 inner=$2
  shift 2
  xvfb-run -a -s "-screen 0 ${size}x24" bash -c "$(declare -p "$@"); \
$(declare -f xvfb_focus_game xvfb_await "$inner"); $inner"
}
