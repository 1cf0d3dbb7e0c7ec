# cmake -DCOMPILER=c++ -DSTANDARD=-std=c++20 -DPROBE=file.cpp -DHEADER=name
#       -DFLAGS_DIR=dir -DREACHED_FROM=target -DREFUSED_FROM=target,target...
#       -P LayeringCheck.cmake
# PROBE includes HEADER. It must compile, syntax only, with the flags that
# FLAGS_DIR/<REACHED_FROM>.txt holds (one "-I..." or "-D..." a line), and
# fail with each REFUSED_FROM target's because HEADER is not found.

include(${CMAKE_CURRENT_LIST_DIR}/../support/CompileSyntaxOnly.cmake)

function(regex_quote text out_var)
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" quoted "${text}")
  set(${out_var} "${quoted}" PARENT_SCOPE)
endfunction()

compile_syntax_only(${PROBE} ${FLAGS_DIR}/${REACHED_FROM}.txt result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${HEADER} does not compile as ${REACHED_FROM}'s, which should reach it:\n${output}")
endif()
message("reached from ${REACHED_FROM}: ${HEADER}")

# Not found at the probe's one include, not in some header it led to. GCC
# says "PROBE:1:10: fatal error: NAME: No such file or directory", Clang
# "PROBE:1:10: fatal error: 'NAME' file not found".
regex_quote("${PROBE}" probe)
regex_quote("${HEADER}" name)
set(not_found "${probe}:1:[0-9]+: (fatal error: (${name}: No such file or directory|'${name}' file not found))")
string(REPLACE "," ";" refused "${REFUSED_FROM}")
set(failures "")
foreach(target IN LISTS refused)
  compile_syntax_only(${PROBE} ${FLAGS_DIR}/${target}.txt result output)
  if(result EQUAL 0)
    string(APPEND failures "${target} reaches ${HEADER}, which it must not\n")
  elseif(output MATCHES "${not_found}")
    message("refused to ${target}: ${CMAKE_MATCH_1}")
  else()
    string(APPEND failures "${target}: failed, but not because ${HEADER} is out of reach:\n${output}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
