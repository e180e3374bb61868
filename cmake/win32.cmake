# The Windows program and its tests under Wine.
# Size: the program throws nothing, so it needs no unwind tables; each function in
# its own section lets the linker drop what nothing calls. No -fdata-sections: with it
# MinGW's GCC puts zero-initialised globals in .data$ sections that take room in the file,
# where without it they go to .bss, which takes none. Link-time optimisation lets the
# program's calls across files be inlined or dropped (6 KiB of the file); the objects keep
# their plain code as well, which the tests link without it (MinGW's linker cannot mix the
# two forms of one inline function).
set(WH_SMALL_CODE -fno-asynchronous-unwind-tables -fno-unwind-tables -ffunction-sections
    -malign-data=abi -fomit-frame-pointer -Oz -flto -ffat-lto-objects)
set(WH_WIN32_FLAGS -Wall -Wextra -fno-exceptions -fno-rtti -DUNICODE -D_UNICODE -DWINVER=0x0501
    -D_WIN32_WINNT=0x0501 -D_WIN32_IE=0x0600 ${WH_SMALL_CODE})
foreach(layer ${WH_LAYERS})
    target_compile_options(${layer} PRIVATE ${WH_WIN32_FLAGS})
endforeach()
target_sources(wh_app PRIVATE app/runtime_win32.cpp app/system_dlls_win32.cpp)
target_sources(wh_ui PRIVATE ui/window_state_win32.cpp ui/window_layer_win32.cpp
    ui/window_paint_win32.cpp ui/window_input_win32.cpp ui/window_procs_win32.cpp
    ui/window_api_win32.cpp ui/message_loop_win32.cpp ui/images_win32.cpp
    ui/window_layout_win32.cpp ui/dpi_win32.cpp)
target_sources(wh_target PRIVATE target/target_system_win32.cpp target/window_marks_win32.cpp
    target/window_identity_win32.cpp target/window_watch_win32.cpp target/start_restore_win32.cpp
    target/pick_outline_win32.cpp target/process_run_win32.cpp)
target_sources(wh_hotkeys PRIVATE hotkeys/hotkey_service_win32.cpp hotkeys/hotkey_system_win32.cpp
    hotkeys/key_dialog_win32.cpp hotkeys/startup_entry_win32.cpp)
target_link_libraries(wh_app PUBLIC kernel32)
target_link_libraries(wh_hotkeys PUBLIC advapi32)
target_link_libraries(wh_ui PUBLIC comctl32 gdi32 user32)

# Static runtime: the executable needs no DLL that Windows does not ship.
# No time stamp in the header, so that two builds of one commit are the same file.
set(WH_STATIC_LINK -static -static-libgcc -static-libstdc++ -Wl,--dynamicbase -Wl,--nxcompat
    -Wl,--no-insert-timestamp)

enable_language(RC)
configure_file(ui/images/version.h.in ${CMAKE_BINARY_DIR}/generated/version.h @ONLY)
include_directories(${CMAKE_BINARY_DIR}/generated)
# The manifest goes in without its comments and indentation: a kilobyte of the file.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ui/images/WindowHider.manifest)
file(READ ui/images/WindowHider.manifest WH_MANIFEST)
string(REGEX REPLACE "<!--([^-]|-[^-])*-->" "" WH_MANIFEST "${WH_MANIFEST}")
string(REGEX REPLACE ">[ \t\r\n]+" ">" WH_MANIFEST "${WH_MANIFEST}")
string(REGEX REPLACE "[ \t\r\n]+" " " WH_MANIFEST "${WH_MANIFEST}")
file(WRITE ${CMAKE_BINARY_DIR}/generated/WindowHider.min.manifest "${WH_MANIFEST}")
add_executable(WindowHider WIN32 app/main_win32.cpp ui/images/WindowHider.rc)
# windres reports no dependencies: without these a changed manifest or icon is not built in.
set_source_files_properties(ui/images/WindowHider.rc PROPERTIES OBJECT_DEPENDS
    "${CMAKE_BINARY_DIR}/generated/WindowHider.min.manifest;${CMAKE_SOURCE_DIR}/ui/images/WindowHider.ico")
