# make_page.cmake: writes the page's index.html with its styles (vantrel.css) and its own script
# (page.js), less their comments, put inside it, so a visit asks for two files fewer before the first picture (the
# styles hold up the first drawing, the script the parsing of the page). Run by page.cmake:
#   cmake -DSOURCE=<page source folder> -DOUTPUT=<index.html> -P make_page.cmake
foreach(var SOURCE OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "make_page.cmake: -D${var}=... is missing")
  endif()
endforeach()

file(READ "${SOURCE}/index.html" page)
file(READ "${SOURCE}/vantrel.css" styles)
file(READ "${SOURCE}/page.js" script)
# Every visit downloads them: the comments stay in the sources (a comment's whole lines in the
# script, every comment in the styles).
string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" script "\n${script}")
string(REGEX REPLACE "^\n" "" script "${script}")
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/\n?" "" styles "${styles}")
foreach(pair "<link rel=\"stylesheet\" href=\"vantrel.css\">|<style>\n${styles}</style>"
             "<script src=\"page.js\"></script>|<script>\n${script}</script>")
  string(FIND "${pair}" "|" bar)
  string(SUBSTRING "${pair}" 0 ${bar} marker)
  math(EXPR rest "${bar} + 1")
  string(SUBSTRING "${pair}" ${rest} -1 inlined)
  string(FIND "${page}" "${marker}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "make_page.cmake: ${SOURCE}/index.html has no ${marker}")
  endif()
  string(REPLACE "${marker}" "${inlined}" page "${page}")
endforeach()
file(WRITE "${OUTPUT}.part" "${page}")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
