# zido_library(<name> [UNITS <folders>...] [DEPS <libs>...] [TEST_DEPS <libs>...])
#
# One static library per source folder: every .cpp file of the folder (not of
# its sub-folders) goes into it, and so do the .cpp files of the unit folders
# named in UNITS (a window unit of several files is a folder of its own, but
# it belongs to its layer's library). The folder's tests/*.cpp become the
# test program <name>_tests, whose cases are registered with CTest one by one;
# it links the shared test fixtures (common_testing) once they are defined.
function(zido_library name)
  cmake_parse_arguments(ZL "" "" "UNITS;DEPS;TEST_DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(_unit ${ZL_UNITS})
    file(GLOB _unit_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${_unit}/*.cpp)
    list(APPEND _sources ${_unit_sources})
  endforeach()
  if(_sources)
    add_library(${name} STATIC ${_sources})
    target_link_libraries(${name} PUBLIC ${ZL_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ZL_DEPS})
  endif()
  if(ZIDO_TESTS)
    file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    if(_tests)
      add_executable(${name}_tests ${_tests})
      target_link_libraries(${name}_tests PRIVATE ${name} ${ZL_TEST_DEPS} GTest::gmock GTest::gtest_main)
      if(TARGET common_testing)
        target_link_libraries(${name}_tests PRIVATE common_testing)
      endif()
      zido_test_groups(${name}_tests)
    endif()
  endif()
endfunction()

# zido_bench(<name> <libs>...): a Google Benchmark program, built and never
# run as a test.
function(zido_bench name)
  add_executable(${name} ${name}.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN} benchmark::benchmark benchmark::benchmark_main)
  zido_bench_unit(${name})
endfunction()

# zido_bench_unit(<target>): a program of bench/ in the sanitized test build
# is built there only so that a change that breaks it is seen at once; it is
# timed in a Release build and never run in this one. Its own unit is
# therefore compiled without the sanitizers' instrumentation and without
# debug information (together more than half of such a unit's compile
# time); it is linked with the sanitized libraries as they are.
function(zido_bench_unit target)
  if(ZIDO_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=all -g0)
  endif()
endfunction()

# zido_test_groups(<test program>): registers the program's test suites with
# CTest, one CTest test per suite, after each link of the program (see
# cmake/ZidoTestGroups.cmake). Until the program is built the include file
# registers a test that says so.
set(ZIDO_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})
# Optional: ALONE <regex> names the suites long enough to be a group of
# their own, so that CTest runs them beside the others; EACH <regex> names
# those among them whose every case is a CTest test of its own.
#
# Every test program passes here, so its compile options are set here too:
# g++ 12, when it optimizes (not in Debug), takes the strings inside the
# aggregates of a test's table of cases for ones that may be used
# uninitialized (in the clean-up of a table whose construction throws
# half-way), and a plain concatenation of strings ("x" + std::string(n, 'y'),
# std::string(path) + " " + args) for a copy beyond the bounds of its
# string (-Warray-bounds, -Wstringop-overflow): false alarms of its
# library's inlined strings like -Wrestrict's (CMakeLists.txt), each
# given by a few test files at -O2 or -O3 only, where the inlining falls
# so. The tests stay as they are written (the sanitized test build checks
# their bounds as they run); the program's own code keeps the warnings.
function(zido_test_groups target)
  cmake_parse_arguments(ARG "" "ALONE;EACH" "" ${ARGN})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE
      $<$<NOT:$<CONFIG:Debug>>:-Wno-maybe-uninitialized -Wno-array-bounds -Wno-stringop-overflow>)
  endif()
  set(ctest_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_groups.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND}
      -D TEST_EXECUTABLE=$<TARGET_FILE:${target}>
      -D TEST_NAME=${target}
      -D WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}
      -D CTEST_FILE=${ctest_file}
      "-D ALONE=${ARG_ALONE}"
      "-D EACH=${ARG_EACH}"
      -P ${ZIDO_CMAKE_DIR}/ZidoTestGroups.cmake
    BYPRODUCTS ${ctest_file}
    VERBATIM)
  file(WRITE ${include_file}
    "if(EXISTS [==[${ctest_file}]==])\n"
    "  include([==[${ctest_file}]==])\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# zido_embed(<target> <symbol> <file>): the bytes of the file as
# `extern const std::string_view zido::<symbol>` in the target, made anew
# whenever the file changes (cmake/ZidoEmbed.cmake writes the source).
function(zido_embed target symbol file)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/embedded_${symbol}.cpp")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -D IN=${file} -D OUT=${out} -D SYMBOL=${symbol} -P ${ZIDO_CMAKE_DIR}/ZidoEmbed.cmake
    DEPENDS ${file} ${ZIDO_CMAKE_DIR}/ZidoEmbed.cmake
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()

# Precompiled headers of the test programs: the standard library and the
# test framework are parsed once per build rather than once per unit (with
# the sanitizers on, parsing the test framework's headers took some half of
# a test file's compile time). One precompiled header is made and reused by
# every test program (all are compiled with the same options, which a
# precompiled header needs; the definitions that differ between targets are
# not read by these headers). The program's own libraries do without: with
# g++ 12, the sanitizers and debug information, loading the header took
# some three seconds per unit, more than most of their files took to
# compile whole, while a test program's unit of eight test files loads it
# once. The project's own headers stay out of it, so that a change to one
# rebuilds only the files that include it. A file still includes what it
# uses: a build with ZIDO_PCH=OFF shows one that forgets.
set(ZIDO_PCH_HEADERS
  <algorithm> <array> <cctype> <cerrno> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib>
  <cstring> <filesystem> <fstream> <functional> <iterator> <limits> <map> <memory> <optional>
  <random> <set> <span> <sstream> <stdexcept> <string> <string_view> <unordered_map> <utility>
  <vector>)
# zido_test_unit_options(<target>): the tests' own units in the sanitized
# build are checked by AddressSanitizer alone: the undefined-behaviour
# checks and the poisoning of every scope's locals made some third of such a
# unit's compile time (the tests' expectations expand into much code), and
# they serve the program's own units, which keep them.
function(zido_test_unit_options target)
  if(ZIDO_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=undefined -fno-sanitize-address-use-after-scope)
  endif()
endfunction()

if(ZIDO_PCH AND ZIDO_TESTS)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/zido_pch.cpp
       CONTENT "// The unit that the precompiled header is made for.\n")
  add_library(zido_test_pch OBJECT ${CMAKE_BINARY_DIR}/zido_pch.cpp)
  target_link_libraries(zido_test_pch PRIVATE GTest::gmock)
  target_precompile_headers(zido_test_pch PRIVATE ${ZIDO_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
  zido_test_unit_options(zido_test_pch)
endif()

# zido_build_settings(<folder>): the settings every target of the folder and
# of its sub-folders gets, given once at the end of the top CMakeLists.txt
# so that no target is forgotten: for a target of tests the precompiled
# header, and for a test program and a library a unity build (their files
# compiled a batch at a time, each batch one unit: the shared headers are
# then parsed, and their templates and debug information made, once per
# batch; a library's build takes a third of the time it took file by file).
# The files of one target therefore keep their helpers' names apart, in
# their anonymous namespaces too: two helpers of one name in one batch are
# an error, or worse, an overload that a call of the other file may pick, so
# a file-local helper gets a name of its own rather than one another file of
# its folder uses. A using-directive at namespace scope would reach the files
# after it in its batch; a file that cannot share a unit is marked
# SKIP_UNITY_BUILD_INCLUSION (app/shell/CMakeLists.txt).
function(zido_build_settings folder)
  get_property(_targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t ${_targets})
    get_target_property(_type ${_t} TYPE)
    if(NOT _type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$" OR _t STREQUAL "zido_test_pch")
      continue()
    endif()
    get_target_property(_libs ${_t} LINK_LIBRARIES)
    set(_tests OFF)
    if(_libs MATCHES "GTest::")
      set(_tests ON)
    endif()
    if(_tests AND TARGET zido_test_pch)
      target_precompile_headers(${_t} REUSE_FROM zido_test_pch)
    endif()
    if(_tests)
      zido_test_unit_options(${_t})
    endif()
    if(_tests AND _type STREQUAL "EXECUTABLE" AND ZIDO_UNITY_TESTS)
      set_target_properties(${_t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZIDO_UNITY_BATCH})
    elseif(NOT _tests AND _type STREQUAL "STATIC_LIBRARY" AND ZIDO_UNITY_LIBRARIES)
      set_target_properties(${_t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZIDO_UNITY_BATCH})
    endif()
  endforeach()
  get_property(_folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(_f ${_folders})
    zido_build_settings(${_f})
  endforeach()
endfunction()
