#!/bin/bash
# The Debian package (cpack -G DEB into a scratch folder): its dependencies are the runtime
# packages of what the game links and opens, never a -dev package; it holds the game, its assets,
# the launcher, the metadata and the icons under /usr; unpacked, the game reaches the main menu.
# usage: package_check.sh BUILD_DIR APP_ID
set -u
build=$1 id=$2
if ! command -v cpack >/dev/null || ! command -v dpkg-shlibdeps >/dev/null; then
  echo "cpack or dpkg-shlibdeps missing: skipped"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() {
  echo "FAIL: $*"
  status=1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
package=$(ls "$work"/busgame_*.deb 2>/dev/null | head -n 1)
[ -n "$package" ] || { cat "$work/cpack.log"; echo "FAIL: no package written"; exit 1; }

depends=$(dpkg-deb -f "$package" Depends)
echo "Depends: $depends"
for wanted in libsdl2-2.0-0 libepoxy0 libbullet libopenal1 libsqlite3-0 libfmt libstb0 libgl1 fonts-dejavu-core; do
  grep -q "\b$wanted" <<<"$depends" || fail "the package does not depend on $wanted"
done
grep -q -- '-dev\b' <<<"$depends" && fail "the package depends on a -dev package"

dpkg-deb -c "$package" >"$work/contents"
for file in usr/bin/busgame usr/share/busgame/project.json "usr/share/applications/$id.desktop" \
  "usr/share/metainfo/$id.metainfo.xml" "usr/share/icons/hicolor/512x512/apps/$id.png"; do
  grep -q " \./$file\$" "$work/contents" || fail "the package has no /$file"
done

dpkg-deb -x "$package" "$work/root"
cd "$work" || exit 1
shown=$(printf 'until static:Scene.active == "MainMenu" 10\nget static:Scene.active\n' |
  "$work/root/usr/bin/busgame" --headless --prefs :memory: --script - 2>"$work/err")
[ "$shown" = 'static:Scene.active = "MainMenu"' ] || fail "the unpacked game did not reach the main menu: $(cat "$work/err")"
exit $status
