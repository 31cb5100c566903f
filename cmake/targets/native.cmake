# native.cmake: what the two Linux targets (desktop.cmake, headless.cmake) share once their host
# is chosen: glyphs from FreeType and fontconfig, the single-instance rendezvous
# over local sockets, the native entry (entries/native/main.cpp over app/), the tools, the
# install rules. Included by those two files only.
set(src ${PROJECT_SOURCE_DIR}/platform/src)

# Glyphs: FreeType with fontconfig's choice of a sans-serif face, found when the build is
# configured (font_file.cmake).
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
target_sources(vantrel_platform PRIVATE ${src}/gdi/gdi_font.cpp)
target_link_libraries(vantrel_platform PRIVATE Freetype::Freetype Fontconfig::Fontconfig)
include(${PROJECT_SOURCE_DIR}/cmake/font_file.cmake)
# Rendezvous: a local socket per desktop and a listener thread.
target_sources(vantrel_platform PRIVATE ${src}/win/single_instance.cpp ${src}/win/instance_listener.cpp
                                        ${src}/win/instance_place.cpp)

# Entry: the command line, the headless runner and the desktop window (VANTREL_DESKTOP_SOURCE).
add_subdirectory(${PROJECT_SOURCE_DIR}/app ${CMAKE_BINARY_DIR}/app)
add_executable(vantrel ${PROJECT_SOURCE_DIR}/entries/native/main.cpp)
target_link_libraries(vantrel PRIVATE vantrel_program)
set_target_properties(vantrel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app)

add_subdirectory(${PROJECT_SOURCE_DIR}/tools ${CMAKE_BINARY_DIR}/tools)
# The drawing check over our own platform.
target_sources(vantrel_drawcheck PRIVATE ${PROJECT_SOURCE_DIR}/tools/drawcheck/drawcheck_ours.cpp)
target_link_libraries(vantrel_drawcheck PRIVATE vantrel_resources vantrel_platform)
include(${PROJECT_SOURCE_DIR}/cmake/install.cmake)
