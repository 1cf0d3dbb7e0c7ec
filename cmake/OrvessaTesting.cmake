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

# orvessa_add_qtest(NAME SOURCES a.cpp b.cpp LIBS x y [LABELS l])
# One Qt Test executable (moc on), run by CTest on the offscreen platform.
function(orvessa_add_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  find_package(Qt6 REQUIRED COMPONENTS Test)
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen LABELS "${ARG_LABELS}")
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
