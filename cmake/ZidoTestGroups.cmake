# Registers the cases of a GoogleTest program with CTest one test suite at a
# time: each suite runs in one start of the program (--gtest_filter=Suite.*),
# so that a program starts once per suite instead of once per case. A failing
# run lists its failing cases by name ("[  FAILED  ] Suite.Case").
#
# Run by CMake after each link of the program:
#   cmake -D TEST_EXECUTABLE=... -D TEST_NAME=... -D WORKING_DIR=...
#         -D CTEST_FILE=... -P ZidoTestGroups.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}"
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result
  TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${listing}")
endif()

# Suite lines start in the first column ("Suite." or "Prefix/Suite.  # ...");
# case lines are indented.
string(REPLACE ";" "" listing "${listing}")
string(REGEX MATCHALL "(^|\n)[^ \n][^.\n]*\\." suites "${listing}")
set(script "")
set(seen "")
foreach(suite IN LISTS suites)
  string(REGEX REPLACE "^\n" "" suite "${suite}")
  string(REGEX REPLACE "\\.$" "" suite "${suite}")
  if(suite IN_LIST seen)
    continue()
  endif()
  list(APPEND seen "${suite}")
  set(name "${TEST_NAME}:${suite}")
  string(APPEND script
    "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==] --gtest_brief=1)\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==] TIMEOUT 300)\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
