# cmake -DCOMPILER=c++ -DSTANDARD=-std=c++20 -DUIC=uic -DFORM=Unit1.ui
#       -DSOURCE=Unit1.cpp -DFLAGS=flags.txt -DWORK_DIR=dir -DCOMPONENT=name
#       -P BindingsCheck.cmake
# With COMPONENT renamed in FORM, SOURCE fails to compile (syntax only, with
# the flags that FLAGS holds, one "-I..." or "-D..." a line, against the Ui
# class uic makes of the renamed form), the compiler naming the component at
# its row of the event bindings (`Component<&Ui::TForm1::NAME>`), not only at
# some other use of it.

include(${CMAKE_CURRENT_LIST_DIR}/../support/CompileSyntaxOnly.cmake)

file(READ ${FORM} definition)
set(named "name=\"${COMPONENT}\"")
string(FIND "${definition}" "${named}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${FORM} has no component ${COMPONENT}")
endif()
string(REPLACE "${named}" "name=\"${COMPONENT}_renamed\"" renamed "${definition}")
set(form ${WORK_DIR}/${COMPONENT}.ui)
file(WRITE ${form} "${renamed}")

set(generated ${WORK_DIR}/${COMPONENT})
file(MAKE_DIRECTORY ${generated})
execute_process(COMMAND ${UIC} ${form} -o ${generated}/ui_Unit1.h RESULT_VARIABLE uic_result ERROR_VARIABLE uic_error)
if(NOT uic_result EQUAL 0)
  message(FATAL_ERROR "uic failed on ${form}:\n${uic_error}")
endif()
# The renamed form's Ui class first, ahead of the build's own.
compile_syntax_only(${SOURCE} ${FLAGS} result output -I${generated})
if(result EQUAL 0)
  message(FATAL_ERROR "the window compiles with ${COMPONENT} renamed: its binding is not checked")
endif()
if(NOT output MATCHES "Component<&Ui::TForm1::${COMPONENT}>")
  message(FATAL_ERROR "with ${COMPONENT} renamed the window fails, but not at its binding:\n${output}")
endif()
message("a renamed ${COMPONENT} fails at its binding")
