# The game as Linux games install: the executable in bin/, its assets in share/busgame/ (where it
# looks for them beside bin/), a launcher, icons and AppStream metadata where desktops find them;
# and a Debian package of the same (cpack -G DEB in a Release build).
set(BUSGAME_APP_ID org.citybusrush.CityBusRush)
set(BUSGAME_WEB_URL "https://citybusrush.example" CACHE STRING "the game's web address (AppStream homepage and screenshot)")
# The date of the release that the project version names.
set(BUSGAME_RELEASE_DATE 2026-12-25)
set(packaging "${CMAKE_SOURCE_DIR}/packaging")

install(TARGETS busgame RUNTIME DESTINATION bin)
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION share/busgame)
install(FILES "${packaging}/${BUSGAME_APP_ID}.desktop" DESTINATION share/applications)
configure_file("${packaging}/${BUSGAME_APP_ID}.metainfo.xml.in"
               "${CMAKE_BINARY_DIR}/packaging/${BUSGAME_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/packaging/${BUSGAME_APP_ID}.metainfo.xml" DESTINATION share/metainfo)
# tools/icon/make_icon.py paints these.
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES "${packaging}/icons/${size}x${size}.png" DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME "${BUSGAME_APP_ID}.png")
endforeach()

set(CPACK_PACKAGE_NAME busgame)
set(CPACK_PACKAGE_VENDOR "City Bus Rush developers")
set(CPACK_PACKAGE_CONTACT "City Bus Rush developers <maintainers@users.noreply.c-seed-a9e5a40f.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "City Bus Rush: race a city bus against rival buses and the clock")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "A 3D bus-racing game: race your bus around a city circuit against rival\n"
  "buses and the clock, picking up passengers at the stations on the way.\n"
  "Winning pays cash and unlocks the next level; buy and paint buses in the store.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${BUSGAME_WEB_URL}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries the executable links (SDL2, libepoxy, Bullet, OpenAL Soft, SQLite, fmt,
# stb) come from dpkg-shlibdeps. What it cannot see: the GL and EGL libraries that libepoxy opens
# at run time, and the DejaVu fonts that the UI reads.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, fonts-dejavu-core")
include(CPack)
