# Every third-party library comes from a Debian package (tools/packages.txt).
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED)
find_package(glm REQUIRED)
find_package(Bullet REQUIRED)
find_package(OpenAL REQUIRED)
find_package(Freetype REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(fmt REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

# Bullet's own CMake config names a library that does not exist; wrap the FindBullet results.
add_library(bullet INTERFACE IMPORTED)
set_target_properties(bullet PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${BULLET_INCLUDE_DIRS}"
  INTERFACE_LINK_LIBRARIES "${BULLET_LIBRARIES}")

# Debian's imgui.pc omits its dependencies, and --as-needed would then drop FreeType.
add_library(imgui STATIC IMPORTED)
set_target_properties(imgui PROPERTIES
  IMPORTED_LOCATION /usr/lib/x86_64-linux-gnu/libimgui.a
  INTERFACE_INCLUDE_DIRECTORIES "/usr/include/imgui;/usr/include/imgui/backends"
  INTERFACE_LINK_LIBRARIES "PkgConfig::STB;Freetype::Freetype;SDL2::SDL2;dl")

if(BUSGAME_TESTS)
  find_package(GTest REQUIRED)
  find_package(benchmark REQUIRED)
endif()
