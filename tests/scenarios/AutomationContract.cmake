# Included by CMakeLists.txt: tests of the runner's and the command line's promises.
set(on_probe "--assets|${automation_assets}")

# A malformed line stops the run before anything runs, naming the line and the problem.
scenario_test(automation.malformed_line HOST busgame_scenarios
  ARGS "${on_probe}|--script|${automation_scripts}/malformed.txt"
  OPTIONS "EXPECT_EXIT=2" "EXPECT_STDOUT=/dev/null"
          "EXPECT_STDERR=line 4: frames fast: 'fast' is not a non-negative whole number of frames")
# A failed expect prints the target, the expected and the actual value.
scenario_test(automation.failed_expect HOST busgame_scenarios
  ARGS "${on_probe}|--script|${automation_scripts}/failed_expect.txt"
  OPTIONS "EXPECT_EXIT=1" "EXPECT_TEXT=before"
          "EXPECT_STDERR=line 3:|expected /Race/Probe:AutomationProbe.count == 5, actual 2")
# An until that times out says which condition did not hold after how long.
scenario_test(automation.until_timeout HOST busgame_scenarios
  ARGS "${on_probe}|--script|${automation_scripts}/until_timeout.txt"
  OPTIONS "EXPECT_EXIT=1"
          "EXPECT_STDERR=/Race/Probe:AutomationProbe.count >= 100 did not hold within 0.5 s|the value was 2")
# Missing objects, types and members are errors that name them.
set(missing_object "there is no object '/Race/Nobody'")
set(missing_type "there is no type named 'Spaceship'")
set(missing_member "AutomationProbe has no member 'fuel'")
foreach(missing object type member)
  scenario_test(automation.missing_${missing} HOST busgame_scenarios
    ARGS "${on_probe}|--script|${automation_scripts}/missing_${missing}.txt"
    OPTIONS "EXPECT_EXIT=1" "EXPECT_STDERR=${missing_${missing}}")
endforeach()
# UI commands refuse what a player could not do.
scenario_test(automation.click_not_interactable HOST busgame_scenarios
  ARGS "${on_probe}|--script|${automation_scripts}/click_locked.txt"
  OPTIONS "EXPECT_EXIT=1" "EXPECT_STDERR=line 2:|is not interactable")
scenario_test(automation.slide_without_slider HOST busgame_scenarios
  ARGS "${on_probe}|--script|${automation_scripts}/slide_no_slider.txt"
  OPTIONS "EXPECT_EXIT=1" "EXPECT_STDERR=/Canvas/Play has no Slider")
# A scene that fails to load names the file and the field at fault.
scenario_test(automation.broken_scene HOST busgame_scenarios
  ARGS "${on_probe}|--script|${automation_scripts}/load_broken.txt"
  OPTIONS "EXPECT_EXIT=1" "EXPECT_STDERR=line 2:|scene 'Broken' could not be loaded|colour")
# A project.json the game cannot use stops the start with its field named, and says the file
# was refused rather than that it lists no scene.
scenario_test(automation.refused_project HOST busgame
  ARGS "--assets|tests/assets/refused_project|--script|-"
  OPTIONS "SCRIPT=/dev/null" "EXPECT_EXIT=1"
          "EXPECT_STDERR=\"fixedDeltaTime\" must be a number of seconds|refused_project/project.json could not be used")
# Screenshots need OpenGL; a headless run says so.
scenario_test(automation.headless_screenshot HOST busgame_scenarios
  ARGS "${on_probe}|--script|${automation_scripts}/screenshot.txt"
  OPTIONS "EXPECT_EXIT=1" "EXPECT_STDERR=screenshots need OpenGL")
# With OpenGL but no display (--offscreen), a screenshot is written.
scenario_test(automation.offscreen_screenshot HOST busgame
  ARGS "--offscreen|${on_probe}|--scene|Plain|--script|-"
  OPTIONS "SCRIPT=${CMAKE_CURRENT_BINARY_DIR}/offscreen_screenshot.txt"
          "EXPECT_FILE=${CMAKE_CURRENT_BINARY_DIR}/offscreen_screenshot.png")
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/offscreen_screenshot.txt"
     "frames 2\nscreenshot ${CMAKE_CURRENT_BINARY_DIR}/offscreen_screenshot.png\nframes 1\n")
