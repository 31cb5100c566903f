# page.cmake: the page's own files beside the program (index.html with the styles and page.js
# inside it, the manifest, the launcher icons) and the offline worker, named for their contents.
# Included by cmake/targets/web.cmake once the program (the target vantrel) is made.
set(page_src ${CMAKE_CURRENT_LIST_DIR})
set(page_out ${CMAKE_BINARY_DIR}/web)
add_custom_command(OUTPUT ${page_out}/index.html
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${page_src} -DOUTPUT=${page_out}/index.html
          -P ${page_src}/make_page.cmake
  DEPENDS ${page_src}/index.html ${page_src}/vantrel.css ${page_src}/page.js
          ${page_src}/make_page.cmake
  COMMENT "Writing the page with its styles and script inside")
# The manifest as it is; configure_file copies it again whenever it changes.
configure_file(${page_src}/manifest.webmanifest ${page_out}/manifest.webmanifest COPYONLY)
set(page_files index.html manifest.webmanifest)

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
