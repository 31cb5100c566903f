# font_file.cmake: the text face, looked up once when the build is configured (fc-match). With a
# face, its glyphs are rendered into the program when it is built (vantrel_glyph_table); an empty
# VANTREL_FONT_FILE means the program opens a face with FreeType and fontconfig when it runs.
# Sets VANTREL_FONT_DEFINITIONS, the face's file and index for glyphs_freetype.cpp. Included by
# hosts/native/CMakeLists.txt.
if(NOT DEFINED VANTREL_FONT_FILE)
  find_program(VANTREL_FC_MATCH fc-match)
  set(font_file "")
  set(font_index 0)
  if(VANTREL_FC_MATCH)
    execute_process(COMMAND ${VANTREL_FC_MATCH} -f "%{file}|%{index}" sans-serif
                    OUTPUT_VARIABLE found RESULT_VARIABLE fc_result ERROR_QUIET)
    if(fc_result EQUAL 0 AND found MATCHES "^([^|]+)\\|([0-9]+)$")
      set(font_file "${CMAKE_MATCH_1}")
      set(font_index "${CMAKE_MATCH_2}")
    endif()
  endif()
  set(VANTREL_FONT_FILE "${font_file}" CACHE STRING "The sans-serif face file (fontconfig if empty)")
  set(VANTREL_FONT_INDEX "${font_index}" CACHE STRING "The face's index in VANTREL_FONT_FILE")
endif()
if(NOT VANTREL_FONT_FILE STREQUAL "")
  if(NOT VANTREL_FONT_INDEX MATCHES "^[0-9]+$")
    set(VANTREL_FONT_INDEX 0)
  endif()
  message(STATUS "Text face: ${VANTREL_FONT_FILE} (index ${VANTREL_FONT_INDEX}), built in")
  set(VANTREL_FONT_DEFINITIONS "VANTREL_FONT_FILE=\"${VANTREL_FONT_FILE}\""
                               "VANTREL_FONT_INDEX=${VANTREL_FONT_INDEX}")
else()
  set(VANTREL_FONT_DEFINITIONS "")
endif()
