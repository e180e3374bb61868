# The executable's linker script: the linker's own, with three changes that save 3.5 KiB
# of the file and change nothing that runs, and one check:
# - No .eh_frame: the program throws nothing and is built without unwind tables; what is
#   left there is the C runtime's, which nothing reads. Its registration with a libgcc DLL
#   then gets no frames, which libgcc takes as nothing to register.
# - .tls and .CRT inside .data: each was a 512-byte block of the file for a few bytes.
#   The thread-local template comes first, so offsets from the section start stay offsets
#   from the template's start.
# - The link fails if the program imports data from a DLL without dllimport: the C
#   runtime's relocator, which would patch such references at start, is left out
#   (app/main_win32.cpp).
# Generated from `ld --verbose` at configure time, so it follows the installed binutils;
# each change checks that it found what it changes.
execute_process(COMMAND ${CMAKE_LINKER} --verbose OUTPUT_VARIABLE _wh_ld RESULT_VARIABLE _wh_rc)
string(FIND "${_wh_ld}" "==================================================" _wh_at)
if(NOT _wh_rc EQUAL 0 OR _wh_at LESS 0)
    message(FATAL_ERROR "${CMAKE_LINKER} --verbose gave no default linker script")
endif()
string(REGEX REPLACE "^.*\n=+\n(.*)\n=+.*$" "\\1" _wh_ld "${_wh_ld}")

function(_wh_take variable pattern replacement)
    string(REGEX MATCH "${pattern}" _found "${_wh_ld}")
    if(NOT _found)
        message(FATAL_ERROR "the default linker script has no match for: ${pattern}")
    endif()
    string(REGEX REPLACE "${pattern}" "${replacement}" _wh_ld "${_wh_ld}")
    set(_wh_ld "${_wh_ld}" PARENT_SCOPE)
    if(variable)
        string(REGEX REPLACE ".*${pattern}.*" "\\1" _body "${_found}")
        set(${variable} "${_body}" PARENT_SCOPE)
    endif()
endfunction()

# An output section's body: everything between its braces (none nest inside).
set(_wh_body "\n  {([^}]*)}")
_wh_take(_wh_crt "\n  \\.CRT BLOCK\\(__section_alignment__\\) :${_wh_body}" "")
_wh_take(_wh_tls "\n  \\.tls BLOCK\\(__section_alignment__\\) :${_wh_body}" "")
_wh_take("" "\n  \\.eh_frame BLOCK\\(__section_alignment__\\) :${_wh_body}"
    "\n  /DISCARD/ :\n  {\n    *(.eh_frame*)\n  }")
_wh_take(_wh_data "\n  \\.data BLOCK\\(__section_alignment__\\) :${_wh_body}" "@WH_DATA@")
# What the runtime puts in .CRT beyond the script's names (the dynamic TLS initialisers)
# went to .CRT after them; it follows them here.
string(REPLACE "@WH_DATA@" "\n  .data BLOCK(__section_alignment__) :\n  {${_wh_tls}${_wh_data}${_wh_crt}  KEEP (*(SORT(.CRT$*)))\n  }"
    _wh_ld "${_wh_ld}")
string(APPEND _wh_ld "\nASSERT(__rt_psrelocs_size == 0, \"data imported without dllimport: it needs \
the runtime's relocator, which this program leaves out\")\n")
file(WRITE ${WH_LINK_SCRIPT} "${_wh_ld}")
