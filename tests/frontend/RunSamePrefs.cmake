# Runs the game headless once per script, all on one preference file (emptied only before the
# first run), so that a later run sees what an earlier one stored.
#   cmake -DHOST=exe -DPREFS=file -DSCRIPTS=a.txt|b.txt [-DARGS=--scene|Name] -P RunSamePrefs.cmake
file(REMOVE "${PREFS}")
string(REPLACE "|" ";" scripts "${SCRIPTS}")
string(REPLACE "|" ";" extra "${ARGS}")
foreach(script IN LISTS scripts)
  execute_process(COMMAND "${HOST}" --headless --prefs "${PREFS}" --seed 1 ${extra} --script "${script}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${script} exited with ${status}\n${out}\n${err}")
  endif()
endforeach()
