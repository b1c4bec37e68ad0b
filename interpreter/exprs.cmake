# Expression evaluator, declaration parser and link pass (interp_exprs) with their tests.
add_library(interp_exprs STATIC arithmetic.cpp item_shape.cpp expression.cpp expression_cache.cpp primary.cpp declaration.cpp linker.cpp)
target_include_directories(interp_exprs PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(interp_exprs PUBLIC interp_core)

add_executable(interp_exprs_test expression_test.cpp expression_cache_test.cpp declaration_test.cpp linker_test.cpp)
target_link_libraries(interp_exprs_test PRIVATE interp_exprs GTest::gtest_main)
target_compile_definitions(interp_exprs_test PRIVATE VESKOR_LINKER_SEEDS="${CMAKE_CURRENT_SOURCE_DIR}/testdata/linker_fuzz")
gtest_discover_tests(interp_exprs_test)

veskor_add_fuzz_test(interp_linker_fuzz
  SOURCES linker_fuzz.cpp
  LIBRARIES interp_exprs
  SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/testdata/linker_fuzz
  RUNS 50000)

veskor_add_fuzz_test(interp_expression_fuzz
  SOURCES expression_fuzz.cpp
  LIBRARIES interp_exprs
  SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/testdata/expression_fuzz
  RUNS 50000)

# The C corpus through the preprocessor and the link pass.
if(TARGET interp_preprocessor AND EXISTS ${PROJECT_SOURCE_DIR}/tests/programs)
  add_executable(interp_corpus_link_test corpus_link_test.cpp)
  target_link_libraries(interp_corpus_link_test PRIVATE interp_exprs GTest::gtest_main)
  target_compile_definitions(interp_corpus_link_test PRIVATE
    VESKOR_CORPUS_DIR="${PROJECT_SOURCE_DIR}/tests/programs" VESKOR_INCLUDE_DIR="${PROJECT_SOURCE_DIR}/include")
  gtest_discover_tests(interp_corpus_link_test)
endif()
