# Run after each build of the test binary: one ctest test per test suite, each running all
# the cases of its suite in one process, so that what a suite's cases share (the decoded
# asset pack above all) is made once. Suites in EXCLUDE are registered on their own.
#   -D TEST_EXECUTABLE=... -D TESTS_FILE=... -D EXCLUDE=a;b -D TIMEOUT=seconds -D ENVIRONMENT=NAME=value
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE listed RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${status}):\n${listed}")
endif()
string(REPLACE "\n" ";" lines "${listed}")
set(written "")
foreach(line IN LISTS lines)
  # A suite's line starts in the first column and ends its name with a dot; its cases follow indented.
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    if(NOT suite IN_LIST EXCLUDE)
      string(APPEND written
        "add_test([==[${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${suite}]==] PROPERTIES TIMEOUT ${TIMEOUT} ENVIRONMENT [==[${ENVIRONMENT}]==])\n")
    endif()
  endif()
endforeach()
file(WRITE "${TESTS_FILE}" "${written}")
