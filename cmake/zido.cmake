# zido_library(<name> [UNITS <folders>...] [DEPS <libs>...] [TEST_DEPS <libs>...])
#
# One static library per source folder: every .cpp file of the folder (not of
# its sub-folders) goes into it, and so do the .cpp files of the unit folders
# named in UNITS (a window unit of several files is a folder of its own, but
# it belongs to its layer's library). The folder's tests/*.cpp become the
# test program <name>_tests, whose cases are registered with CTest one by one.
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
      gtest_discover_tests(${name}_tests
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 120)
    endif()
  endif()
endfunction()

# zido_bench(<name> <libs>...): a Google Benchmark program, built and never
# run as a test.
function(zido_bench name)
  add_executable(${name} ${name}.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN} benchmark::benchmark benchmark::benchmark_main)
endfunction()
