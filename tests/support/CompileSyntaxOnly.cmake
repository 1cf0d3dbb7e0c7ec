# For the checks that run the compiler by hand, in script mode, with
# COMPILER and STANDARD set.
#
# compile_syntax_only(SOURCE FLAGS_FILE RESULT_VAR OUTPUT_VAR [FLAG...])
# Compiles SOURCE, syntax only, with the FLAGs given first and then those
# FLAGS_FILE holds, one "-I..." or "-D..." a line, as
# orvessa_write_compile_flags writes a target's; the compiler's exit code and
# its output, both streams, go to RESULT_VAR and OUTPUT_VAR.
function(compile_syntax_only source flags_file result_var output_var)
  file(STRINGS ${flags_file} lines)
  set(flags ${STANDARD} -fPIC -fsyntax-only ${ARGN})
  foreach(line IN LISTS lines)
    # A target without definitions leaves a bare "-D".
    if(NOT line STREQUAL "-I" AND NOT line STREQUAL "-D")
      list(APPEND flags "${line}")
    endif()
  endforeach()
  execute_process(COMMAND ${COMPILER} ${flags} ${source}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()
