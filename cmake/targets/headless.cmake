# headless.cmake: the Linux program where SDL2 is missing: everything but the desktop window.
#   host:       the window system's own memory host
#   glyphs and rendezvous: hosts/native/ (drawn by FreeType at build time; local sockets)
#   entry:      entries/native/main.cpp, with app/desktop_none.cpp saying there is no window
message(STATUS "SDL2 not found: building without the desktop window (install libsdl2-dev)")
set(VANTREL_DESKTOP_SOURCE desktop_none.cpp)
set(VANTREL_DESKTOP_LIBS "")
include(${CMAKE_CURRENT_LIST_DIR}/native.cmake)
