# headless.cmake: the Linux program where SDL2 is missing: everything but the desktop window.
#   host:       the memory host only
#   glyphs:     built in (FreeType at build)   rendezvous: local sockets (native.cmake)
#   entry:      entries/native/main.cpp, with app/desktop_none.cpp saying there is no window
message(STATUS "SDL2 not found: building without the desktop window (install libsdl2-dev)")
set(VANTREL_DESKTOP_SOURCE desktop_none.cpp)
set(VANTREL_DESKTOP_LIBS "")
include(${CMAKE_CURRENT_LIST_DIR}/native.cmake)
