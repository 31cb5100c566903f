# The browser host (Emscripten builds only): host_web.cpp with its page side, host_web.js, the
# canvas glyph source and the page's single-instance rendezvous. Included by
# platform/CMakeLists.txt; the web entry (web/) links it.
target_sources(vantrel_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../host_web.cpp
                                        ${CMAKE_CURRENT_LIST_DIR}/single_instance_page.cpp)
if(VANTREL_CANVAS_GLYPHS)
  target_sources(vantrel_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/glyphs_canvas.cpp)
endif()
set(VANTREL_WEB_JS_LIBRARY ${CMAKE_CURRENT_LIST_DIR}/host_web.js)
target_link_options(vantrel_platform INTERFACE "SHELL:--js-library ${VANTREL_WEB_JS_LIBRARY}")
set_property(TARGET vantrel_platform APPEND PROPERTY INTERFACE_LINK_DEPENDS
                                                     ${VANTREL_WEB_JS_LIBRARY})
