# sg_library(NAME SOURCES ... DEPS ...): one library per folder, its headers reached as
# "engine/core/scene.h" from the repository root.
function(sg_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(A_SOURCES)
    add_library(${name} STATIC ${A_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
  endif()
endfunction()

# sg_test(NAME SOURCES ... DEPS ...): a GoogleTest executable whose cases CTest lists one by one.
function(sg_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} sg_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SILKGROVE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# sg_run_test(NAME name EXIT code OUTPUT regex COMMAND program args...): a test that runs an
# executable and passes only when it exits with `code` and what it prints (standard output and
# standard error together) matches `regex` (neither the regex nor an argument may hold a ';').
function(sg_run_test)
  cmake_parse_arguments(A "" "NAME;EXIT;OUTPUT" "COMMAND" ${ARGN})
  if(NOT A_NAME OR "${A_EXIT}" STREQUAL "" OR "${A_OUTPUT}" STREQUAL "" OR NOT A_COMMAND)
    message(FATAL_ERROR "sg_run_test: give NAME, EXIT, OUTPUT and COMMAND")
  endif()
  add_test(NAME ${A_NAME}
    COMMAND ${CMAKE_COMMAND} -DEXPECT_EXIT=${A_EXIT} -DEXPECT_OUTPUT=${A_OUTPUT}
      -P ${PROJECT_SOURCE_DIR}/cmake/expect_run.cmake -- ${A_COMMAND})
endfunction()