target_compile_options(WindowHider PRIVATE ${WH_WIN32_FLAGS})
target_link_libraries(WindowHider PRIVATE wh_program)
set(WH_LINK_SCRIPT ${CMAKE_BINARY_DIR}/generated/WindowHider.ld)
include(cmake/link-script.cmake)
target_link_options(WindowHider PRIVATE ${WH_STATIC_LINK} -flto -Oz -s -Wl,--gc-sections
    -Wl,-T,${WH_LINK_SCRIPT})
set_property(TARGET WindowHider APPEND PROPERTY LINK_DEPENDS ${WH_LINK_SCRIPT})

# --- tests under Wine ---
# Two runtimes: the host's Wine 8 (fixture wine), and Wine 10 in the Debian 13 root that
# scripts/setup.sh makes (fixtures wine10 at 96 DPI, wine10_120 and wine10_144).
set(WH_WINE_ENV ${CMAKE_SOURCE_DIR}/tests/wine/wine-env.sh)
set(WH_WINE10_ENV ${CMAKE_SOURCE_DIR}/tests/wine/wine10-env.sh)
add_test(NAME wine_env_start COMMAND ${WH_WINE_ENV} start)
set_tests_properties(wine_env_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
add_test(NAME wine_env_stop COMMAND ${WH_WINE_ENV} stop)
set_tests_properties(wine_env_stop PROPERTIES FIXTURES_CLEANUP wine)

function(wh_wine_test name)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine RUN_SERIAL TRUE)
endfunction()

# The Wine 10 fixture of one DPI, made at its first use: wine10 for 96, wine10_<dpi> otherwise.
# Its environment lives in the build folder, which wine10-env.sh mounts in the root.
function(wh_wine10_fixture dpi out_fixture out_environment)
    if(dpi EQUAL 96)
        set(fixture wine10)
    else()
        set(fixture wine10_${dpi})
    endif()
    set(environment WH_WINE_STATE=${CMAKE_BINARY_DIR}/${fixture}-env WH_WINE_DPI=${dpi}
        WH_WINE10_BIND=${CMAKE_BINARY_DIR})
    if(NOT TEST ${fixture}_env_start)
        add_test(NAME ${fixture}_env_start COMMAND ${WH_WINE10_ENV} start)
        set_tests_properties(${fixture}_env_start PROPERTIES FIXTURES_SETUP ${fixture} TIMEOUT 300
            ENVIRONMENT "${environment}")
        add_test(NAME ${fixture}_env_stop COMMAND ${WH_WINE10_ENV} stop)
        set_tests_properties(${fixture}_env_stop PROPERTIES FIXTURES_CLEANUP ${fixture}
            ENVIRONMENT "${environment}")
    endif()
    set(${out_fixture} ${fixture} PARENT_SCOPE)
    set(${out_environment} "${environment}" PARENT_SCOPE)
endfunction()

# An end-to-end test under Wine 10 alone, at one DPI: tests/e2e/<script> with its arguments,
# named wine10_e2e_<name> at 96 DPI and wine10_<dpi>_e2e_<name> otherwise. The root's own
# python3 runs it, against the executables of this build.
function(wh_wine10_e2e_test name dpi script)
    wh_wine10_fixture(${dpi} fixture environment)
    set(test ${fixture}_e2e_${name})
    add_test(NAME ${test} COMMAND ${WH_WINE10_ENV} run python3
             ${CMAKE_SOURCE_DIR}/tests/e2e/${script} ${ARGN})
    set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED ${fixture} RUN_SERIAL TRUE
        ENVIRONMENT "${environment}")
endfunction()

# An end-to-end test under both runtimes: e2e_<name> under Wine 8 and wine10_e2e_<name> under
# Wine 10 at 96 DPI.
function(wh_e2e_test name script)
    add_test(NAME e2e_${name} COMMAND ${WH_WINE_ENV} run ${Python3_EXECUTABLE}
             ${CMAKE_SOURCE_DIR}/tests/e2e/${script} ${ARGN})
    wh_wine_test(e2e_${name})
    wh_wine10_e2e_test(${name} 96 ${script} ${ARGN})
