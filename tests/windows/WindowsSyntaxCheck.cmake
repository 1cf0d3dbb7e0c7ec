# cmake -DCOMPILER=... -DSOURCE=file.cpp -DARGS=args.txt -DHEADERS=dir -DSHIM=dir -P WindowsSyntaxCheck.cmake
# Compiles SOURCE for Windows, syntax only. ARGS holds its target's include
# folders and definitions, one per line ("-I..." or "-D..."); the system's
# own include folders are left out, so that MinGW-w64's headers stand in for
# them, and the third-party headers the code needs come from HEADERS.
if(NOT COMPILER)
  message("SKIPPED: no x86_64-w64-mingw32-g++ here; scripts/setup.sh installs g++-mingw-w64-x86-64-posix")
  return()
endif()
file(STRINGS ${ARGS} lines)
set(flags -std=c++20 -fsyntax-only -D_WIN32 -include ${SHIM}/windows-libmdb.h -I${SHIM} -I${HEADERS})
foreach(line IN LISTS lines)
  if(line MATCHES "^-I(/usr|/usr/local)/include/?$" OR line STREQUAL "-I" OR line STREQUAL "-D")
    continue()
  endif()
  list(APPEND flags "${line}")
endforeach()
execute_process(COMMAND ${COMPILER} ${flags} ${SOURCE} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${SOURCE} does not compile for Windows")
endif()
