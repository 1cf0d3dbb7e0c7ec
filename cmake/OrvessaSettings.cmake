# Deployment values, compiled in from this one place. Override any of them at
# configure time with -D<NAME>=<value>; the program and the edition builder
# read the same values through the generated header orvessa_settings.h.

set(ORVESSA_CONTENT_KEY "725" CACHE STRING
    "Content key text (three ASCII digits) the edition's content is enciphered with")

if(NOT ORVESSA_CONTENT_KEY MATCHES "^[0-9][0-9][0-9]$")
  message(FATAL_ERROR "ORVESSA_CONTENT_KEY must be three ASCII digits, got '${ORVESSA_CONTENT_KEY}'")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/OrvessaLinks.cmake)

configure_file(${CMAKE_CURRENT_LIST_DIR}/orvessa_settings.h.in
               ${CMAKE_BINARY_DIR}/generated/orvessa_settings.h @ONLY)
add_library(orvessa_settings INTERFACE)
target_include_directories(orvessa_settings INTERFACE ${CMAKE_BINARY_DIR}/generated)
