# Installs the program into a folder of its own and runs it from another: it finds its assets where
# the install put them, relative to itself, with no GRIPLINE_ASSETS to help.
#   cmake -DBUILD=<build folder> -DWORK=<scratch folder> [-DEMULATOR=<qemu>] -P install_check.cmake
# (EMULATOR runs a cross-built program.)
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/elsewhere)
file(REAL_PATH ${WORK} WORK)
set(prefix ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
foreach(f bin/gripline share/gripline/assets/scenes/MainScene.json share/gripline/assets/fonts/DejaVuSans.ttf)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "the install has no ${f}")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=GRIPLINE_ASSETS ${EMULATOR} ${prefix}/bin/gripline --help
                WORKING_DIRECTORY ${WORK}/elsewhere OUTPUT_VARIABLE help RESULT_VARIABLE rc)
string(FIND "${help}" "scenes (under ${prefix}/share/gripline/assets/scenes)" at)
if(NOT rc EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "the installed program does not use the installed assets:\n${help}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=GRIPLINE_ASSETS ${EMULATOR} ${prefix}/bin/gripline --headless
                        --scene MC_maps --frames 3 --prefs ${WORK}/settings.json --dump-state ${WORK}/state.json
                WORKING_DIRECTORY ${WORK}/elsewhere RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/state.json)
  message(FATAL_ERROR "the installed program did not play the play level (${rc}):\n${err}")
endif()
file(REMOVE_RECURSE ${WORK})
message(STATUS "installed, the program found its assets beside it and played")
