# A headless run (no window, no pictures, no sound device) loads neither SDL2 nor GL, nor libzip: the play
# level, which has pictures and sounds, played for a few frames with its sound written to a file.
#   cmake -DPROGRAM=<gripline> -DWORK=<scratch folder> [-DEMULATOR=<qemu>] -P headless_libraries.cmake
# (EMULATOR runs a cross-built program.)
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=libs ${EMULATOR} ${PROGRAM} --headless --scene MC_maps --frames 3
                        --prefs ${WORK}/settings.json --audio-out ${WORK}/sound.wav
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE loaded)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/sound.wav)
  message(FATAL_ERROR "the headless run failed (${rc}):\n${loaded}")
endif()
# libzip (and the libcrypto it brings) is opened only for assets in an archive; this run reads the folder.
foreach(library libSDL2 libGLESv2 libEGL libGL\\. libX11 libasound libpulse libzip libcrypto)
  if(loaded MATCHES "calling init: [^\n]*${library}")
    message(FATAL_ERROR "a headless run loaded ${library}")
  endif()
endforeach()
if(NOT loaded MATCHES "calling init: [^\n]*libc\\.so")
  message(FATAL_ERROR "LD_DEBUG=libs said nothing here, so the check cannot see what was loaded")
endif()
file(REMOVE_RECURSE ${WORK})
message(STATUS "the headless run loaded neither SDL2 nor GL")
