# same_bytes.cmake: the compiled resources are byte for byte the recorded image, so a change to
# how the script is written or compiled (ids from a header, the preprocessor, the compiler's
# paths) cannot change what the program loads. A deliberate change to a resource updates the
# digest in tests/res/program_res.sha256 in the same commit.
# Run as: cmake -DRES=file.res -DDIGEST=program_res.sha256 -P same_bytes.cmake
file(SHA256 ${RES} actual)
file(STRINGS ${DIGEST} expected LIMIT_COUNT 1 REGEX "^[0-9a-f]+")
string(REGEX MATCH "^[0-9a-f]+" expected "${expected}")
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "${RES}: SHA-256 ${actual}, recorded ${expected} (${DIGEST})")
endif()
