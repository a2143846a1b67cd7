# A phone may end an app in the background at any moment, without another frame: what the player
# changed just before is on the device all the same. The play level's Continue stores the next
# chapter; at once the app goes to the background and the system ends it (SIGKILL). The settings
# file then holds the new chapter. Ended the same way without going to the background first, the
# change is lost, which shows it was the background that wrote it.
#   cmake -DPROGRAM=<gripline> -DWORK=<scratch folder> [-DEMULATOR=<qemu>] -P background_kill.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(killed_after name actions out_chapter)
  file(WRITE ${WORK}/${name}.json "[{\"frame\": 90, \"call\": \"/GameManager\", \"type\": \"GameManager\", \"method\": \"ContinueLevel\"}${actions}, {\"frame\": 90, \"app\": \"killed\"}]")
  execute_process(COMMAND ${EMULATOR} ${PROGRAM} --headless --scene MC_maps --frames 200 --prefs ${WORK}/${name}-settings.json
                          --set-pref chapter=0 --script ${WORK}/${name}.json
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(rc EQUAL 0 OR NOT EXISTS ${WORK}/${name}-settings.json)
    message(FATAL_ERROR "${name}: the run was not ended by the system (${rc}):\n${err}")
  endif()
  file(READ ${WORK}/${name}-settings.json stored)
  string(JSON chapter GET "${stored}" ints chapter)
  set(${out_chapter} ${chapter} PARENT_SCOPE)
endfunction()

killed_after(background ", {\"frame\": 90, \"app\": \"background\"}" chapter)
if(NOT chapter EQUAL 1)
  message(FATAL_ERROR "killed right after going to the background, the stored chapter is ${chapter}, not 1")
endif()
killed_after(foreground "" chapter)
if(NOT chapter EQUAL 0)
  message(FATAL_ERROR "killed without going to the background, the change reached the file (${chapter}): the check cannot tell")
endif()
file(REMOVE_RECURSE ${WORK})
message(STATUS "killed right after going to the background, the game had kept what the player changed")
