# orvessa_add_gtest(NAME SOURCES a.cpp b.cpp LIBS x y [LABELS l])
# One GoogleTest executable whose cases CTest discovers one by one.
function(orvessa_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT TARGET GTest::gtest)
    find_package(GTest REQUIRED)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS "${ARG_LABELS}")
endfunction()

# The Qt platform the window tests run on: offscreen here; built for
# Windows, the static Qt's only one, under Wine on an X server.
if(CMAKE_CROSSCOMPILING)
  set(ORVESSA_QT_PLATFORM windows)
else()
  set(ORVESSA_QT_PLATFORM offscreen)
endif()

# orvessa_add_qtest(NAME SOURCES a.cpp b.cpp LIBS x y [LABELS l])
# One Qt Test executable (moc on), run by CTest on ${ORVESSA_QT_PLATFORM}.
function(orvessa_add_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  find_package(Qt6 REQUIRED COMPONENTS Test)
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
  orvessa_add_qtest_run(${name} ${name})
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
endfunction()

# orvessa_add_qtest_run(TEST PROGRAM)
# A run of the Qt Test executable PROGRAM as the test TEST. Built for
# Windows, it runs under Wine without the test functions named in
# ORVESSA_WINDOWS_LEFT_OUT_<PROGRAM> (see tests/windows/LeftOut.cmake).
function(orvessa_add_qtest_run test program)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${test}
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
              "-DLEAVE_OUT=${ORVESSA_WINDOWS_LEFT_OUT_${program}}"
              -P ${PROJECT_SOURCE_DIR}/tests/windows/RunQtTest.cmake)
  else()
    add_test(NAME ${test} COMMAND ${program})
  endif()
  set_tests_properties(${test} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=${ORVESSA_QT_PLATFORM})
  if(CMAKE_CROSSCOMPILING)
    # One X server and one Wine for all: windows of two tests at once would
    # take each other's focus.
    set_property(TEST ${test} APPEND PROPERTY RESOURCE_LOCK windows_desktop)
  endif()
endfunction()

# orvessa_embed_fixtures(TARGET name...)
# The named fixture databases as the target's Qt resources
# ":/fixtures/<name>.mdb", stored uncompressed, made before the target builds.
function(orvessa_embed_fixtures target)
  set(files)
  foreach(name ${ARGN})
    list(APPEND files ${ORVESSA_FIXTURE_DIR}/${name}.mdb)
  endforeach()
  set_source_files_properties(${files} PROPERTIES GENERATED TRUE)
  qt_add_resources(${target} fixtures PREFIX /fixtures BASE ${ORVESSA_FIXTURE_DIR}
    FILES ${files} OPTIONS -no-compress OUTPUT_TARGETS resourceTargets)
  foreach(t ${target} ${resourceTargets})
    add_dependencies(${t} orvessa_fixtures)
  endforeach()
endfunction()

# orvessa_write_compile_flags(TARGET FILE [extra include folders...])
# Writes what TARGET's own sources are compiled with, one "-I<folder>" or
# "-D<definition>" a line: its include folders, private ones too, and those
# its links give it, then its definitions. For the checks that run a
# compiler by hand on a target's files (a bare "-I" or "-D" line means none).
function(orvessa_write_compile_flags target file)
  set(includes "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>" ${ARGN})
  set(definitions "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
  file(GENERATE OUTPUT ${file} CONTENT
    "-I$<JOIN:$<REMOVE_DUPLICATES:${includes}>,\n-I>\n-D$<JOIN:$<REMOVE_DUPLICATES:${definitions}>,\n-D>\n")
endfunction()
