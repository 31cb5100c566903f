# The desktop host over SDL2 (Debian libsdl2-dev), a library of its own so that the headless
# runner, the tests and the tools never need SDL. The program links it; included by
# platform/CMakeLists.txt. Without SDL2 the library is left out and the program runs headless only.
find_package(SDL2 CONFIG QUIET)
if(TARGET SDL2::SDL2)
  add_library(vantrel_host_sdl STATIC
    ${CMAKE_CURRENT_LIST_DIR}/host_sdl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/host_sdl_input.cpp
    ${CMAKE_CURRENT_LIST_DIR}/host_sdl_keys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/host_sdl_layout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/host_sdl_settings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/host_sdl_window.cpp)
  target_include_directories(vantrel_host_sdl PUBLIC ${PROJECT_SOURCE_DIR}/platform/include
                             PRIVATE ${PROJECT_SOURCE_DIR}/platform/src)
  target_link_libraries(vantrel_host_sdl PUBLIC vantrel_platform PRIVATE SDL2::SDL2)
  # Lets the program's entry know the desktop host is there: #ifdef VANTREL_HAVE_SDL_HOST.
  target_compile_definitions(vantrel_host_sdl INTERFACE VANTREL_HAVE_SDL_HOST=1)
else()
  message(STATUS "SDL2 not found: building without the desktop window (install libsdl2-dev)")
endif()
