# The release archive: build/win32/WindowHider-<version>-win32.zip and its .sha256, with the
# executable, the licence and every README*.md at the root (`cmake --build --preset win32
# --target package`). CPack is not used, so the name is free.
set(WH_RELEASE_ZIP ${CMAKE_BINARY_DIR}/WindowHider-${PROJECT_VERSION}-win32.zip)
# CONFIGURE_DEPENDS: a README added later is seen on the next build without a new configure.
file(GLOB WH_READMES LIST_DIRECTORIES false CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/README*.md)
list(SORT WH_READMES)
add_custom_command(
    OUTPUT ${WH_RELEASE_ZIP} ${WH_RELEASE_ZIP}.sha256
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/make_release.py ${WH_RELEASE_ZIP}
            $<TARGET_FILE:WindowHider> ${CMAKE_SOURCE_DIR}/LICENSE ${WH_READMES}
    DEPENDS WindowHider ${CMAKE_SOURCE_DIR}/tools/make_release.py ${CMAKE_SOURCE_DIR}/LICENSE
            ${WH_READMES}
    VERBATIM)
add_custom_target(package DEPENDS ${WH_RELEASE_ZIP} ${WH_RELEASE_ZIP}.sha256)

add_test(NAME release_archive
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/exe/test_release.py
         ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} $<TARGET_FILE:WindowHider>
         ${PROJECT_VERSION})
set_tests_properties(release_archive PROPERTIES TIMEOUT 600)
