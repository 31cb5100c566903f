# web.cmake: the program in a browser page (Emscripten), with no tests or tools of its own; its
# test drives the native build's page server.
#   host, glyphs, rendezvous and page: hosts/web/ (the canvas host with its page side, the
#               canvas's glyphs, no rendezvous: a page is a desktop of its own; the page itself
#               in hosts/web/page/ with its manifest and offline worker)
#   entry:      entries/web/main.cpp
add_subdirectory(${PROJECT_SOURCE_DIR}/hosts/keys ${CMAKE_BINARY_DIR}/hosts/keys)
add_subdirectory(${PROJECT_SOURCE_DIR}/hosts/web ${CMAKE_BINARY_DIR}/hosts/web)

add_subdirectory(${PROJECT_SOURCE_DIR}/app ${CMAKE_BINARY_DIR}/app) # the run scope alone
add_executable(vantrel ${PROJECT_SOURCE_DIR}/entries/web/main.cpp)
target_link_libraries(vantrel PRIVATE vantrel_run_scope vantrel_shell vantrel_resources
                                      vantrel_host_web)
set_target_properties(vantrel PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY
                                                      ${CMAKE_BINARY_DIR}/web)
# The game's animations run inside its pen handlers; Asyncify lets each wait and each frame give
# the browser its turn and come back. The deepest stack it keeps (a cascade inside a move inside
# a dispatched message) stays far below the room given here. The program allocates little, and
# mostly at start-up, so the smaller allocator does.
target_link_options(vantrel PRIVATE
  -sASYNCIFY
  "-sASYNCIFY_IMPORTS=['vantrel_web_wait','vantrel_web_wait_frame']"
  -sASYNCIFY_STACK_SIZE=131072
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=0
  -sMALLOC=emmalloc
  "-sINCOMING_MODULE_JS_API=['onAbort','instantiateWasm']"
  -sTEXTDECODER=2
  -sSUPPORT_ERRNO=0)
include(${PROJECT_SOURCE_DIR}/hosts/web/page/page.cmake)
# The window system and the drawing calls (not their row loops) do little work a call and are
# fetched on every visit: built for size.
get_target_property(platform_sources vantrel_platform SOURCES)
list(FILTER platform_sources INCLUDE REGEX "src/(win|gdi)/")
list(FILTER platform_sources EXCLUDE REGEX "gdi_rows")
set_source_files_properties(${platform_sources} TARGET_DIRECTORY vantrel_platform
                            PROPERTIES COMPILE_OPTIONS -Os)
