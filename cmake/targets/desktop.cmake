# desktop.cmake: the program in a window on a Linux desktop, and headless for tests and tools.
#   host:       hosts/sdl/ over SDL2 (a library of its own, so the tests and tools never need SDL)
#   glyphs and rendezvous: hosts/native/ (drawn by FreeType at build time; local sockets)
#   entry:      entries/native/main.cpp, with app/desktop_sdl.cpp opening the window
add_subdirectory(${PROJECT_SOURCE_DIR}/hosts/sdl ${CMAKE_BINARY_DIR}/hosts/sdl)
set(VANTREL_DESKTOP_SOURCE desktop_sdl.cpp)
set(VANTREL_DESKTOP_LIBS vantrel_host_sdl)
include(${CMAKE_CURRENT_LIST_DIR}/native.cmake)
