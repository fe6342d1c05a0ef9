#!/bin/bash
# The game installed into a scratch prefix, as a player's machine has it: the files lie where
# desktops look for them; the executable runs from another directory on its installed assets
# (never on the source tree it was built from), says where it looked when they are gone, and
# still takes --assets; the launcher and the AppStream metadata pass their validators.
# usage: install_check.sh BUILD_DIR SOURCE_DIR APP_ID
set -u
build=$1 source=$2 id=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
status=0
fail() {
  echo "FAIL: $*"
  status=1
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; exit 1; }
game=$prefix/bin/busgame
for file in bin/busgame share/busgame/project.json share/busgame/scenes/MainMenu.scene.json \
  "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"; do
  [ -f "$prefix/$file" ] || fail "the install has no $file"
done
# Width x height from a PNG's header.
png_size() {
  od -An -tu1 -j16 -N8 "$1" 2>/dev/null |
    awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 "x" $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'
}
for size in 16 24 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "no ${size}x${size} icon at $icon"
done

"$game" --version | grep -q '^busgame ' || fail "--version of the installed game"

# From a directory with nothing of the game in it.
cd "$work" || exit 1
menu() {
  printf 'until static:Scene.active == "MainMenu" 10\nget static:Scene.active\n' |
    "$game" --headless --prefs :memory: --script - "$@" 2>"$work/err"
}
[ "$(menu)" = 'static:Scene.active = "MainMenu"' ] || fail "the installed game did not reach the main menu: $(cat "$work/err")"

# A stand-in assets root in the installed place: the installed game runs on it, not on the source tree.
mv "$prefix/share/busgame" "$work/installed-assets"
mkdir -p "$prefix/share/busgame/scenes"
cp "$source/tests/assets/automation/scenes/Plain.scene.json" "$prefix/share/busgame/scenes/"
echo '{"buildList": ["Plain"]}' >"$prefix/share/busgame/project.json"
shown=$(echo 'get static:Scene.active' | "$game" --headless --prefs :memory: --script - 2>"$work/err")
[ "$shown" = 'static:Scene.active = "Plain"' ] || fail "the installed game did not run on share/busgame: $shown $(cat "$work/err")"

# No assets at all: a usage error that names where it looked.
rm -rf "$prefix/share/busgame"
echo 'get static:Scene.active' | "$game" --headless --prefs :memory: --script - 2>"$work/err" >/dev/null
code=$?
[ $code -eq 2 ] || fail "without assets the game exited with $code, not 2"
grep -q "$prefix/share/busgame (beside the executable" "$work/err" || fail "the message does not say where it looked: $(cat "$work/err")"
# ... and --assets still names a root.
[ "$(menu --assets "$work/installed-assets")" = 'static:Scene.active = "MainMenu"' ] ||
  fail "--assets was not taken: $(cat "$work/err")"

# The validators, where the machine has them (tools/packages.txt installs both).
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  # The tree check also matches the metadata with its launcher.
  appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree"
fi
exit $status
