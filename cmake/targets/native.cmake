# native.cmake: what the two Linux targets (desktop.cmake, headless.cmake) share once their host
# is chosen: the glyph source and rendezvous of hosts/native/, the native entry
# (entries/native/main.cpp over app/), the tools, the install rules. Included by those two files
# only.
add_subdirectory(${PROJECT_SOURCE_DIR}/hosts/native ${CMAKE_BINARY_DIR}/hosts/native)
add_subdirectory(${PROJECT_SOURCE_DIR}/hosts/keys ${CMAKE_BINARY_DIR}/hosts/keys)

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
