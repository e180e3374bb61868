include(cmake/images-tests.cmake)

# Native build of the portable parts: unit tests under sanitizers, and fuzzers.
set(WH_SAN_FLAGS)
if(WH_SANITIZE)
    set(WH_SAN_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        list(APPEND WH_SAN_FLAGS -fsanitize=fuzzer-no-link)
    endif()
endif()
foreach(layer ${WH_LAYERS})
    target_compile_options(${layer} PRIVATE ${WH_SAN_FLAGS})
endforeach()

# The fake runtime and window system stand where the Win32 sources stand in the
# program: one archive with the portable layers.
target_sources(wh_program PRIVATE tests/host/host_runtime.cpp tests/host/host_window_api.cpp
    tests/host/host_system.cpp)

target_compile_options(wh_program PRIVATE ${WH_SAN_FLAGS})

add_executable(host_tests
    tests/host/value_rules_tests.cpp
    tests/host/globals_tests.cpp
    tests/host/definition_tests.cpp
    tests/host/image_parse_tests.cpp
    tests/host/target_tests.cpp
    tests/host/hide_sequence_tests.cpp
    tests/host/walk_back_tests.cpp
    tests/host/meant_window_tests.cpp
    tests/host/refusal_tests.cpp
    tests/host/hotkey_tests.cpp
    tests/host/key_choice_tests.cpp
    tests/host/startup_entry_tests.cpp)
target_compile_options(host_tests PRIVATE ${WH_SAN_FLAGS})
target_link_options(host_tests PRIVATE ${WH_SAN_FLAGS})
target_link_libraries(host_tests PRIVATE wh_program GTest::gtest_main)
add_test(NAME host_tests COMMAND host_tests)

# libFuzzer targets, clang only; each run is bounded by the caller.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    foreach(fuzzer fuzz_text_to_number fuzz_compare_text fuzz_image_parse)
        add_executable(${fuzzer} tests/fuzz/${fuzzer}.cpp)
        target_compile_options(${fuzzer} PRIVATE -fsanitize=fuzzer,address,undefined)
        target_link_options(${fuzzer} PRIVATE -fsanitize=fuzzer,address,undefined)
        target_link_libraries(${fuzzer} PRIVATE wh_program)
    endforeach()
endif()

if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(WH_FUZZ_SECONDS 30 CACHE STRING "How long each fuzzer runs in the test run")
    foreach(fuzzer fuzz_text_to_number fuzz_compare_text fuzz_image_parse)
        add_test(NAME ${fuzzer} COMMAND ${fuzzer} -max_total_time=${WH_FUZZ_SECONDS} -rss_limit_mb=2048)
    endforeach()
endif()

# The cross toolchain file: missing tools stop the configure before a cache is written, and a
# cache of other tools or without the size optimisation is refused (no compiler is run).
find_program(WH_NINJA ninja)
if(WH_NINJA)
    add_test(NAME toolchain_check COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/build/test_toolchain.py
        ${CMAKE_COMMAND} ${CMAKE_SOURCE_DIR})
endif()

# The set-up's package choice on minimal Debian 12 and 13 roots, where nothing of the project is
# installed (needs root; skipped otherwise).
add_test(NAME setup_packages COMMAND sh ${CMAKE_SOURCE_DIR}/tests/setup/test_setup_packages.sh)
set_tests_properties(setup_packages PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