endfunction()

add_executable(win32_tests
    tests/win32/test_main.cpp
    tests/win32/window_tests.cpp
    tests/win32/lifecycle_tests.cpp
    tests/win32/image_tests.cpp
    tests/win32/target_tests.cpp
    tests/win32/hotkey_tests.cpp
    tests/win32/value_tests.cpp
    tests/win32/mark_tests.cpp
    tests/win32/start_restore_tests.cpp
    tests/win32/window_state_tests.cpp
    tests/win32/dpi_tests.cpp
    tests/win32/key_dialog_tests.cpp
    tests/win32/startup_entry_tests.cpp
    tests/win32/win32_test_support.cpp
    ui/images/WindowHider.rc)
target_compile_options(win32_tests PRIVATE -DUNICODE -D_UNICODE -DWINVER=0x0501 -D_WIN32_WINNT=0x0501)
target_link_libraries(win32_tests PRIVATE wh_program GTest::gtest psapi advapi32)
target_link_options(win32_tests PRIVATE ${WH_STATIC_LINK} -fno-lto)
add_test(NAME win32_tests COMMAND win32_tests)
wh_wine_test(win32_tests)

# A helper program of the end-to-end tests: Unicode with wmain, statically linked, with the
# checkout's headers (the window definition, the requests it shares with the tests) in reach.
function(wh_test_program name)
    add_executable(${name} ${ARGN})
    target_compile_options(${name} PRIVATE -DUNICODE -D_UNICODE -municode)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_options(${name} PRIVATE ${WH_STATIC_LINK} -municode)
endfunction()

# The probe: a small program that looks at the running tool from outside.
wh_test_program(wh_probe tests/e2e/probe.cpp tests/e2e/probe_support.cpp
                        tests/e2e/probe_windows.cpp)

# A window of another process, for the tool to pick, hide and show.
wh_test_program(wh_target_app tests/e2e/target_app.cpp)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
wh_e2e_test(window test_window.py
    $<TARGET_FILE:WindowHider> $<TARGET_FILE:wh_probe> $<TARGET_FILE:wh_fixture>
    ${CMAKE_BINARY_DIR}/xcursor)
wh_e2e_test(pick test_pick.py
    $<TARGET_FILE:WindowHider> $<TARGET_FILE:wh_probe> $<TARGET_FILE:wh_target_app>
    ${CMAKE_BINARY_DIR}/xcursor)

# The texts other programs read from the window, under this run's code page and
# in a prefix of code page 1252 of their own.
wh_e2e_test(texts_936 test_texts.py
    $<TARGET_FILE:WindowHider> $<TARGET_FILE:wh_probe> 936)
add_test(NAME e2e_texts_1252
    COMMAND ${CMAKE_SOURCE_DIR}/tests/wine/own-env.sh ${CMAKE_BINARY_DIR}/wine-env-1252 en_US.UTF-8
            ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/e2e/test_texts.py
            $<TARGET_FILE:WindowHider> $<TARGET_FILE:wh_probe> 1252)
set_tests_properties(e2e_texts_1252 PROPERTIES RUN_SERIAL TRUE TIMEOUT 300)
add_test(NAME wine10_e2e_texts_1252
    COMMAND ${CMAKE_SOURCE_DIR}/tests/wine/own-env.sh ${CMAKE_BINARY_DIR}/wine10-env-1252 en_US.UTF-8
            python3 ${CMAKE_SOURCE_DIR}/tests/e2e/test_texts.py
            $<TARGET_FILE:WindowHider> $<TARGET_FILE:wh_probe> 1252)
set_tests_properties(wine10_e2e_texts_1252 PROPERTIES RUN_SERIAL TRUE TIMEOUT 300
    ENVIRONMENT "WH_WINE_RUNTIME=wine10;WH_WINE10_BIND=${CMAKE_BINARY_DIR}")

