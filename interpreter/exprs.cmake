# Expression evaluator, declaration parser and link pass (interp_exprs) with their tests.
add_library(interp_exprs STATIC arithmetic.cpp item_shape.cpp expression.cpp primary.cpp declaration.cpp linker.cpp)
target_include_directories(interp_exprs PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(interp_exprs PUBLIC interp_core)

add_executable(interp_exprs_test expression_test.cpp declaration_test.cpp)
target_link_libraries(interp_exprs_test PRIVATE interp_exprs GTest::gtest_main)
gtest_discover_tests(interp_exprs_test)
