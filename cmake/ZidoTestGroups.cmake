# Registers the cases of a GoogleTest program with CTest a group of test
# suites at a time: each group runs in one start of the program
# (--gtest_filter=A.*:B.*:...), so that a program starts once per group
# instead of once per case. A failing run lists its failing cases by name
# ("[  FAILED  ] Suite.Case").
#
# Run by CMake after each link of the program:
#   cmake -D TEST_EXECUTABLE=... -D TEST_NAME=... -D WORKING_DIR=...
#         -D CTEST_FILE=... [-D ALONE=<regex>] [-D EACH=<regex>]
#         -P ZidoTestGroups.cmake
# Suites whose name matches ALONE each run as a group of their own, with a
# longer time limit: they walk whole years or the real program in a
# terminal, and the limit only stops a program that no longer answers.
# The limits are set for two cores kept busy by other work, where a walk of
# the demo's year takes ten times as long as on an idle machine: a limit
# ends a hang, never a slow run.
# They are started first (a high COST), so that on a few cores the others
# fill the time beside them instead of waiting for them at the end.
# Suites whose name matches EACH (among those ALONE names) go further: each
# of their cases is a CTest test of its own, so that the cases of a long
# suite whose cases share nothing run side by side.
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
# case lines are indented; the line gtest_main prints first is neither.
string(REPLACE ";" "" listing "${listing}")
string(REGEX MATCHALL "(^|\n)[A-Za-z_][A-Za-z0-9_/]*\\.[ \n]" suites "${listing}")
# Suites are run a few at a time (one program start for each group of
# that many suites): a sanitizer-built program takes about half a
# second to start, which outweighs most suites' own work.
set(suites_per_group 6)
set(script "")
set(seen "")
foreach(suite IN LISTS suites)
  string(REGEX REPLACE "^\n" "" suite "${suite}")
  string(REGEX REPLACE "\\.[ \n]$" "" suite "${suite}")
  if(NOT suite IN_LIST seen)
    list(APPEND seen "${suite}")
  endif()
endforeach()

set(alone "")
if(NOT "${ALONE}" STREQUAL "")
  foreach(suite IN LISTS seen)
    if(suite MATCHES "${ALONE}")
      list(APPEND alone "${suite}")
    endif()
  endforeach()
  if(alone)
    list(REMOVE_ITEM seen ${alone})
  endif()
  foreach(suite IN LISTS alone)
    set(runs "${suite}.*")
    if(NOT "${EACH}" STREQUAL "" AND suite MATCHES "${EACH}")
      # The suite's cases: the indented lines after its own line, up to the
      # next line that starts in the first column.
      string(REGEX MATCH "(^|\n)${suite}\\.[^\n]*(\n  [^\n]*)+" cases "${listing}")
      string(REGEX MATCHALL "\n  [A-Za-z0-9_/]+" cases "${cases}")
      set(runs "")
      foreach(case IN LISTS cases)
        string(REGEX REPLACE "^\n  " "" case "${case}")
        list(APPEND runs "${suite}.${case}")
      endforeach()
      if(NOT runs)
        message(FATAL_ERROR "The suite ${suite} of ${TEST_EXECUTABLE} lists no cases:\n${listing}")
      endif()
    endif()
    foreach(run IN LISTS runs)
      string(REGEX REPLACE "\\.\\*$" "" name "${run}")
      string(APPEND script
        "add_test([==[${TEST_NAME}:${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${run}]==] --gtest_brief=1)\n"
        "set_tests_properties([==[${TEST_NAME}:${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==] TIMEOUT 2400 COST 1000)\n")
    endforeach()
  endforeach()
endif()

set(group "")
set(filter "")
list(LENGTH seen total)
set(index 0)
foreach(suite IN LISTS seen)
  math(EXPR index "${index} + 1")
  list(APPEND group "${suite}")
  if(filter STREQUAL "")
    set(filter "${suite}.*")
  else()
    string(APPEND filter ":${suite}.*")
  endif()
  list(LENGTH group size)
  if(size EQUAL suites_per_group OR index EQUAL total)
    list(GET group 0 first)
    list(GET group -1 last)
    if(size EQUAL 1)
      set(name "${TEST_NAME}:${first}")
    else()
      set(name "${TEST_NAME}:${first}..${last}")
    endif()
    string(APPEND script
      "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==] --gtest_brief=1)\n"
      "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==] TIMEOUT 900)\n")
    set(group "")
    set(filter "")
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