# The prefix's DPI as programs see it, at each DPI the Wine 10 tests use. Wine 10 alone: Wine 8
# has no per-monitor aware mode (SetProcessDpiAwarenessContext fails), and runs only at 96.
foreach(dpi 96 120 144)
    wh_wine10_e2e_test(dpi ${dpi} test_dpi.py $<TARGET_FILE:WindowHider> $<TARGET_FILE:wh_probe>
        ${dpi})
endforeach()

# The tool on a scaled display: its size and awareness, whole texts, the outline on a DPI-unaware
# and a DPI-aware target, and their places over twenty F1/F2 cycles. Wine 10 alone: Wine 8
# neither scales programs nor has a per-monitor aware mode.
foreach(dpi 120 144)
    wh_wine10_e2e_test(scaled ${dpi} test_scaled.py $<TARGET_FILE:WindowHider>
        $<TARGET_FILE:wh_probe> $<TARGET_FILE:wh_target_app> ${CMAKE_BINARY_DIR}/xcursor ${dpi})
endforeach()

# Titles as the label shows them: "&" drawn as it is, and no half character at the cut.
wh_test_program(wh_label_reference tests/e2e/label_reference.cpp)
target_link_libraries(wh_label_reference PRIVATE gdi32 user32)
wh_e2e_test(titles test_titles.py
    $<TARGET_FILE:WindowHider> $<TARGET_FILE:wh_probe> $<TARGET_FILE:wh_target_app>
    ${CMAKE_BINARY_DIR}/xcursor $<TARGET_FILE:wh_label_reference>)

# A native helper that reports the cursor the X display really shows.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/xcursor
    COMMAND cc -O2 -o ${CMAKE_BINARY_DIR}/xcursor ${CMAKE_SOURCE_DIR}/tests/e2e/xcursor.c -lX11 -lXfixes
    DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/xcursor.c)
add_custom_target(xcursor_tool ALL DEPENDS ${CMAKE_BINARY_DIR}/xcursor)

add_executable(wh_fixture WIN32 tests/e2e/fixture.cpp ui/images/WindowHider.rc)
target_compile_options(wh_fixture PRIVATE ${WH_WIN32_FLAGS} -municode)
target_link_libraries(wh_fixture PRIVATE wh_program)
target_link_options(wh_fixture PRIVATE ${WH_STATIC_LINK} -municode)

add_test(NAME executable COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/exe/test_executable.py
         $<TARGET_FILE:WindowHider> ${PROJECT_VERSION})
add_test(NAME reproducible_build
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/exe/test_reproducible.py
         ${CMAKE_SOURCE_DIR})
set_tests_properties(reproducible_build PROPERTIES TIMEOUT 600)

wh_test_program(wh_poke tests/e2e/poke.cpp)
wh_e2e_test(hotkeys test_hotkeys.py
    $<TARGET_FILE:WindowHider> $<TARGET_FILE:wh_probe> $<TARGET_FILE:wh_target_app>
    ${CMAKE_BINARY_DIR}/xcursor $<TARGET_FILE:wh_poke>)
# Keys the user chooses in the window menu's dialog, kept for the next start.
wh_e2e_test(choose_keys test_choose_keys.py
    $<TARGET_FILE:WindowHider> $<TARGET_FILE:wh_probe> $<TARGET_FILE:wh_target_app>
    ${CMAKE_BINARY_DIR}/xcursor $<TARGET_FILE:wh_poke>)
# The key dialog: held and refused keys typed in it, its place, long names on the buttons.
wh_e2e_test(key_dialog test_key_dialog.py
    $<TARGET_FILE:WindowHider> $<TARGET_FILE:wh_probe> $<TARGET_FILE:wh_target_app>
    ${CMAKE_BINARY_DIR}/xcursor $<TARGET_FILE:wh_poke>)
# The window menu's check item that adds the tool to the user's start-up programs.
wh_e2e_test(start_with_windows test_start_with_windows.py
    $<TARGET_FILE:WindowHider> $<TARGET_FILE:wh_probe> ${CMAKE_BINARY_DIR}/xcursor)
