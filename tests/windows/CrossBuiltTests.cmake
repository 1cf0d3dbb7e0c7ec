# The tests built as Windows programs, run by CTest through Wine (the
# cross-compiling emulator): GoogleTest from Debian's sources, built with the
# rest, and OpenSSL's libcrypto from scripts/windows-libraries.sh for the
# cipher's reference answers.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(ORVESSA_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian's googletest)")
add_subdirectory(${ORVESSA_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(OPENSSL_USE_STATIC_LIBS TRUE)

# The few POSIX calls the tests make, in Windows' terms.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-include${CMAKE_CURRENT_LIST_DIR}/posix/PosixForTests.h>)

# Of what the tests share, the temporary folder alone: no X server there.
add_library(orvessa_test_support INTERFACE)
target_include_directories(orvessa_test_support INTERFACE ${CMAKE_CURRENT_LIST_DIR}/../support)

# The Qt Test functions that check what only holds on Linux.
include(${CMAKE_CURRENT_LIST_DIR}/LeftOut.cmake)

set(areas fixtures crypto text jet4 data app process)
