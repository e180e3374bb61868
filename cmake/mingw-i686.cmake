# Cross-build for 32-bit Windows with Debian's MinGW-w64 (posix thread model,
# which GoogleTest needs for std::mutex).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

# Every tool by the name scripts/setup.sh installs it under. WH_MINGW_PREFIX names
# another toolchain: the start of each tool's name, with its folder if not in PATH.
if(NOT DEFINED WH_MINGW_PREFIX)
    set(WH_MINGW_PREFIX i686-w64-mingw32-)
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WH_MINGW_PREFIX)
# The variable each tool goes into, and the tool's name after the prefix.
set(_wh_tools
    CMAKE_C_COMPILER gcc-posix CMAKE_CXX_COMPILER g++-posix CMAKE_RC_COMPILER windres
    CMAKE_AR ar CMAKE_RANLIB ranlib CMAKE_LINKER ld CMAKE_NM nm CMAKE_OBJCOPY objcopy
    CMAKE_OBJDUMP objdump CMAKE_STRIP strip CMAKE_DLLTOOL dlltool CMAKE_READELF readelf
    CMAKE_ADDR2LINE addr2line)

set(_wh_missing)
set(_wh_found)
while(_wh_tools)
    list(POP_FRONT _wh_tools _wh_variable _wh_name)
    # find_program searches only while the variable is unset: this file is read more than once.
    unset(_wh_tool)
    find_program(_wh_tool NAMES ${WH_MINGW_PREFIX}${_wh_name} NO_CACHE)
    if(_wh_tool)
        list(APPEND _wh_found ${_wh_variable} ${_wh_tool})
    else()
        list(APPEND _wh_missing ${WH_MINGW_PREFIX}${_wh_name})
    endif()
endwhile()

if(_wh_missing)
    list(JOIN _wh_missing "\n    " _wh_list)
    message("CMake Error: the 32-bit Windows cross toolchain is not installed; missing:\n"
        "    ${_wh_list}\n"
        "Install it with scripts/setup.sh, then configure again.\n")
    # CMake writes its cache even after a fatal error, and a cache made without the
    # compilers keeps the host's archiver and empty release flags for every later
    # configure. The configure ends here instead, so that nothing of it is kept.
    execute_process(COMMAND sh -c "kill -TERM $PPID")
    message(FATAL_ERROR "the cross toolchain is missing")
endif()

# A build folder configured before with other tools, or whose release flags were lost,
# would build a wrong executable without a word: it is refused with the command that
# makes it afresh.
set(_wh_afresh "Make it afresh: cmake --preset win32 --fresh (or delete ${CMAKE_BINARY_DIR} and configure again).")
set(_wh_stale)
set(_wh_check ${_wh_found})
while(_wh_check)
    list(POP_FRONT _wh_check _wh_variable _wh_path)
    if(DEFINED CACHE{${_wh_variable}} AND NOT "$CACHE{${_wh_variable}}" STREQUAL _wh_path)
        string(APPEND _wh_stale "\n    ${_wh_variable} is $CACHE{${_wh_variable}}, not ${_wh_path}")
    endif()
endwhile()
foreach(_wh_lang C CXX)
    if(DEFINED CACHE{CMAKE_${_wh_lang}_FLAGS_MINSIZEREL}
       AND NOT "$CACHE{CMAKE_${_wh_lang}_FLAGS_MINSIZEREL}" MATCHES "-Os")
        string(APPEND _wh_stale "\n    CMAKE_${_wh_lang}_FLAGS_MINSIZEREL is "
            "'$CACHE{CMAKE_${_wh_lang}_FLAGS_MINSIZEREL}', without the size optimisation -Os")
    endif()
endforeach()
if(_wh_stale)
    message(FATAL_ERROR "${CMAKE_BINARY_DIR} was configured with another toolchain or "
        "without the release flags:${_wh_stale}\n${_wh_afresh}")
endif()

while(_wh_found)
    list(POP_FRONT _wh_found _wh_variable _wh_path)
    if(_wh_variable MATCHES "COMPILER$")
        set(${_wh_variable} ${_wh_path})
    else()
        set(${_wh_variable} ${_wh_path} CACHE FILEPATH "From the cross toolchain")
    endif()
endwhile()
# The executable's size depends on the size optimisation.
if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE MinSizeRel CACHE STRING "Build type" FORCE)
endif()

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Every Win32 executable, tests included, runs under Wine in the test display.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/wine/wine-env.sh;run)
