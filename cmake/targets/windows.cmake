# windows.cmake: the game over desktop Windows' own Win32 (mingw-w64), with no tests or host tools.
#   host:       the system itself; hosts/windows/ adds the handheld shell's calls and its hold
#               on the stylus
#   glyphs:     the system's fonts          rendezvous: the system's FindWindowW, behind the
#               entry's start gate (a named mutex for the desktop, entries/windows/start_gate.cpp)
#   entry:      entries/windows/winmain.cpp, the resource script compiled by windres
# The drawing check and the Windows runner are built too, for the Wine comparisons (tests/wine).
enable_language(RC)
add_subdirectory(${PROJECT_SOURCE_DIR}/hosts/windows ${CMAKE_BINARY_DIR}/hosts/windows)

add_executable(vantrel WIN32 ${PROJECT_SOURCE_DIR}/entries/windows/winmain.cpp
                             ${PROJECT_SOURCE_DIR}/entries/windows/start_gate.cpp
                             ${PROJECT_SOURCE_DIR}/resources/vantrel.rc)
target_include_directories(vantrel PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(vantrel PRIVATE vantrel_shell vantrel_display vantrel_input vantrel_game)
target_link_options(vantrel PRIVATE -municode -static)
# No manifest declares the program DPI-aware: the system scales its 96-dpi window on denser screens.
set_target_properties(vantrel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

add_subdirectory(${PROJECT_SOURCE_DIR}/tools/drawcheck ${CMAKE_BINARY_DIR}/tools/drawcheck)
target_sources(vantrel_drawcheck PRIVATE ${PROJECT_SOURCE_DIR}/tools/drawcheck/drawcheck_system.cpp
                                         ${PROJECT_SOURCE_DIR}/resources/vantrel.rc)
target_link_libraries(vantrel_drawcheck PRIVATE gdi32 user32)
target_link_options(vantrel_drawcheck PRIVATE -static)

add_subdirectory(${PROJECT_SOURCE_DIR}/tools/winrunner ${CMAKE_BINARY_DIR}/tools/winrunner)

# The layer's hold on the stylus against Wine's window system (tests/wine/stylus.sh).
add_executable(vantrel_stylus_check ${PROJECT_SOURCE_DIR}/tests/wine/stylus_check.cpp)
target_include_directories(vantrel_stylus_check PRIVATE ${PROJECT_SOURCE_DIR}/hosts/windows)
target_link_libraries(vantrel_stylus_check PRIVATE vantrel_aygshell)
target_link_options(vantrel_stylus_check PRIVATE -static)
set_target_properties(vantrel_stylus_check PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
