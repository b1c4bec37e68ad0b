# Statements, calls and the built-ins of the call mechanism (interp_stmts), the engine's
# hooks that join every part, the test runner interp_run, and their tests. They stand on
# the expression engine and the library, so they are defined once this folder has read
# every other part.
function(veskor_stmts_targets)
  if(NOT TARGET interp_exprs OR NOT TARGET interp_sys)
    message(STATUS "interp_stmts needs interp_exprs and interp_sys: not built")
    return()
  endif()
  add_library(interp_stmts STATIC statement.cpp function.cpp engine.cpp)
  target_include_directories(interp_stmts PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(interp_stmts PUBLIC interp_exprs interp_sys)

  add_executable(interp_run interp_run.cpp)
  target_link_libraries(interp_run PRIVATE interp_stmts)

  add_executable(interp_stmts_test statement_test.cpp)
  target_link_libraries(interp_stmts_test PRIVATE interp_stmts GTest::gtest_main)
  gtest_discover_tests(interp_stmts_test TEST_PREFIX "interp_stmts.")

  # Seeds: the C corpus (the programs with files, commands or console input are passed over).
  veskor_add_fuzz_test(interp_stmts_fuzz
    SOURCES stmts_fuzz.cpp
    LIBRARIES interp_stmts
    SEEDS ${PROJECT_SOURCE_DIR}/tests/programs
    RUNS 20000)

  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME interp_stmts.interp_run
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/interp_run_test.py $<TARGET_FILE:interp_run>)
endfunction()

# The headers that programs include are copied beside interp_run by the include folder.
function(veskor_stmts_headers)
  if(TARGET interp_run AND TARGET interp_headers)
    add_dependencies(interp_run interp_headers)
  endif()
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL veskor_stmts_targets)
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL veskor_stmts_headers)
