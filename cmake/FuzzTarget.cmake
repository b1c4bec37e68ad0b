# veskor_add_fuzz_test(NAME SOURCES src... LIBRARIES lib... SEEDS path... [RUNS n])
# Builds a fuzz entry point and registers a bounded run in CTest. By default the entry is
# linked with the stand-alone driver; with VESKOR_LIBFUZZER it is linked with libFuzzer and
# the bounded run keeps what it finds in a corpus folder of the build tree.
function(veskor_add_fuzz_test name)
  cmake_parse_arguments(FUZZ "" "RUNS" "SOURCES;LIBRARIES;SEEDS" ${ARGN})
  if(NOT FUZZ_RUNS)
    set(FUZZ_RUNS 10000)
  endif()
  if(VESKOR_LIBFUZZER)
    add_executable(${name} ${FUZZ_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    # libFuzzer writes new inputs into its first folder: one of the build tree, never a seed folder.
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
    file(MAKE_DIRECTORY ${corpus})
    add_test(NAME ${name} COMMAND ${name} -runs=${FUZZ_RUNS} ${corpus} ${FUZZ_SEEDS})
  else()
    add_executable(${name} ${FUZZ_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/fuzz_main.cpp)
    add_test(NAME ${name} COMMAND ${name} -runs=${FUZZ_RUNS} ${FUZZ_SEEDS})
  endif()
  target_link_libraries(${name} PRIVATE ${FUZZ_LIBRARIES})
endfunction()