wh_e2e_test(reliability test_reliability.py
    $<TARGET_FILE:WindowHider> $<TARGET_FILE:wh_probe> $<TARGET_FILE:wh_target_app>
    ${CMAKE_BINARY_DIR}/xcursor $<TARGET_FILE:wh_poke>)
wh_e2e_test(what_hides test_what_hides.py
    $<TARGET_FILE:WindowHider> $<TARGET_FILE:wh_probe> $<TARGET_FILE:wh_target_app>
    ${CMAKE_BINARY_DIR}/xcursor $<TARGET_FILE:wh_poke>)
wh_e2e_test(meant test_meant.py
    $<TARGET_FILE:WindowHider> $<TARGET_FILE:wh_probe> $<TARGET_FILE:wh_target_app>
    ${CMAKE_BINARY_DIR}/xcursor $<TARGET_FILE:wh_poke>)
wh_e2e_test(hurried_hands test_hurried_hands.py
    $<TARGET_FILE:WindowHider> $<TARGET_FILE:wh_probe> $<TARGET_FILE:wh_target_app>
    ${CMAKE_BINARY_DIR}/xcursor $<TARGET_FILE:wh_poke>)
wh_e2e_test(owned test_owned.py
    $<TARGET_FILE:WindowHider> $<TARGET_FILE:wh_probe> $<TARGET_FILE:wh_target_app>
    ${CMAKE_BINARY_DIR}/xcursor $<TARGET_FILE:wh_poke>)
# F2 going back through the windows hidden before the pick, and the window menu's item that shows
# them all.
wh_e2e_test(walk_back test_walk_back.py
    $<TARGET_FILE:WindowHider> $<TARGET_FILE:wh_probe> $<TARGET_FILE:wh_target_app>
    ${CMAKE_BINARY_DIR}/xcursor)
# What a pick takes where Windows has shapes Wine never makes: a store app's frame, the shell's
# desktop, and the empty desktop.
wh_e2e_test(shapes test_shapes.py
    $<TARGET_FILE:WindowHider> $<TARGET_FILE:wh_probe> $<TARGET_FILE:wh_target_app>
    ${CMAKE_BINARY_DIR}/xcursor $<TARGET_FILE:wh_poke>)

# Long use, on the tool's window in process. CI runs a short one; scripts/soak.sh the full one.
add_executable(win32_soak tests/soak/soak_tests.cpp tests/win32/win32_test_support.cpp
    ui/images/WindowHider.rc)
target_compile_options(win32_soak PRIVATE -DUNICODE -D_UNICODE -DWINVER=0x0501 -D_WIN32_WINNT=0x0501)
target_link_libraries(win32_soak PRIVATE wh_program GTest::gtest psapi shell32)
target_link_options(win32_soak PRIVATE ${WH_STATIC_LINK} -fno-lto)
add_test(NAME soak_short COMMAND win32_soak --cycles=1000 --picks=100)
wh_wine_test(soak_short)

# The benchmark's own programs (built on demand by its command, not by the tests).
include(bench/bench.cmake OPTIONAL)

# No DLL planted beside the tool is loaded: DLLs under the names of the system
# DLLs the tool loads, each recording who loaded it, and a program that loads
# them by name alone as the control.
foreach(name dwmapi shcore)
    add_library(wh_planted_${name} SHARED tests/e2e/planted_dll.cpp)
    set_target_properties(wh_planted_${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name}
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/planted
        ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/planted)
    target_compile_options(wh_planted_${name} PRIVATE -DUNICODE -D_UNICODE)
    target_link_options(wh_planted_${name} PRIVATE ${WH_STATIC_LINK})
endforeach()
wh_test_program(wh_load_dll tests/e2e/load_dll.cpp)
add_test(NAME e2e_planted_dll
    COMMAND ${WH_WINE_ENV} run ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/e2e/test_planted_dll.py
            $<TARGET_FILE:WindowHider> $<TARGET_FILE:wh_probe> $<TARGET_FILE:wh_target_app>
            $<TARGET_FILE:wh_load_dll> $<TARGET_FILE:wh_planted_dwmapi>
            $<TARGET_FILE:wh_planted_shcore>)
wh_wine_test(e2e_planted_dll)
