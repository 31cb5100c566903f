# web.cmake: the program in a browser page (Emscripten), with no tests or tools of its own; its
# test drives the native build's page server.
#   host:       platform/src/hosts/host_web.cpp with its page side, web/host_web.js
#   glyphs:     the page's canvas (platform/src/hosts/web/glyphs_canvas.cpp)
#   rendezvous: none; a page is a desktop of its own (web/single_instance_page.cpp)
#   entry:      entries/web/main.cpp, and the page itself (web/: index.html, page.js, the styles,
#               the manifest and the offline worker sw.js.in)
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
set(page_src ${PROJECT_SOURCE_DIR}/web)
set(page_out ${CMAKE_BINARY_DIR}/web)
set(page_files index.html page.js vantrel.css manifest.webmanifest)
foreach(file IN LISTS page_files)
  configure_file(${page_src}/${file} ${page_out}/${file} COPYONLY)
endforeach()

# The launcher's gem icon at the sizes the page and its manifest name (32 is the tab's).
set(icon_files)
foreach(name vantrel-32 vantrel-192 vantrel-512 vantrel-maskable-512)
  set(icon ${PROJECT_SOURCE_DIR}/resources/icons/${name}.png)
  if(NOT EXISTS ${icon})
    message(FATAL_ERROR "The web page needs the launcher icon ${icon}")
  endif()
  configure_file(${icon} ${page_out}/icons/${name}.png COPYONLY)
  list(APPEND icon_files icons/${name}.png)
endforeach()

# The offline worker lists every file a visit loads (not the home-screen icons, which only an
# install fetches) and is named for their contents, so it is written again after each link of
# the program (the target vantrel: vantrel.js and .wasm) and each change of a page file.
set(cached_files ${page_files} icons/vantrel-32.png vantrel.js vantrel.wasm)
set(copied_paths)
foreach(file IN LISTS page_files icon_files)
  list(APPEND copied_paths ${page_out}/${file})
endforeach()
string(REPLACE ";" "\\;" files_arg "${cached_files}")
add_custom_command(OUTPUT ${page_out}/sw.js
  COMMAND ${CMAKE_COMMAND} -DDIR=${page_out} "-DFILES=${files_arg}"
          -DTEMPLATE=${page_src}/sw.js.in -DOUTPUT=${page_out}/sw.js
          -P ${page_src}/make_worker.cmake
  DEPENDS vantrel ${copied_paths} ${page_src}/sw.js.in ${page_src}/make_worker.cmake
  COMMENT "Writing the page's offline worker")
add_custom_target(vantrel_page ALL DEPENDS ${page_out}/sw.js)
# The window system does little work a call and is fetched on every visit: built for size.
get_target_property(platform_sources vantrel_platform SOURCES)
list(FILTER platform_sources INCLUDE REGEX "src/win/")
set_source_files_properties(${platform_sources} TARGET_DIRECTORY vantrel_platform PROPERTIES COMPILE_OPTIONS -Os)
