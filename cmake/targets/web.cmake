# web.cmake: the program in a browser page (Emscripten), with no tests or tools of its own; its
# test drives the native build's page server.
#   host:       platform/src/hosts/host_web.cpp with its page side, web/host_web.js
#   glyphs:     the page's canvas (platform/src/hosts/web/glyphs_canvas.cpp)
#   rendezvous: none; a page is a desktop of its own (web/single_instance_page.cpp)
#   entry:      entries/web/main.cpp, and the page itself (web/index.html, web/vantrel.css)
set(web ${PROJECT_SOURCE_DIR}/platform/src/hosts/web)
target_sources(vantrel_platform PRIVATE ${PROJECT_SOURCE_DIR}/platform/src/hosts/host_web.cpp
                                        ${web}/glyphs_canvas.cpp ${web}/single_instance_page.cpp)
target_link_options(vantrel_platform INTERFACE "SHELL:--js-library ${web}/host_web.js")
set_property(TARGET vantrel_platform APPEND PROPERTY INTERFACE_LINK_DEPENDS ${web}/host_web.js)

add_subdirectory(${PROJECT_SOURCE_DIR}/app ${CMAKE_BINARY_DIR}/app) # the run scope alone
add_executable(vantrel ${PROJECT_SOURCE_DIR}/entries/web/main.cpp)
target_link_libraries(vantrel PRIVATE vantrel_run_scope vantrel_shell vantrel_resources
                                      vantrel_platform)
set_target_properties(vantrel PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY
                                                      ${CMAKE_BINARY_DIR}/web)
# The game's animations run inside its pen handlers; Asyncify lets each wait and each frame give
# the browser its turn and come back. The deepest stack it keeps (a cascade inside a move inside
# a dispatched message) stays far below the room given here. The program allocates little, and
# mostly at start-up, so the smaller allocator does.
target_link_options(vantrel PRIVATE
  -sASYNCIFY
  "-sASYNCIFY_IMPORTS=['vantrel_web_wait']"
  -sASYNCIFY_STACK_SIZE=131072
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=0
  -sMALLOC=emmalloc)
# The page's own files beside the program; configure_file copies them again whenever they change.
foreach(file index.html vantrel.css)
  configure_file(${PROJECT_SOURCE_DIR}/web/${file} ${CMAKE_BINARY_DIR}/web/${file} COPYONLY)
endforeach()
