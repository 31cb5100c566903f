# desktop.cmake: the program in a window on a Linux desktop, and headless for tests and tools.
#   host:       platform/src/hosts/host_sdl*.cpp over SDL2 (a library of its own, so the tests
#               and tools never need SDL), and the memory host
#   glyphs:     built in (FreeType at build)   rendezvous: local sockets (native.cmake)
#   entry:      entries/native/main.cpp, with app/desktop_sdl.cpp opening the window
find_package(SDL2 CONFIG REQUIRED)
set(hosts ${PROJECT_SOURCE_DIR}/platform/src/hosts)
add_library(vantrel_host_sdl STATIC ${hosts}/host_sdl.cpp ${hosts}/host_sdl_input.cpp
                                    ${hosts}/host_sdl_keys.cpp ${hosts}/host_sdl_layout.cpp
                                    ${hosts}/host_sdl_target.cpp ${hosts}/host_sdl_video.cpp
                                    ${hosts}/host_sdl_icon.cpp ${hosts}/host_sdl_settings.cpp
                                    ${hosts}/host_sdl_window.cpp ${hosts}/host_sdl_frame_log.cpp
                                    ${CMAKE_BINARY_DIR}/launcher_icon_pixels.cpp)
# The window's icon: the committed 64-pixel launcher icon, built in as pixels (decoded here, not
# at every start).
set(icon_png ${PROJECT_SOURCE_DIR}/resources/icons/vantrel-64.png)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/launcher_icon_pixels.cpp
  COMMAND vantrel_icon_pixels ${icon_png} ${CMAKE_BINARY_DIR}/launcher_icon_pixels.cpp
          kLauncherIconArgb
  DEPENDS ${icon_png} vantrel_icon_pixels
  COMMENT "Embedding the window icon's pixels"
  VERBATIM)
target_include_directories(vantrel_host_sdl PUBLIC ${PROJECT_SOURCE_DIR}/platform/include
                           PRIVATE ${PROJECT_SOURCE_DIR}/platform/src)
target_link_libraries(vantrel_host_sdl PUBLIC vantrel_platform PRIVATE SDL2::SDL2)

set(VANTREL_DESKTOP_SOURCE desktop_sdl.cpp)
set(VANTREL_DESKTOP_LIBS vantrel_host_sdl)
include(${CMAKE_CURRENT_LIST_DIR}/native.cmake)
