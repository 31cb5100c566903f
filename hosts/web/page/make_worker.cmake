# make_worker.cmake: writes the page's offline worker (sw.js) from sw.js.in, with the list of
# the page's files and a build name made from their contents, so any change to any of them makes
# a new cache and every build that changes nothing keeps the old one. Run by page.cmake:
#   cmake -DDIR=<page folder> -DFILES=<a;b;...> -DTEMPLATE=<sw.js.in> -DOUTPUT=<sw.js> -P ...
foreach(var DIR FILES TEMPLATE OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "make_worker.cmake: -D${var}=... is missing")
  endif()
endforeach()

set(digests "")
set(quoted "")
foreach(file IN LISTS FILES)
  if(NOT EXISTS "${DIR}/${file}")
    message(FATAL_ERROR "make_worker.cmake: the page has no ${file} in ${DIR}")
  endif()
  file(SHA256 "${DIR}/${file}" digest)
  string(APPEND digests "${file} ${digest}\n")
  if(quoted STREQUAL "")
    set(quoted "'${file}'")
  else()
    string(APPEND quoted ", '${file}'")
  endif()
endforeach()
string(SHA256 build "${digests}")
string(SUBSTRING "${build}" 0 16 VANTREL_BUILD)
set(VANTREL_FILES "${quoted}")
# The worker is fetched on every visit: written without the template's comment lines.
file(READ "${TEMPLATE}" template)
string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" template "\n${template}")
string(REGEX REPLACE "^\n" "" template "${template}")
string(CONFIGURE "${template}" worker @ONLY)
file(WRITE "${OUTPUT}.part" "${worker}")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
