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
endfunction()

# zido_test_groups(<test program>): registers the program's test suites with
# CTest, one CTest test per suite, after each link of the program (see
# cmake/ZidoTestGroups.cmake). Until the program is built the include file
# registers a test that says so.
set(ZIDO_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})
# Optional: ALONE <regex> names the suites long enough to be a group of
# their own, so that CTest runs them beside the others.
#
# Every test program passes here, so its compile options are set here too:
# g++ 12, when it optimizes (not in Debug), takes the strings inside the
# aggregates of a test's table of cases for ones that may be used
# uninitialized (in the clean-up of a table whose construction throws
# half-way), a false alarm of its library's inlined strings like
# -Wrestrict's (CMakeLists.txt). The tables stay as they are written; the
# program's own code keeps the warning.
function(zido_test_groups target)
  cmake_parse_arguments(ARG "" "ALONE" "" ${ARGN})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Wno-maybe-uninitialized>)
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
