# The library calls of interpreted programs: dispatch, file and block registries, standard
# streams and devices, directory search and the time calls, with their tests.
add_library(interp_sys STATIC sys.cpp sys_strings.cpp sys_streams.cpp sys_format.cpp sys_console.cpp
            files.cpp library_state.cpp devices.cpp dos_find.cpp program_time.cpp)
target_include_directories(interp_sys PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(interp_sys PUBLIC interp_core interp_exprs interp_format)

add_executable(interp_sys_test sys_test_support.cpp sys_strings_test.cpp sys_files_test.cpp
               sys_format_test.cpp sys_console_test.cpp dos_find_test.cpp)
target_link_libraries(interp_sys_test PRIVATE interp_sys GTest::gtest_main)
gtest_discover_tests(interp_sys_test TEST_PREFIX "interp_sys." DISCOVERY_TIMEOUT 30)

veskor_add_fuzz_test(interp_sys_fuzz
  SOURCES sys_fuzz.cpp
  LIBRARIES interp_sys
  SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/testdata/sys_fuzz
  RUNS 20000)

# Whole runs through the complete engine, once the statements part has made its targets.
function(veskor_sys_run_tests)
  if(NOT TARGET interp_stmts)
    return()
  endif()
  add_executable(interp_sys_run_test sys_run_test.cpp)
  target_link_libraries(interp_sys_run_test PRIVATE interp_stmts GTest::gtest_main)
  gtest_discover_tests(interp_sys_run_test TEST_PREFIX "interp_sys." DISCOVERY_TIMEOUT 30)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL veskor_sys_run_tests)
