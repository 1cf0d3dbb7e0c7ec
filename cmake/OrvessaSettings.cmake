# Deployment values, compiled in from this one place. Override any of them at
# configure time with -D<NAME>=<value>; the program and the edition builder
# read the same values through the generated header orvessa_settings.h.

set(ORVESSA_CONTENT_KEY "725" CACHE STRING
    "Content key text (three ASCII digits) the edition's content is enciphered with")

if(NOT ORVESSA_CONTENT_KEY MATCHES "^[0-9][0-9][0-9]$")
  message(FATAL_ERROR "ORVESSA_CONTENT_KEY must be three ASCII digits, got '${ORVESSA_CONTENT_KEY}'")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/OrvessaLinks.cmake)

# A vendor's own database, embedded byte for byte in place of the edition
# made from edition/source/, and the folder its pictures come from (none
# when empty). The build checks the database before embedding it.
set(ORVESSA_EDITION_DATABASE "" CACHE FILEPATH
    "A Jet 4 database with the table data to embed instead of the edition made from edition/source/")
set(ORVESSA_EDITION_PICTURES "" CACHE PATH
    "The folder of the pictures of ORVESSA_EDITION_DATABASE, installed as images/; none when empty")
if(ORVESSA_EDITION_DATABASE AND NOT EXISTS "${ORVESSA_EDITION_DATABASE}")
  message(FATAL_ERROR "ORVESSA_EDITION_DATABASE names no file: '${ORVESSA_EDITION_DATABASE}'")
endif()
if(ORVESSA_EDITION_PICTURES AND NOT ORVESSA_EDITION_DATABASE)
  message(FATAL_ERROR "ORVESSA_EDITION_PICTURES goes with ORVESSA_EDITION_DATABASE, which is empty")
endif()
if(ORVESSA_EDITION_PICTURES AND NOT IS_DIRECTORY "${ORVESSA_EDITION_PICTURES}")
  message(FATAL_ERROR "ORVESSA_EDITION_PICTURES names no folder: '${ORVESSA_EDITION_PICTURES}'")
endif()
# The embedded edition (edition/) and its pictures (pictures/) depend on this,
# which changes with the two settings alone: a build that switches between
# the shipped edition and a vendor's remakes both.
set(ORVESSA_EDITION_ORIGIN ${CMAKE_BINARY_DIR}/edition/origin.txt)
file(CONFIGURE OUTPUT ${ORVESSA_EDITION_ORIGIN}
     CONTENT "database: ${ORVESSA_EDITION_DATABASE}\npictures: ${ORVESSA_EDITION_PICTURES}\n")

# How the desktop and the packages name the program and its vendor.
set(ORVESSA_APP_ID "example.kelmora.orvessa" CACHE STRING
    "Reverse-DNS application id: the desktop entry's, the icon's and the AppStream file's name")
set(ORVESSA_HOMEPAGE "https://www.kelmora.example/" CACHE STRING
    "The product's home page, named by the packages and the AppStream file")
set(ORVESSA_PACKAGE_MAINTAINER "Kelmora Software <packages@kelmora.example>" CACHE STRING
    "Maintainer of the Debian packages: a name and an e-mail address in angle brackets")

# Lower case letters, digits and underscores, in dot-separated parts that do
# not start with a digit: a name every desktop and AppStream accept.
if(NOT ORVESSA_APP_ID MATCHES "^[a-z][a-z0-9_]*(\\.[a-z_][a-z0-9_]*)+$")
  message(FATAL_ERROR "ORVESSA_APP_ID must be a reverse-DNS name such as com.example.orvessa, got '${ORVESSA_APP_ID}'")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/orvessa_settings.h.in
               ${CMAKE_BINARY_DIR}/generated/orvessa_settings.h @ONLY)
add_library(orvessa_settings INTERFACE)
target_include_directories(orvessa_settings INTERFACE ${CMAKE_BINARY_DIR}/generated)
