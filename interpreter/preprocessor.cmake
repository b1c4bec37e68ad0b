# The preprocessor with macro expansion and #if expressions, its tests and its fuzz target.
add_library(interp_preprocessor STATIC preprocessor.cpp macros.cpp if_expression.cpp)
target_include_directories(interp_preprocessor PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(interp_preprocessor PUBLIC interp_errors)

if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/preprocessor_test.cpp)
  add_executable(interp_preprocessor_test preprocessor_test.cpp macros_test.cpp if_expression_test.cpp)
  target_link_libraries(interp_preprocessor_test PRIVATE interp_preprocessor GTest::gtest_main)
  gtest_discover_tests(interp_preprocessor_test)
endif()
