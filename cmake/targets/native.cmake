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
# The parts of the C++ library the program calls are linked into it and the rest left out: the
# shared library's pages were 1 MB of a desktop start's 12 MB resident, these are 0.1 MB. Not under
# the sanitizers, whose run-time expects the shared library.
if(NOT VANTREL_SANITIZE AND NOT VANTREL_FUZZ)
  target_link_options(vantrel PRIVATE -static-libstdc++ -static-libgcc -Wl,--gc-sections)
endif()

add_subdirectory(${PROJECT_SOURCE_DIR}/tools ${CMAKE_BINARY_DIR}/tools)
# The drawing check over our own platform.
target_sources(vantrel_drawcheck PRIVATE ${PROJECT_SOURCE_DIR}/tools/drawcheck/drawcheck_ours.cpp)
target_link_libraries(vantrel_drawcheck PRIVATE vantrel_resources vantrel_host_native)
include(${PROJECT_SOURCE_DIR}/cmake/install.cmake)
