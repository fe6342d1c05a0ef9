# Assembles one of the HUD scenarios' assets roots in the build tree, so that the files it shares
# with a test root (or with the other HUD root) are kept once in the source. Called as
#   cmake -DOUT=dir -DLAYERS=a|b|c [-DDROP=x|y] -P AssembleRoot.cmake
# LAYERS are folders copied in order, a later one replacing the files of an earlier one; DROP names
# files (relative to OUT) the root does without. The generators (*.py) stay behind.
string(REPLACE "|" ";" layers "${LAYERS}")
string(REPLACE "|" ";" drop "${DROP}")
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
foreach(layer IN LISTS layers)
  # copy_directory always overwrites (file(COPY) would keep an earlier layer's file of the same age).
  execute_process(COMMAND "${CMAKE_COMMAND}" -E copy_directory "${layer}" "${OUT}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not copy ${layer} into ${OUT}")
  endif()
endforeach()
file(GLOB_RECURSE generators "${OUT}/*.py")
foreach(file IN LISTS drop generators)
  if(NOT IS_ABSOLUTE "${file}")
    set(file "${OUT}/${file}")
  endif()
  file(REMOVE "${file}")
endforeach()
