# Helpers that give every project target the same standard, warnings and include root.

# Project libraries register their types from static initialisers, which a plain static link
# would drop: every project library is linked whole. Third-party libraries link as usual.
function(busgame_wrap_deps out)
  set(wrapped "")
  foreach(dep ${ARGN})
    if(dep MATCHES "^(engine|game|app|test)_" OR dep STREQUAL "kestrel")
      list(APPEND wrapped "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
    else()
      list(APPEND wrapped "${dep}")
    endif()
  endforeach()
  set(${out} "${wrapped}" PARENT_SCOPE)
endfunction()

function(busgame_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # GCC 12 reports impossible overlaps and overflows inside libstdc++'s string and vector copies
  # when optimising (GCC bugs 105329, 106199); they say nothing about our code, so they stay
  # warnings, never errors.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-error=restrict -Wno-error=stringop-overflow)
  endif()
  if(BUSGAME_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# busgame_library(NAME [FOLDERS folder...] [DEPS lib...]): a static library of every .cpp in the
# calling folder, or in the named folders of the repository root (subfolders included). Headers are
# included from the repository root: "engine/core/World.h".
function(busgame_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS" ${ARGN})
  set(globs "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(ARG_FOLDERS)
    list(TRANSFORM ARG_FOLDERS PREPEND "${CMAKE_SOURCE_DIR}/" OUTPUT_VARIABLE globs)
    list(TRANSFORM globs APPEND "/*.cpp")
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${globs})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    busgame_wrap_deps(deps ${ARG_DEPS})
    target_link_libraries(${name} PUBLIC ${deps})
    busgame_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
    busgame_wrap_deps(deps ${ARG_DEPS})
    target_link_libraries(${name} INTERFACE ${deps})
  endif()
endfunction()

# busgame_tests(NAME [DEPS lib...]): one GoogleTest binary from every .cpp in the calling folder.
function(busgame_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  busgame_wrap_deps(deps ${ARG_DEPS})
  target_link_libraries(${name} PRIVATE ${deps} GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_compile_definitions(${name} PRIVATE
    BUSGAME_SOURCE_DIR="${CMAKE_SOURCE_DIR}" BUSGAME_BINARY_DIR="${CMAKE_BINARY_DIR}")
  busgame_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# busgame_benchmark(NAME SOURCES file... [DEPS lib...]): a Google Benchmark binary (not run by ctest).
function(busgame_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  busgame_wrap_deps(deps ${ARG_DEPS})
  target_link_libraries(${name} PRIVATE ${deps} benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE BUSGAME_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  busgame_warnings(${name})
endfunction()
