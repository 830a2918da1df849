# Shared build helpers: warnings, sanitizers, tests, benchmarks and fuzz targets.

add_library(lumarix_sanitizers INTERFACE)
if(LUMARIX_SANITIZE)
    target_compile_options(lumarix_sanitizers INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                        -fno-sanitize-recover=undefined)
    target_link_options(lumarix_sanitizers INTERFACE -fsanitize=address,undefined)
endif()
# The fuzz build instruments every library under test, not only the harness files: libFuzzer
# steers by the coverage of the code it feeds.
if(LUMARIX_FUZZ)
    target_compile_options(lumarix_sanitizers INTERFACE -fsanitize=fuzzer-no-link)
endif()

# Warnings on and clean; CI turns them into errors.
function(lumarix_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(LUMARIX_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    target_link_libraries(${target} PUBLIC lumarix_sanitizers)
endfunction()

# lumarix_add_test(NAME SOURCES a.cpp b.cpp LIBS lib... LABELS engine [PREFIX Name.])
# One GoogleTest program registered with CTest; tests get the built asset folder and the
# source folder as compile definitions. PREFIX goes before each test's name (a second program
# running the same tests another way).
function(lumarix_add_test name)
    cmake_parse_arguments(T "" "PREFIX" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name} PRIVATE LUMARIX_TEST_ASSETS_DIR="${LUMARIX_ASSETS_DIR}/"
                                               LUMARIX_TEST_SOURCE_DIR="${LUMARIX_SOURCE_DIR}/")
    lumarix_set_warnings(${name})
    include(GoogleTest)
    gtest_discover_tests(${name} TEST_PREFIX "${T_PREFIX}" DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${T_LABELS}")
endfunction()

# lumarix_add_benchmark(NAME [ASSETS] [DISPLAY] [SMOKE regex] SOURCES ... LIBS ...): a Google
# Benchmark program. ASSETS: it reads the built assets, so they are built first. Beside the tests,
# each program is also run once with the shortest timing as a CTest smoke run (label "bench", and
# "display" with DISPLAY: it opens a window), failing on a crash, a sanitizer's finding or a
# benchmark that reports an error: the programs cannot rot unseen. SMOKE names the benchmarks the
# smoke run takes where running all would take long (each sets a screen up anew); times are read
# from a release build, never from these runs.
function(lumarix_add_benchmark name)
    cmake_parse_arguments(B "ASSETS;DISPLAY" "SMOKE" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    if(B_ASSETS AND TARGET lumarix_assets)
        add_dependencies(${name} lumarix_assets)
    endif()
    target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
    target_compile_definitions(${name} PRIVATE LUMARIX_TEST_ASSETS_DIR="${LUMARIX_ASSETS_DIR}/"
                                               LUMARIX_TEST_SOURCE_DIR="${LUMARIX_SOURCE_DIR}/")
    lumarix_set_warnings(${name})
    if(B_DISPLAY AND LUMARIX_SANITIZE)
        # The display's libraries keep allocations for the life of the process, as in the tests.
        target_sources(${name} PRIVATE ${LUMARIX_SOURCE_DIR}/tests/engine/backend/ThirdPartyLeaks.cpp)
    endif()
    if(LUMARIX_BUILD_TESTS)
        set(filter .)
        if(B_SMOKE)
            set(filter "${B_SMOKE}")
        endif()
        add_test(NAME ${name}.smoke COMMAND ${name} --benchmark_min_time=0.000001 "--benchmark_filter=${filter}")
        set(labels bench)
        if(B_DISPLAY)
            list(APPEND labels display)
        endif()
        set_tests_properties(${name}.smoke PROPERTIES LABELS "${labels}" FAIL_REGULAR_EXPRESSION "ERROR OCCURRED")
    endif()
endfunction()

# lumarix_add_fuzzer(NAME SOURCES ... LIBS ... CORPUS dir)
# With LUMARIX_FUZZ (clang) a libFuzzer program; otherwise a plain program that replays the
# seed corpus, registered with CTest under the label "fuzz" so every build checks the seeds.
if(NOT TARGET lumarix_fuzzers)
    add_custom_target(lumarix_fuzzers)
endif()
function(lumarix_add_fuzzer name)
    cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${F_SOURCES})
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    if(LUMARIX_FUZZ)
        target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    else()
        target_sources(${name} PRIVATE ${LUMARIX_SOURCE_DIR}/fuzz/ReplayMain.cpp)
        if(LUMARIX_BUILD_TESTS AND F_CORPUS)
            add_test(NAME ${name}_seeds COMMAND ${name} ${F_CORPUS})
            set_tests_properties(${name}_seeds PROPERTIES LABELS fuzz)
        endif()
    endif()
    lumarix_set_warnings(${name})
    add_dependencies(lumarix_fuzzers ${name})
    set_property(GLOBAL APPEND PROPERTY LUMARIX_FUZZ_TARGETS "${name}|${F_CORPUS}")
endfunction()
