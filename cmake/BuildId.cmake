# Writes the build id into OUTPUT: the first 16 hex digits of a SHA-256 over the game's
# sources (each file's path and contents), so two builds of the same sources share an id and
# any change to them makes a new one. Run at every build; the file is rewritten only when
# the id changes, so nothing else is rebuilt for it.
#   cmake -DSOURCE_DIR=<repo> -DOUTPUT=<file.cpp> -P cmake/BuildId.cmake
set(folders app art audio bot core level menus platform scenes services)
set(patterns "")
foreach(folder IN LISTS folders)
  list(APPEND patterns "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
endforeach()
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" ${patterns})
list(APPEND files CMakeLists.txt)
list(SORT files)
set(listing "")
foreach(f IN LISTS files)
  file(SHA256 "${SOURCE_DIR}/${f}" digest)
  string(APPEND listing "${f} ${digest}\n")
endforeach()
string(SHA256 id "${listing}")
string(SUBSTRING "${id}" 0 16 id)
set(content "// Made at build time by cmake/BuildId.cmake from the sources; do not edit.
#include \"app/BuildInfo.h\"

namespace nebula {

const char* buildId() { return \"${id}\"; }

}  // namespace nebula
")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL content)
  file(WRITE "${OUTPUT}" "${content}")
endif()
