# The preprocessor with macro expansion and #if expressions, its tests and its fuzz target.
add_library(interp_preprocessor STATIC preprocessor.cpp macros.cpp if_expression.cpp)
target_include_directories(interp_preprocessor PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(interp_preprocessor PUBLIC interp_errors)

if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/preprocessor_test.cpp)
  add_executable(interp_preprocessor_test preprocessor_test.cpp macros_test.cpp if_expression_test.cpp
                 preprocessor_reference_test.cpp)
  target_link_libraries(interp_preprocessor_test PRIVATE interp_preprocessor GTest::gtest_main)
  gtest_discover_tests(interp_preprocessor_test)
endif()

veskor_add_fuzz_test(interp_preprocessor_fuzz
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/preprocessor_fuzz.cpp
  LIBRARIES interp_preprocessor
  SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/preprocessor_fuzz/seeds
  RUNS 20000)
target_compile_definitions(interp_preprocessor_fuzz PRIVATE
  PREPROCESSOR_FUZZ_INCLUDES="${CMAKE_CURRENT_SOURCE_DIR}/preprocessor_fuzz/include")
