# Run by CTest: fails when the file AUTOMOC compiles per target holds the
# meta-object code of a header. That code belongs at the end of the header's
# own source (#include "moc_<name>.cpp"), where it is compiled with the
# precompiled header, cached, and rebuilt with that source alone.
#   cmake -DBUILD=<build folder> -P mocs_check.cmake
file(GLOB_RECURSE files ${BUILD}/*_autogen/mocs_compilation*.cpp)
set(found "")
foreach(file ${files})
  file(STRINGS ${file} lines REGEX "^#include ")
  foreach(line ${lines})
    string(REGEX REPLACE "^#include \"[^/]*/(moc_.*\\.cpp)\"$" "\\1" moc "${line}")
    file(RELATIVE_PATH where ${BUILD} ${file})
    string(APPEND found "  ${where}: ${moc}\n")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "meta-object code compiled apart from its source; include it at the end of the header's .cpp:\n${found}")
endif()
