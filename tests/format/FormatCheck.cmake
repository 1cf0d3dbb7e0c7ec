# cmake -DCLANG_FORMAT=... -DSOURCE_DIR=... -P FormatCheck.cmake
# Fails, naming each file and line, where clang-format would change a file.
if(NOT CLANG_FORMAT)
  message("SKIPPED: clang-format is not installed")
  return()
endif()
set(globs)
foreach(folder app bench crypto data decoration edition files jet4 tests)
  list(APPEND globs ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
endforeach()
file(GLOB_RECURSE files ${globs})
list(FILTER files EXCLUDE REGEX "/node_modules/")
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Not in the house style: run clang-format -i on the files named above.")
endif()
