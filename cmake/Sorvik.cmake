# Helpers shared by every component folder.

set(SORVIK_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-unused-parameter)

# UBSan's default set leaves out float-to-int conversions that overflow;
# file data reaches some of those, so they are checked too.
if(SORVIK_ASAN)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()
set(SORVIK_TEST_ENV "")
# Qt is not built with the thread sanitizer: cmake/tsan.supp silences what
# it reports inside Qt's own libraries, and every test runs with it.
if(SORVIK_TSAN)
  if(SORVIK_ASAN)
    message(FATAL_ERROR "SORVIK_ASAN and SORVIK_TSAN exclude each other")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  set(SORVIK_TEST_ENV "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/tsan.supp halt_on_error=1 second_deadlock_stack=1")
endif()

# Precompiled headers in two flavours, shared by every target: "core" (the
# standard library and QtCore) and "widgets" (adds QtGui and QtWidgets). A
# target reuses one whose compile definitions are a subset of its own; a
# mismatch only costs speed, never the build.
# The carriers name their header relative to the source top, so that the
# precompiled header, and with it every object compiled against it, is the
# same in every clone and the compiler cache serves one clone from another.
add_library(sorvik_pch_core STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(sorvik_pch_core PUBLIC Qt6::Core)
target_include_directories(sorvik_pch_core PRIVATE ${CMAKE_SOURCE_DIR})
target_precompile_headers(sorvik_pch_core PRIVATE <cmake/pch_core.h>)
add_library(sorvik_pch_widgets STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(sorvik_pch_widgets PUBLIC Qt6::Widgets)
target_include_directories(sorvik_pch_widgets PRIVATE ${CMAKE_SOURCE_DIR})
target_precompile_headers(sorvik_pch_widgets PRIVATE <cmake/pch_widgets.h>)
list(APPEND SORVIK_WARNINGS -Wno-error=invalid-pch)
# -Wpedantic changes predefined macros, so the carriers compile with the same options.
target_compile_options(sorvik_pch_core PRIVATE ${SORVIK_WARNINGS})
target_compile_options(sorvik_pch_widgets PRIVATE ${SORVIK_WARNINGS})

# Test programs are compiled without optimisation: they are compiled far more
# often than they run, and what they test (the libraries) keeps the build's
# own optimisation. Their header flavour adds GoogleTest (not GoogleMock) and is
# compiled with the same options ("test"). SORVIK_TEST_OPTIMISATION empty
# gives them the build type's optimisation, as the libraries have.
set(SORVIK_TEST_OPTIMISATION -O0 CACHE STRING "Optimisation of the test programs (empty: the build type's)")
set(SORVIK_TEST_OPTIONS ${SORVIK_WARNINGS} ${SORVIK_TEST_OPTIMISATION})
add_library(sorvik_pch_test STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(sorvik_pch_test PUBLIC Qt6::Widgets GTest::gtest GTest::gmock)
target_include_directories(sorvik_pch_test PRIVATE ${CMAKE_SOURCE_DIR})
target_precompile_headers(sorvik_pch_test PRIVATE <cmake/pch_test.h>)
target_compile_options(sorvik_pch_test PRIVATE ${SORVIK_TEST_OPTIONS})
set_target_properties(sorvik_pch_core sorvik_pch_widgets sorvik_pch_test PROPERTIES AUTOMOC OFF)

function(sorvik_use_pch target flavour)
  # Where the precompiled header cannot be used the compiler reads the header
  # itself, which is named from the source top.
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  if(flavour STREQUAL "TEST")
    target_precompile_headers(${target} REUSE_FROM sorvik_pch_test)
  elseif(flavour STREQUAL "WIDGETS")
    target_precompile_headers(${target} REUSE_FROM sorvik_pch_widgets)
  else()
    target_precompile_headers(${target} REUSE_FROM sorvik_pch_core)
  endif()
  # The file AUTOMOC compiles for the meta-object code of headers that no
  # source includes is empty in most targets; loading a precompiled header
  # (a second or more) would be its whole cost.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
                              TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# sorvik_batch_sources(TARGET SOURCES...)
# Compiles a target's .cpp files in batches: one generated file per batch
# includes several sources, so the headers they share are read and their
# templates instantiated once a batch instead of once a source. A batch takes
# up to SORVIK_BATCH_SIZE sources and, past its first, no more source text
# than SORVIK_BATCH_BYTES, so that no compile step grows long. The batch files
# name their sources relative to themselves, so that they read the same in
# every clone and the compiler cache serves one clone from another. The
# sources stay in the target, marked as headers, so moc still scans them.
set(SORVIK_BATCH_SIZE 8 CACHE STRING "Sources a batch file compiles together at most (1: no batches)")
set(SORVIK_BATCH_BYTES 65536 CACHE STRING "Source text a batch file compiles together at most")
# Test programs, compiled without optimisation, spend most of a compile on the
# headers and templates their sources share, so larger batches save more there
# (twelve sources in one batch cost 40 % less than in two; ci sets 16 sources
# and 160 KB); empty: the limits above.
set(SORVIK_TEST_BATCH_SIZE "" CACHE STRING "Sources a test program's batch compiles together at most (empty: SORVIK_BATCH_SIZE)")
set(SORVIK_TEST_BATCH_BYTES "" CACHE STRING "Source text a test program's batch compiles together at most (empty: SORVIK_BATCH_BYTES)")
# A source that reaches one of the headers SORVIK_BATCH_APART names (directly
# or through the headers it includes) is batched only with sources that reach
# the same of them: a batch recompiles whole when a header of any one of its
# sources changes, and these headers, which many sources include, change
# often. Who reaches them is read from the #include lines at configure time,
# within the top folder of each such header (the lower layers include nothing
# of it): an include names the header beside the including file where there
# is one, else any header whose path ends in the name. A source that starts or
# stops including one keeps its batch until the next configure (meanwhile only
# the rebuild after a touch of the header costs more).
set(SORVIK_BATCH_APART "modules/template/module.h;modules/template/moduleclass.h" CACHE STRING
    "Headers (paths from the source top) whose users a batch holds apart from the other sources")

# The includes of a file: the absolute path of each header of `headers` it
# names beside itself, "name:" and the name it gives for the others.
function(_sorvik_includes file headers out)
  file(STRINGS ${file} names REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  list(TRANSFORM names REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1")
  get_filename_component(dir ${file} DIRECTORY)
  set(elsewhere ${names})
  list(TRANSFORM elsewhere PREPEND "${dir}/")
  set(beside ${elsewhere})
  if(headers)
    list(REMOVE_ITEM elsewhere ${headers})
  endif()
  if(elsewhere)
    list(REMOVE_ITEM beside ${elsewhere})
    string(REPLACE "${dir}/" "name:" elsewhere "${elsewhere}")
  endif()
  set(${out} ${beside} ${elsewhere} PARENT_SCOPE)
endfunction()

# The headers that reach each header of SORVIK_BATCH_APART, once a configure
# run, in the global properties SORVIK_APART_INCLUDES_<i> (i: its place in the
# list) as _sorvik_includes gives them: each header's absolute path and every
# ending of its path from the source top after "name:"; SORVIK_APART_FOLDERS
# holds the folders scanned and SORVIK_APART_SCANNED their headers.
function(_sorvik_apart_headers)
  get_property(done GLOBAL PROPERTY SORVIK_APART_DONE)
  if(done)
    return()
  endif()
  set_property(GLOBAL PROPERTY SORVIK_APART_DONE TRUE)
  set(folders)
  set(reach)
  foreach(h ${SORVIK_BATCH_APART})
    string(REGEX REPLACE "/.*$" "" top ${h})
    list(APPEND folders ${CMAKE_SOURCE_DIR}/${top})
    list(APPEND reach ${CMAKE_SOURCE_DIR}/${h})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(headers)
  foreach(folder ${folders})
    file(GLOB_RECURSE found ${folder}/*.h)
    list(APPEND headers ${found})
  endforeach()
  list(REMOVE_ITEM headers ${reach})
  # The headers of the list may include each other, so they are scanned too.
  list(APPEND headers ${reach})
  set_property(GLOBAL PROPERTY SORVIK_APART_SCANNED ${headers})
  set(n 0)
  foreach(h ${headers})
    _sorvik_includes(${h} "${headers}" includes_${n})
    math(EXPR n "${n} + 1")
  endforeach()
  set(i 0)
  foreach(apart ${reach})
    # Grows the set until no header left outside includes one of it.
    set(known)
    set(added ${apart})
    while(added)
      foreach(h ${added})
        list(APPEND known ${h})
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${h})
        while(rel)
          list(APPEND known "name:${rel}")
          string(FIND "${rel}" "/" slash)
          if(slash LESS 0)
            break()
          endif()
          math(EXPR slash "${slash} + 1")
          string(SUBSTRING "${rel}" ${slash} -1 rel)
        endwhile()
      endforeach()
      set(added)
      set(n 0)
      foreach(h ${headers})
        if(NOT h IN_LIST known)
          set(rest ${includes_${n}})
          list(LENGTH rest before)
          list(REMOVE_ITEM rest ${known})
          list(LENGTH rest after)
          if(NOT after EQUAL before)
            list(APPEND added ${h})
          endif()
        endif()
        math(EXPR n "${n} + 1")
      endforeach()
    endwhile()
    set_property(GLOBAL PROPERTY SORVIK_APART_INCLUDES_${i} ${known})
    math(EXPR i "${i} + 1")
  endforeach()
  set_property(GLOBAL PROPERTY SORVIK_APART_FOLDERS ${folders})
endfunction()

function(sorvik_batch_sources target)
  if(SORVIK_BATCH_SIZE LESS 2)
    return()
  endif()
  set(cpps)
  foreach(src ${ARGN})
    if(src MATCHES "\\.cpp$")
      get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      list(APPEND cpps ${abs})
    endif()
  endforeach()
  list(LENGTH cpps count)
  if(count LESS 2)
    return()
  endif()
  # The sources grouped by which headers of SORVIK_BATCH_APART they reach
  # (a key of one digit a header: 1 reached, 0 not), each group in the
  # sources' order and no batch across groups; the sources that reach none
  # last.
  set(keys)
  set(group_)
  if(SORVIK_BATCH_APART)
    _sorvik_apart_headers()
    get_property(folders GLOBAL PROPERTY SORVIK_APART_FOLDERS)
    get_property(scanned GLOBAL PROPERTY SORVIK_APART_SCANNED)
    list(LENGTH SORVIK_BATCH_APART headers)
    math(EXPR last "${headers} - 1")
    foreach(i RANGE ${last})
      get_property(known_${i} GLOBAL PROPERTY SORVIK_APART_INCLUDES_${i})
    endforeach()
  endif()
  foreach(abs ${cpps})
    set(key "")
    if(SORVIK_BATCH_APART)
      foreach(folder ${folders})
        string(FIND "${abs}" "${folder}/" at)
        if(at EQUAL 0)
          _sorvik_includes(${abs} "${scanned}" includes)
          list(LENGTH includes before)
          foreach(i RANGE ${last})
            set(rest ${includes})
            list(REMOVE_ITEM rest ${known_${i}})
            list(LENGTH rest after)
            if(after EQUAL before)
              string(APPEND key 0)
            else()
              string(APPEND key 1)
            endif()
          endforeach()
          break()
        endif()
      endforeach()
      if(NOT key MATCHES 1)
        set(key "")
      endif()
    endif()
    if(key AND NOT key IN_LIST keys)
      list(APPEND keys ${key})
    endif()
    list(APPEND group_${key} ${abs})
  endforeach()
  list(SORT keys ORDER DESCENDING)
  # "|" closes the batch being filled.
  set(ordered)
  foreach(key ${keys} "")
    list(APPEND ordered ${group_${key}} "|")
  endforeach()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches)
  set(batches)
  set(content "")
  set(in 0)
  set(bytes 0)
  foreach(abs ${ordered})
    set(close FALSE)
    if(abs STREQUAL "|")
      set(close TRUE)
    else()
      file(SIZE ${abs} size)
      math(EXPR total "${bytes} + ${size}")
      if(in EQUAL SORVIK_BATCH_SIZE OR total GREATER SORVIK_BATCH_BYTES)
        set(close TRUE)
      endif()
    endif()
    if(in GREATER 0 AND close)
      list(LENGTH batches n)
      file(CONFIGURE OUTPUT ${dir}/batch${n}.cpp CONTENT "${content}" @ONLY)
      list(APPEND batches ${dir}/batch${n}.cpp)
      set(content "")
      set(in 0)
      set(bytes 0)
    endif()
    if(NOT abs STREQUAL "|")
      file(RELATIVE_PATH rel ${dir} ${abs})
      string(APPEND content "#include \"${rel}\"\n")
      math(EXPR in "${in} + 1")
      math(EXPR bytes "${bytes} + ${size}")
    endif()
  endforeach()
  set_source_files_properties(${cpps} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${batches})
  # A type of a source's anonymous namespace used by its classes is no
  # header's fault here: each source is still a translation unit of its own
  # in meaning, only compiled together.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# Adds every immediate sub-folder of the current folder that has a
# CMakeLists.txt, but those named (added by the caller already).
function(sorvik_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  if(ARGN)
    list(REMOVE_ITEM children ${ARGN})
  endif()
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# sorvik_library(NAME [STATIC] [WIDGETS] SOURCES ... LIBS ... PRIVATE_LIBS ...)
# Shared unless STATIC; WIDGETS links QtWidgets and uses the widgets header.
# A platform or outside library. Headers are included as <folder/header.h>
# relative to the layer root (platform/, outside/ ...).
function(sorvik_library name)
  cmake_parse_arguments(A "STATIC;WIDGETS" "INCLUDE_ROOT" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  if(A_STATIC)
    add_library(${name} STATIC ${A_SOURCES})
  else()
    add_library(${name} SHARED ${A_SOURCES})
  endif()
  if(NOT A_INCLUDE_ROOT)
    get_filename_component(A_INCLUDE_ROOT ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  endif()
  target_include_directories(${name} PUBLIC ${A_INCLUDE_ROOT})
  target_compile_options(${name} PRIVATE ${SORVIK_WARNINGS})
  target_link_libraries(${name} PUBLIC ${A_LIBS} PRIVATE ${A_PRIVATE_LIBS})
  if(A_WIDGETS)
    target_link_libraries(${name} PUBLIC Qt6::Widgets)
    sorvik_use_pch(${name} WIDGETS)
  else()
    sorvik_use_pch(${name} CORE)
  endif()
  sorvik_batch_sources(${name} ${A_SOURCES})
endfunction()

# sorvik_test(NAME [DISCOVER] SOURCES ... LIBS ...)
# One GoogleTest executable registered with CTest (DISCOVER: each of its
# tests an entry of its own). Tests run offscreen with a
# data root of their own (set by the test fixture or tools/test).
function(sorvik_test name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(A "DISCOVER" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${SORVIK_TEST_OPTIONS})
  target_link_libraries(${name} PRIVATE ${A_LIBS} sorvik_testmain GTest::gtest GTest::gmock)
  # The test main links QtWidgets, so the test flavour always fits.
  sorvik_use_pch(${name} TEST)
  if(SORVIK_BATCH_SIZE GREATER 1 AND SORVIK_TEST_BATCH_SIZE)
    set(SORVIK_BATCH_SIZE ${SORVIK_TEST_BATCH_SIZE})
  endif()
  if(SORVIK_TEST_BATCH_BYTES)
    set(SORVIK_BATCH_BYTES ${SORVIK_TEST_BATCH_BYTES})
  endif()
  sorvik_batch_sources(${name} ${A_SOURCES})
  set(env QT_QPA_PLATFORM=offscreen ${SORVIK_TEST_ENV})
  if(A_DISCOVER)
    # Each test of the program a CTest entry of its own ("name.Suite.Test"),
    # listed when CTest runs, so that long ones run side by side.
    include(GoogleTest)
    gtest_discover_tests(${name} TEST_PREFIX "${name}." EXTRA_ARGS --gtest_brief=1 DISCOVERY_MODE PRE_TEST
                         DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300 FIXTURES_REQUIRED stray_library_files)
    return()
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300 FIXTURES_REQUIRED stray_library_files)
endfunction()

# sorvik_benchmark(NAME SOURCES ... LIBS ...)
# A Google Benchmark executable; also registered as a CTest case that runs a
# short pass so that a benchmark which stops working is noticed (its main()
# returns testsupport::runBenchmarks, which fails on a benchmark's error).
function(sorvik_benchmark name)
  if(NOT SORVIK_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${SORVIK_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_LIBS} sorvik_benchrun benchmark::benchmark)
  sorvik_use_pch(${name} CORE)
  add_test(NAME ${name} COMMAND ${name} --benchmark_min_time=0.01)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS benchmark TIMEOUT 300)
endfunction()

# sorvik_file_bench(NAME SOURCES ... [LIBS ...] LIBRARIES names...)
# A benchmark of a scan saved and opened again through the host shell's Open
# (tests/integration/module/filebench.h): the host shell, the platform and the
# benchmarks' main linked beside LIBS (the module's interface, the encoders of
# its blocks), and the component libraries it registers, the instrument's and
# the host's with the module's own LIBRARIES, built before it.
function(sorvik_file_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;LIBRARIES" ${ARGN})
  set(module ${CMAKE_SOURCE_DIR}/tests/integration/module)
  sorvik_benchmark(${name} SOURCES ${A_SOURCES} ${module}/module_e2e.h ${module}/filebench.h
    LIBS sorvik_host_shell ${A_LIBS} sorvik_com sorvik_forms sorvik_forms_testing sorvik_ports sorvik_registry
         sorvik_system sorvik_benchmain)
  if(TARGET ${name})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    add_dependencies(${name} ${A_LIBRARIES} Dravik36 Pirel35 Graven Tumbrel Yarrow Kestle35 Brantle06 Hollin Chimet
                     Corvex2006 Gastrow ReportPrinter)
  endif()
endfunction()

# sorvik_glob_sources(VAR) — the component's own sources: every .cpp and .h
# under the current folder except the server file, tests/, bench/, interface/
# and testing/ (stand-ins for other deliverables' tests), so that parallel
# work on one component adds files without touching its list.
function(sorvik_glob_sources var)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER found EXCLUDE REGEX "^(tests|bench|interface|testing)/")
  list(REMOVE_ITEM found server.cpp)
  list(SORT found)
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# sorvik_glob_tests(VAR) — every .cpp and .h under the current tests folder
# (headers too, so that test doubles with Q_OBJECT are seen by moc).
function(sorvik_glob_tests var)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(SORT found)
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# sorvik_resource_pictures(TARGET LIBRARY FOLDER)
# Builds the resource pictures a component library authors into TARGET:
# FOLDER/icons/<number>.png, FOLDER/bitmaps/<number>.png and
# FOLDER/cursors/<number>.png, found by com::ResourcePictures(LIBRARY).
function(sorvik_resource_pictures target library folder)
  file(GLOB pictures CONFIGURE_DEPENDS ${folder}/icons/*.png ${folder}/bitmaps/*.png ${folder}/cursors/*.png)
  if(pictures)
    qt_add_resources(${target} ${library}_pictures PREFIX /pictures/${library} BASE ${folder} FILES ${pictures})
  endif()
endfunction()

# sorvik_deliverable(NAME [WIDGETS] SOURCES ... SERVER file.cpp LIBS ... [PICTURES folder])
# A component library of the system (an in-process server). Everything but the
# SERVER file (the one with COM_SERVER(table)) goes into NAME_impl, a static
# library that the component's own tests link; the loadable NAME.so in lib/ is
# the SERVER file plus NAME_impl. Its public headers sit in the folder's
# interface/ and are reached through the interface target NAME_interface
# (#include <controls/ascan/interface/pirel35.h>); other deliverables link only
# that, never NAME or NAME_impl. PICTURES names the folder of its resource
# pictures (see sorvik_resource_pictures).
function(sorvik_deliverable name)
  cmake_parse_arguments(A "WIDGETS;MODULE" "SERVER;PICTURES;PROBE_RECORDS" "SOURCES;LIBS" ${ARGN})
  # An application module (one built on the module template, or marked so)
  # is listed for the program folder, which gives it a folder of its own;
  # PROBE_RECORDS: the records of its probe files (16 unless given).
  if(A_MODULE OR "module_template" IN_LIST A_LIBS)
    if(NOT A_PROBE_RECORDS)
      set(A_PROBE_RECORDS 16)
    endif()
    set_property(GLOBAL APPEND PROPERTY SORVIK_MODULE_LIBRARIES "${name} ${A_PROBE_RECORDS}")
  endif()
  add_library(${name}_interface INTERFACE)
  target_include_directories(${name}_interface INTERFACE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name}_interface INTERFACE sorvik_com)

  add_library(${name}_impl STATIC ${A_SOURCES})
  target_include_directories(${name}_impl PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(${name}_impl PRIVATE ${SORVIK_WARNINGS})
  target_link_libraries(${name}_impl PUBLIC ${name}_interface ${A_LIBS})
  if(A_WIDGETS)
    target_link_libraries(${name}_impl PUBLIC Qt6::Widgets)
    sorvik_use_pch(${name}_impl WIDGETS)
  else()
    sorvik_use_pch(${name}_impl CORE)
  endif()
  sorvik_batch_sources(${name}_impl ${A_SOURCES})
  if(A_PICTURES)
    sorvik_resource_pictures(${name}_impl ${name} ${CMAKE_CURRENT_SOURCE_DIR}/${A_PICTURES})
  endif()

  add_library(${name} MODULE ${A_SERVER})
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name})
  target_compile_options(${name} PRIVATE ${SORVIK_WARNINGS})
  # The whole archive, so that objects registered only through static
  # tables (class entries, meta objects) stay in the module.
  target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_impl>")
  if(A_WIDGETS)
    sorvik_use_pch(${name} WIDGETS)
  else()
    sorvik_use_pch(${name} CORE)
  endif()
endfunction()

# The list of module libraries the program folder's lay-out reads beside the
# libraries (one "<library> <probe records>" a line).
function(sorvik_write_module_list)
  get_property(modules GLOBAL PROPERTY SORVIK_MODULE_LIBRARIES)
  list(SORT modules)
  list(JOIN modules "\n" content)
  file(CONFIGURE OUTPUT ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/modules.lst CONTENT "${content}\n" @ONLY)
endfunction()