# The same script with the same seed prints the same bytes.
scenario_test(automation.deterministic HOST busgame_scenarios
  ARGS "${on_probe}|--script|${automation_scripts}/random.txt"
  OPTIONS "RUNS=2" "EXPECT_TEXT=/Race/Probe:AutomationProbe.count = ")

# The same holds for a real race scene, physics and AI included, when its test assets are there.
if(EXISTS "${CMAKE_SOURCE_DIR}/tests/assets/race/scenes/TestTrack.scene.json")
  scenario_test(automation.deterministic_race HOST busgame_scenarios
    ARGS "--assets|tests/assets/race|--scene|TestTrack|--script|${automation_scripts}/race_replay.txt"
    OPTIONS "RUNS=2" "EXPECT_TEXT=tag:Player:Transform.position = ")
endif()

# The game itself (no test types) reads a script from standard input.
scenario_test(automation.script_from_stdin HOST busgame
  ARGS "--assets|${automation_assets}|--scene|Plain|--script|-"
  OPTIONS "SCRIPT=${automation_scripts}/plain_stdin.txt" "EXPECT_STDOUT=${automation_scripts}/plain_stdin.out")

# ---- the command line
scenario_test(cli.help HOST busgame ARGS "--help"
  OPTIONS "EXPECT_TEXT=--headless|--frame-dt S|--prefs PATH|--scene NAME|--script FILE|-|--seed N|--assets DIR|--ads none|simulated|--touch|--width W|--height H|--fullscreen|--quality N|--version")
scenario_test(cli.version HOST busgame ARGS "--version" OPTIONS "EXPECT_TEXT=busgame ${PROJECT_VERSION}")
scenario_test(cli.unknown_option HOST busgame ARGS "--turbo"
  OPTIONS "EXPECT_EXIT=2" "EXPECT_STDERR=unknown option '--turbo'")
scenario_test(cli.missing_value HOST busgame ARGS "--frame-dt"
  OPTIONS "EXPECT_EXIT=2" "EXPECT_STDERR=option '--frame-dt' needs a value (S)")
scenario_test(cli.bad_value HOST busgame ARGS "--ads|sometimes"
  OPTIONS "EXPECT_EXIT=2" "EXPECT_STDERR=invalid value 'sometimes' for option '--ads'")
scenario_test(cli.unknown_scene HOST busgame
  ARGS "${on_probe}|--scene|Nowhere|--script|${automation_scripts}/random.txt"
  OPTIONS "EXPECT_EXIT=2" "EXPECT_STDERR=scenes/Nowhere.scene.json")

# ---- bad input: one clear error and a defined exit status, never a run that cannot end
scenario_test(cli.script_is_a_folder HOST busgame ARGS "--script|tests"
  OPTIONS "EXPECT_EXIT=2" "EXPECT_STDERR=invalid value 'tests' for option '--script'")
scenario_test(cli.frame_dt_out_of_range HOST busgame ARGS "--frame-dt|1e-45"
  OPTIONS "EXPECT_EXIT=2" "EXPECT_STDERR=invalid value '1e-45' for option '--frame-dt'")
scenario_test(cli.quality_out_of_range HOST busgame
  ARGS "${on_probe}|--scene|Plain|--quality|99|--script|${automation_scripts}/random.txt"
  OPTIONS "EXPECT_EXIT=2" "EXPECT_STDERR=invalid value '99' for option '--quality' (expected 0 to 5")
# name | script line | exit status | what the diagnostics say
set(refused_lines
  "wait_too_long|wait 1e308|2|line 1: wait 1e308: '1e308' is not a non-negative number of seconds up to 86400"
  "quality_above|set static:Quality.level 99|1|does not accept 99 (expected 0 to 5)"
  "quality_below|set static:Quality.level -1|1|does not accept -1 (expected 0 to 5)"
  "volume_nan|set static:AudioListener.volume nan|1|does not accept nan (expected a finite number"
  "time_scale_nan|set static:Time.timeScale nan|1|does not accept nan (expected a finite number from 0)")
foreach(entry IN LISTS refused_lines)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 line)
  list(GET fields 2 status)
  list(GET fields 3 said)
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/refused_${name}.txt" "${line}\n")
  scenario_test(automation.refused_${name} HOST busgame_scenarios
    ARGS "${on_probe}|--scene|Plain|--script|${CMAKE_CURRENT_BINARY_DIR}/refused_${name}.txt"
    OPTIONS "EXPECT_EXIT=${status}" "EXPECT_STDERR=${said}")
endforeach()
