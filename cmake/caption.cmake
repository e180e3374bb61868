# The caption buttons' glyphs, against a window whose process loaded Marlett itself.
add_executable(wh_caption_reference tests/e2e/caption_reference.cpp)
target_compile_options(wh_caption_reference PRIVATE -DUNICODE -D_UNICODE -municode)
target_include_directories(wh_caption_reference PRIVATE ${CMAKE_SOURCE_DIR})
target_link_options(wh_caption_reference PRIVATE ${WH_STATIC_LINK} -municode)

# fonts-wine puts Marlett at the same path on Debian 12 and 13.
wh_e2e_test(caption test_caption.py
    $<TARGET_FILE:WindowHider> $<TARGET_FILE:wh_probe>
    $<TARGET_FILE:wh_caption_reference> /usr/share/wine/fonts/marlett.ttf)
