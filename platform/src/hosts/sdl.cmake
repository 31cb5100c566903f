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
    ${CMAKE_CURRENT_LIST_DIR}/host_sdl_icon.cpp
    ${CMAKE_CURRENT_BINARY_DIR}/launcher_icon_png.cpp)
  # The window's icon: the committed 64-pixel launcher icon, built in as bytes.
  set(icon_png ${PROJECT_SOURCE_DIR}/resources/icons/vantrel-64.png)
  add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/launcher_icon_png.cpp
    COMMAND ${CMAKE_COMMAND} -DINPUT=${icon_png}
            -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/launcher_icon_png.cpp -DSYMBOL=kLauncherIconPng
            -P ${PROJECT_SOURCE_DIR}/resources/embed_res.cmake
    DEPENDS ${icon_png} ${PROJECT_SOURCE_DIR}/resources/embed_res.cmake
    COMMENT "Embedding the window icon"
    VERBATIM)
  find_package(PNG REQUIRED)
  target_include_directories(vantrel_host_sdl PUBLIC ${PROJECT_SOURCE_DIR}/platform/include
                             PRIVATE ${PROJECT_SOURCE_DIR}/platform/src)
  target_link_libraries(vantrel_host_sdl PUBLIC vantrel_platform PRIVATE SDL2::SDL2 PNG::PNG)
  # Lets the program's entry know the desktop host is there: #ifdef VANTREL_HAVE_SDL_HOST.
  target_compile_definitions(vantrel_host_sdl INTERFACE VANTREL_HAVE_SDL_HOST=1)
else()
  message(STATUS "SDL2 not found: building without the desktop window (install libsdl2-dev)")
endif()
