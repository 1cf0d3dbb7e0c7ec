# Runs the Qt Test program PROGRAM through EMULATOR (Wine) with every test
# function but those in LEAVE_OUT, which check what only holds on Linux.
# A name in LEAVE_OUT that the program lacks is an error, so that the list
# never outlives the tests it names.
# cmake -DPROGRAM=x.exe -DEMULATOR=wine-run.sh "-DLEAVE_OUT=a;b" -P RunQtTest.cmake
cmake_minimum_required(VERSION 3.25)
set(functions)
if(LEAVE_OUT)
  execute_process(COMMAND ${EMULATOR} ${PROGRAM} -functions
                  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} -functions failed (${status}):\n${listing}")
  endif()
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z_0-9]*\\(\\)" listed "${listing}")
  list(TRANSFORM listed REPLACE "\\(\\)$" "")
  foreach(name IN LISTS LEAVE_OUT)
    if(NOT name IN_LIST listed)
      message(FATAL_ERROR "${PROGRAM} has no test function ${name} to leave out")
    endif()
  endforeach()
  set(functions ${listed})
  list(REMOVE_ITEM functions ${LEAVE_OUT})
endif()
# Under Wine Qt Test's results written to the standard output get lost; a
# file keeps them.
string(RANDOM LENGTH 8 run)
set(results ${PROGRAM}-${run}.txt)
execute_process(COMMAND ${EMULATOR} ${PROGRAM} -o ${results},txt ${functions} RESULT_VARIABLE status)
if(EXISTS ${results})
  file(READ ${results} text)
  file(REMOVE ${results})
  message("${text}")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed (${status})")
endif()
