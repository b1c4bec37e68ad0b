# The printf and scanf engines of the formatted library calls, with their tests and fuzz run.
add_library(interp_format STATIC format_io.cpp printf_engine.cpp scanf_engine.cpp scan_format.cpp)
target_include_directories(interp_format PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(interp_format PUBLIC interp_errors)

add_executable(interp_format_test format_io_test.cpp printf_engine_test.cpp scanf_engine_test.cpp
               scan_format_test.cpp)
target_link_libraries(interp_format_test PRIVATE interp_format GTest::gtest_main)
gtest_discover_tests(interp_format_test)

veskor_add_fuzz_test(interp_format_fuzz
  SOURCES format_fuzz.cpp
  LIBRARIES interp_format
  SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/testdata/format_fuzz
  RUNS 100000)
