# native.cmake: what the two Linux targets (desktop.cmake, headless.cmake) share once their host
# is chosen: glyphs rendered with FreeType when built, the single-instance rendezvous
# over local sockets, the native entry (entries/native/main.cpp over app/), the tools, the
# install rules. Included by those two files only.
set(src ${PROJECT_SOURCE_DIR}/platform/src)

# Glyphs: the sans-serif face found when the build is configured (font_file.cmake), rendered
# into the program by FreeType when it is built (tools/glyph_table), so a start loads neither
# FreeType nor fontconfig nor the face; without one found then, FreeType and fontconfig at run time.
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
include(${PROJECT_SOURCE_DIR}/cmake/font_file.cmake)
if(NOT VANTREL_FONT_FILE STREQUAL "")
  add_subdirectory(${PROJECT_SOURCE_DIR}/tools/glyph_table ${CMAKE_BINARY_DIR}/tools/glyph_table)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/glyph_table.cpp
    COMMAND vantrel_glyph_table ${CMAKE_BINARY_DIR}/glyph_table.cpp
    DEPENDS vantrel_glyph_table ${VANTREL_FONT_FILE}
    COMMENT "Rendering the text face's glyphs"
    VERBATIM)
  add_library(vantrel_glyph_table_data STATIC ${CMAKE_BINARY_DIR}/glyph_table.cpp)
  target_include_directories(vantrel_glyph_table_data PRIVATE ${src})
  target_sources(vantrel_platform PRIVATE ${src}/gdi/gdi_font_built.cpp)
  target_link_libraries(vantrel_platform PRIVATE vantrel_glyph_table_data)
else()
  target_sources(vantrel_platform PRIVATE ${src}/gdi/gdi_font.cpp)
  target_link_libraries(vantrel_platform PRIVATE Freetype::Freetype Fontconfig::Fontconfig)
endif()
# Rendezvous: a local socket per desktop and a listener thread.
target_sources(vantrel_platform PRIVATE ${src}/win/single_instance.cpp ${src}/win/instance_listener.cpp
                                        ${src}/win/instance_place.cpp)

# Entry: the command line, the headless runner and the desktop window (VANTREL_DESKTOP_SOURCE).
add_subdirectory(${PROJECT_SOURCE_DIR}/app ${CMAKE_BINARY_DIR}/app)
add_executable(vantrel ${PROJECT_SOURCE_DIR}/entries/native/main.cpp)
target_link_libraries(vantrel PRIVATE vantrel_program)
set_target_properties(vantrel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app)
# The parts of the C++ library the program calls are linked into it and the rest left out: the
# shared library's pages were 1 MB of a desktop start's 12 MB resident, these are 0.1 MB. Not under
# the sanitizers, whose run-time expects the shared library.
if(NOT VANTREL_SANITIZE AND NOT VANTREL_FUZZ)
  target_link_options(vantrel PRIVATE -static-libstdc++ -static-libgcc -Wl,--gc-sections)
endif()

add_subdirectory(${PROJECT_SOURCE_DIR}/tools ${CMAKE_BINARY_DIR}/tools)
# The drawing check over our own platform.
target_sources(vantrel_drawcheck PRIVATE ${PROJECT_SOURCE_DIR}/tools/drawcheck/drawcheck_ours.cpp)
target_link_libraries(vantrel_drawcheck PRIVATE vantrel_resources vantrel_platform)
include(${PROJECT_SOURCE_DIR}/cmake/install.cmake)
