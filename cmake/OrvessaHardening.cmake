# Debian's hardening flags, as dpkg-buildflags gives them with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all: _FORTIFY_SOURCE, the stack
# protector, format checks, -z relro -z now, and position-independent
# executables. Only the hardening is taken: the build type keeps its own
# optimisation and debug information. The sanitizer build stays as it is.
option(ORVESSA_HARDENING "Build with Debian's hardening flags (dpkg-buildflags, hardening=+all)" ON)
if(NOT ORVESSA_HARDENING OR ORVESSA_SANITIZE OR WIN32)
  return()
endif()
find_program(ORVESSA_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT ORVESSA_DPKG_BUILDFLAGS)
  message(WARNING "dpkg-buildflags not found: the build is not hardened")
  return()
endif()

function(orvessa_hardening_flags kind out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${ORVESSA_DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*|ffile-prefix-map=.*)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

orvessa_hardening_flags(CPPFLAGS preprocessor)
orvessa_hardening_flags(CXXFLAGS compiler)
orvessa_hardening_flags(LDFLAGS linker)
add_compile_options(${preprocessor} ${compiler})
add_link_options(${linker})
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
message(STATUS "Hardening flags: ${preprocessor} ${compiler} ${linker} -fPIE -pie")
