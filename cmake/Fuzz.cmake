# Fuzz targets: readers of outside input under libFuzzer, built with clang
# beside the gcc build. The reader's own sources are compiled with the
# fuzzer's coverage and the sanitizers; the libraries they call come from the
# build as they are. CTest runs them on corpora seeded by the writers (a test
# run, SEEDS: executable and filter, writes the seeds first, through
# testsupport/fuzzseeds.h) for SORVIK_FUZZ_SECONDS in all, shared out among
# the targets, so that a test run stays as long however many there are.
#
# sorvik_fuzz(NAME SOURCES ... [LIBS targets...] [SYSTEM_LIBS names...] [INCLUDES folders...]
#             [DEFINES NAME=value...] [DICT file] [SEEDS executable filter] [SEED_FOLDERS folders...]
#             [MAX_TIME seconds] [DEPENDS targets...] [LINK_OPTIONS options...]
#             [OBJECTS files... OBJECTS_TARGET targets...])
# MAX_TIME bounds the target's run below its share (a small reader needs only
# a few seconds). DEFINES let targets share one harness and differ only in
# what it reads (a header and a class, say). LIBS are linked as a group, so
# that static libraries may call each other in any order. DEPENDS are built
# before the sources are compiled (the moc steps whose output they include);
# LINK_OPTIONS go to the link. OBJECTS are linked first, made already by
# the targets OBJECTS_TARGET (objects several targets share, compiled once).
find_program(SORVIK_CLANGXX NAMES clang++)
set(SORVIK_FUZZ_SECONDS 40 CACHE STRING "Seconds a test run fuzzes for, all targets together")
# Line tables are all a finding's stack needs; full debug information would
# double what the sanitized compiles write.
set(SORVIK_FUZZ_FLAGS -std=c++20 -gline-tables-only -O1 -fPIC -fsanitize=fuzzer,address,undefined,float-cast-overflow
    -fno-sanitize-recover=undefined,float-cast-overflow)
set(sorvik_fuzz_enabled OFF)
if(SORVIK_CLANGXX AND NOT SORVIK_ASAN AND NOT SORVIK_TSAN AND BUILD_TESTING)
  set(sorvik_fuzz_enabled ON)
endif()

# The headers nearly every source reads (cmake/pch_core.h), precompiled once
# with the fuzz flags: read as text they would be most of a small source's
# compile. Made without the compiler cache: the file names the headers it read
# by their paths in this clone, and one served from another clone's build
# would name that clone's (gone with it, they fail every compile that uses it).
set(SORVIK_FUZZ_PCH ${CMAKE_BINARY_DIR}/fuzz/pch_core.h.pch)
if(sorvik_fuzz_enabled)
  add_custom_command(OUTPUT ${SORVIK_FUZZ_PCH}
    COMMAND ${SORVIK_CLANGXX} ${SORVIK_FUZZ_FLAGS} -Xclang -fno-pch-timestamp -I${CMAKE_SOURCE_DIR}
            "-I$<JOIN:$<TARGET_PROPERTY:Qt6::Core,INTERFACE_INCLUDE_DIRECTORIES>,;-I>"
            -x c++-header -MD -MF ${SORVIK_FUZZ_PCH}.d -c ${CMAKE_SOURCE_DIR}/cmake/pch_core.h -o ${SORVIK_FUZZ_PCH}
    DEPENDS ${CMAKE_SOURCE_DIR}/cmake/pch_core.h
    DEPFILE ${SORVIK_FUZZ_PCH}.d
    COMMAND_EXPAND_LISTS VERBATIM)
  add_custom_target(sorvik_fuzz_pch DEPENDS ${SORVIK_FUZZ_PCH})
endif()

# Compiles SOURCES with the fuzz flags into objects in FOLDER, each on its
# own through the compiler cache like the rest of the build; their paths in
# the variable OUT.
# _sorvik_fuzz_objects(OUT FOLDER SOURCES files... [INCLUDES folders...] [DEFINES ...] [DEPENDS targets...])
function(_sorvik_fuzz_objects out folder)
  cmake_parse_arguments(A "" "" "SOURCES;INCLUDES;DEFINES;DEPENDS" ${ARGN})
  set(includes -I${CMAKE_SOURCE_DIR} -I${CMAKE_SOURCE_DIR}/platform -I${CMAKE_SOURCE_DIR}/instrument)
  foreach(dir ${A_INCLUDES})
    list(APPEND includes -I${dir})
  endforeach()
  foreach(def ${A_DEFINES})
    list(APPEND includes -D${def})
  endforeach()
  set(objects)
  foreach(src ${A_SOURCES})
    get_filename_component(base ${src} NAME)
    set(obj ${folder}/${base}.o)
    add_custom_command(OUTPUT ${obj}
      COMMAND ${sorvik_ccache} ${SORVIK_CLANGXX} ${SORVIK_FUZZ_FLAGS} -include-pch ${SORVIK_FUZZ_PCH} ${includes}
              "-I$<JOIN:$<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>,;-I>"
              -MD -MF ${obj}.d -c ${src} -o ${obj}
      DEPENDS ${src} ${SORVIK_FUZZ_PCH} ${A_DEPENDS}
      DEPFILE ${obj}.d
      COMMAND_EXPAND_LISTS VERBATIM)
    list(APPEND objects ${obj})
  endforeach()
  set(${out} ${objects} PARENT_SCOPE)
endfunction()

# Sources of the system's own libraries that several fuzz targets link (a
# control's parser, the map and volume-imaging cores), each compiled once: with
# the common include folders and its own, none of a target's. OUT gets their
# objects, TARGETS the targets that make them, for add_dependencies.
# _sorvik_fuzz_shared(OUT TARGETS SOURCES files...)
function(_sorvik_fuzz_shared out targets_out)
  set(${out} "" PARENT_SCOPE)
  set(${targets_out} "" PARENT_SCOPE)
  if(NOT sorvik_fuzz_enabled)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES" ${ARGN})
  set(objects)
  set(targets)
  set(made)
  foreach(src ${A_SOURCES})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    get_filename_component(dir ${rel} DIRECTORY)
    string(MAKE_C_IDENTIFIER ${rel} key)
    get_property(maker GLOBAL PROPERTY SORVIK_FUZZ_SHARED_${key})
    if(maker)
      get_property(obj GLOBAL PROPERTY SORVIK_FUZZ_SHARED_${key}_OBJECT)
      list(APPEND targets ${maker})
    else()
      _sorvik_fuzz_objects(obj ${CMAKE_BINARY_DIR}/fuzz/objects/${dir} SOURCES ${src}
                           INCLUDES ${CMAKE_SOURCE_DIR}/${dir})
      list(APPEND made ${key})
    endif()
    list(APPEND objects ${obj})
    set_property(GLOBAL PROPERTY SORVIK_FUZZ_SHARED_${key}_OBJECT ${obj})
  endforeach()
  if(made)
    get_property(count GLOBAL PROPERTY SORVIK_FUZZ_SHARED_COUNT)
    if(NOT count)
      set(count 0)
    endif()
    math(EXPR count "${count} + 1")
    set_property(GLOBAL PROPERTY SORVIK_FUZZ_SHARED_COUNT ${count})
    set(maker sorvik_fuzz_objects_${count})
    set(these)
    foreach(key ${made})
      get_property(obj GLOBAL PROPERTY SORVIK_FUZZ_SHARED_${key}_OBJECT)
      list(APPEND these ${obj})
      set_property(GLOBAL PROPERTY SORVIK_FUZZ_SHARED_${key} ${maker})
    endforeach()
    add_custom_target(${maker} DEPENDS ${these})
    add_dependencies(${maker} sorvik_fuzz_pch)
    list(APPEND targets ${maker})
  endif()
  list(REMOVE_DUPLICATES targets)
  set(${out} ${objects} PARENT_SCOPE)
  set(${targets_out} ${targets} PARENT_SCOPE)
endfunction()

# The sources that read a control's data (its block or payload target's),
# kept under the control's folder (the target is made in outside/<folder>/
# tests) for the Reader targets that hand that control their blocks; compiled
# once for them all. OUT and TARGETS as _sorvik_fuzz_shared gives them.
function(_sorvik_fuzz_keep_parser out targets_out)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  get_filename_component(folder ${folder} NAME)
  _sorvik_fuzz_shared(objects targets SOURCES ${ARGN})
  set_property(GLOBAL PROPERTY SORVIK_FUZZ_PARSER_${folder} ${objects})
  set_property(GLOBAL PROPERTY SORVIK_FUZZ_PARSER_${folder}_TARGETS ${targets})
  set(${out} ${objects} PARENT_SCOPE)
  set(${targets_out} ${targets} PARENT_SCOPE)
endfunction()

function(sorvik_fuzz name)
  if(NOT sorvik_fuzz_enabled)
    return()
  endif()
  cmake_parse_arguments(A "" "DICT;MAX_TIME"
                        "SOURCES;LIBS;SYSTEM_LIBS;INCLUDES;DEFINES;SEEDS;SEED_FOLDERS;DEPENDS;LINK_OPTIONS;OBJECTS;OBJECTS_TARGET"
                        ${ARGN})
  set(out ${CMAKE_BINARY_DIR}/bin/${name})
  _sorvik_fuzz_objects(objects ${CMAKE_CURRENT_BINARY_DIR}/${name}.dir SOURCES ${A_SOURCES} INCLUDES ${A_INCLUDES}
                       DEFINES ${A_DEFINES} DEPENDS ${A_DEPENDS})
  list(APPEND objects ${A_OBJECTS})
  set(link -Wl,--start-group)
  set(built)
  foreach(lib ${A_LIBS})
    list(APPEND link $<TARGET_FILE:${lib}>)
    if(NOT lib MATCHES "::") # the build's own, not an imported library
      list(APPEND built ${lib})
    endif()
  endforeach()
  list(APPEND link -Wl,--end-group)
  foreach(lib ${A_SYSTEM_LIBS})
    list(APPEND link -l${lib})
  endforeach()
  add_custom_command(OUTPUT ${out}
    COMMAND ${SORVIK_CLANGXX} ${SORVIK_FUZZ_FLAGS} ${A_LINK_OPTIONS} ${objects} ${link} $<TARGET_FILE:Qt6::Core>
            -Wl,-rpath,${CMAKE_BINARY_DIR}/lib -o ${out}
    DEPENDS ${objects} ${built}
    COMMAND_EXPAND_LISTS VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${out})
  add_dependencies(${name} sorvik_fuzz_pch ${A_OBJECTS_TARGET})

  set(corpus ${CMAKE_BINARY_DIR}/fuzz/${name})
  file(MAKE_DIRECTORY ${corpus})
  set(args -seed=1 -rss_limit_mb=1024 -timeout=10)
  if(A_DICT)
    list(APPEND args -dict=${A_DICT})
  endif()
  # The tests are added once every target is known (sorvik_fuzz_tests).
  set_property(GLOBAL APPEND PROPERTY SORVIK_FUZZ_TARGETS ${name})
  set_property(GLOBAL PROPERTY SORVIK_FUZZ_${name}_RUN ${out} ${args} ${corpus} ${A_SEED_FOLDERS})
  set_property(GLOBAL PROPERTY SORVIK_FUZZ_${name}_SEEDS ${A_SEEDS})
  set_property(GLOBAL PROPERTY SORVIK_FUZZ_${name}_MAX_TIME ${A_MAX_TIME})
  get_property(deferred GLOBAL PROPERTY SORVIK_FUZZ_DEFERRED)
  if(NOT deferred)
    set_property(GLOBAL PROPERTY SORVIK_FUZZ_DEFERRED ON)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL sorvik_fuzz_tests)
  endif()
endfunction()

# One CTest case per fuzz target, each given its share of SORVIK_FUZZ_SECONDS
# or its MAX_TIME if less. libFuzzer stops only once a whole second past its
# bound has begun, so a target's bound is its share less that second; a second
# at least (libFuzzer takes 0 for no bound), so that a target runs two at the
# least however many share the budget.
function(sorvik_fuzz_tests)
  get_property(targets GLOBAL PROPERTY SORVIK_FUZZ_TARGETS)
  list(LENGTH targets count)
  math(EXPR share "${SORVIK_FUZZ_SECONDS} / ${count} - 1")
  if(share LESS 1)
    set(share 1)
  endif()
  foreach(name ${targets})
    get_property(run GLOBAL PROPERTY SORVIK_FUZZ_${name}_RUN)
    get_property(seeds GLOBAL PROPERTY SORVIK_FUZZ_${name}_SEEDS)
    get_property(max GLOBAL PROPERTY SORVIK_FUZZ_${name}_MAX_TIME)
    set(seconds ${share})
    if(max AND max LESS seconds)
      set(seconds ${max})
    endif()
    list(POP_FRONT run exe)
    add_test(NAME ${name} COMMAND ${exe} -max_total_time=${seconds} ${run})
    set_tests_properties(${name} PROPERTIES TIMEOUT 120 LABELS fuzz ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    if(seeds)
      list(GET seeds 0 seeder)
      list(GET seeds 1 filter)
      set(corpus ${CMAKE_BINARY_DIR}/fuzz/${name})
      add_test(NAME ${name}_seeds COMMAND ${seeder} --gtest_brief=1 --gtest_filter=${filter})
      set_tests_properties(${name}_seeds PROPERTIES FIXTURES_SETUP ${name}_corpus LABELS fuzz
                           ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SORVIK_FUZZ_SEEDS=${corpus}")
      set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED ${name}_corpus)
    endif()
  endforeach()
endfunction()

# A module's Reader under the template's harness (modules/template/tests/fuzz/
# reader_fuzz.cc): HEADER and CLASS name it (none: the template's own), LIBS
# are the module's libraries, READER the module's own sources of its Reader
# (from the source tree's top; those of the library READER_LIBRARY, whose moc
# output they include),
# CONTROL the stand-in in outside/ (its folder, say ommel) whose imaging
# control the Reader then hands its blocks to (its libraries in LIBS too; its
# block or payload target's sources, which read them, are compiled in as
# the Reader's are),
# SEEDS the module's test run that keeps its files as seeds. The dictionary
# (reader.dict beside the harness) holds the file's markers.
# The Reader's own code is compiled into the target with the fuzzer's
# coverage and the sanitizers, as a block target's parser is: the template's
# Reader, parameter records and data-file code, the module's READER and the
# file routines they read through. Those objects come first in the link and
# stand for the same code in the libraries (a library's object that holds
# them, pulled in for something else, keeps its own copy unused).
# sorvik_reader_fuzz(NAME LIBS targets... [HEADER file CLASS name] [READER files... READER_LIBRARY target]
#                    [CONTROL folder] [SEEDS executable filter])
function(sorvik_reader_fuzz name)
  cmake_parse_arguments(A "" "HEADER;CLASS;CONTROL;READER_LIBRARY" "LIBS;SEEDS;READER" ${ARGN})
  set(defines)
  if(A_HEADER)
    list(APPEND defines "READER_HEADER=\"${A_HEADER}\"" READER_CLASS=${A_CLASS})
  endif()
  if(A_CONTROL)
    string(SUBSTRING ${A_CONTROL} 0 1 first)
    string(SUBSTRING ${A_CONTROL} 1 -1 rest)
    string(TOUPPER ${first} first)
    list(APPEND defines "CONTROL_HEADER=<outside/${A_CONTROL}/classes.h>"
         "CONTROL_INTERFACE=<outside/${A_CONTROL}/interface/${A_CONTROL}.h>" CONTROL_CLASSES=${A_CONTROL}::kClasses
         CONTROL_PROGID=${A_CONTROL}::k${first}${rest}ProgId)
  endif()
  set(template ${CMAKE_SOURCE_DIR}/modules/template)
  # The template's part and the file routines, the same for every module:
  # compiled once for all the Reader targets.
  get_property(shared GLOBAL PROPERTY SORVIK_READER_FUZZ_OBJECTS)
  if(NOT shared AND SORVIK_CLANGXX AND NOT SORVIK_ASAN AND NOT SORVIK_TSAN AND BUILD_TESTING)
    _sorvik_fuzz_objects(shared ${CMAKE_BINARY_DIR}/fuzz/reader_objects
      SOURCES ${template}/reader.cpp ${template}/inspparam.cpp ${template}/datafile.cpp
              ${CMAKE_SOURCE_DIR}/platform/vb/files.cpp
      INCLUDES ${template} ${CMAKE_BINARY_DIR}/modules/template/module_template_autogen/include
      DEPENDS module_template_autogen)
    add_custom_target(sorvik_reader_fuzz_objects DEPENDS ${shared})
    add_dependencies(sorvik_reader_fuzz_objects sorvik_fuzz_pch)
    set_property(GLOBAL PROPERTY SORVIK_READER_FUZZ_OBJECTS ${shared})
  endif()
  set(reader)
  set(includes ${CMAKE_CURRENT_SOURCE_DIR}/.. ${template})
  set(depends)
  set(parser)
  set(parser_targets)
  if(A_CONTROL)
    get_property(parser GLOBAL PROPERTY SORVIK_FUZZ_PARSER_${A_CONTROL})
    get_property(parser_targets GLOBAL PROPERTY SORVIK_FUZZ_PARSER_${A_CONTROL}_TARGETS)
  endif()
  if(A_READER)
    # The library is made in the folder of its sources (a module's may come
    # before it among the folders, so it is not asked).
    list(GET A_READER 0 first_source)
    get_filename_component(folder ${first_source} DIRECTORY)
    foreach(src ${A_READER})
      list(APPEND reader ${CMAKE_SOURCE_DIR}/${src})
    endforeach()
    list(APPEND includes ${CMAKE_SOURCE_DIR}/${folder} ${CMAKE_BINARY_DIR}/${folder}/${A_READER_LIBRARY}_autogen/include)
    list(APPEND depends ${A_READER_LIBRARY}_autogen)
  endif()
  sorvik_fuzz(${name}
    SOURCES ${template}/tests/fuzz/reader_fuzz.cc ${reader}
    DICT ${template}/tests/fuzz/reader.dict
    OBJECTS ${shared} ${parser} OBJECTS_TARGET sorvik_reader_fuzz_objects ${parser_targets}
    INCLUDES ${includes}
    DEFINES ${defines}
    DEPENDS ${depends}
    LINK_OPTIONS -Wl,--allow-multiple-definition
    LIBS ${A_LIBS} module_template sorvik_com sorvik_forms sorvik_gdi sorvik_registry sorvik_ports sorvik_lang
         sorvik_system sorvik_vb sorvik_print Qt6::PrintSupport Qt6::Widgets Qt6::Gui
    SEEDS ${A_SEEDS})
endfunction()

# A control's block readers under the harness of outside/volumeimaging/tests/
# fuzz/blocks_fuzz.cc, which checks that every block read writes back to the
# same bytes: HEADER declares them, READ and WRITE are the image block's (or
# the file's) reader and writer, READ_DEFECTS and WRITE_DEFECTS the defect
# block's where there is one, SOURCES the parser's own.
# sorvik_block_fuzz(NAME HEADER file READ fn WRITE fn [READ_DEFECTS fn WRITE_DEFECTS fn]
#                   SOURCES files... [LIBS targets...] [SEEDS executable filter])
function(sorvik_block_fuzz name)
  cmake_parse_arguments(A "" "HEADER;READ;WRITE;READ_DEFECTS;WRITE_DEFECTS" "SOURCES;LIBS;SEEDS" ${ARGN})
  set(defines "BLOCK_HEADER=<${A_HEADER}>" READ_IMAGE=${A_READ} WRITE_IMAGE=${A_WRITE})
  if(A_READ_DEFECTS)
    list(APPEND defines READ_DEFECTS=${A_READ_DEFECTS} WRITE_DEFECTS=${A_WRITE_DEFECTS})
  endif()
  _sorvik_fuzz_keep_parser(parser parser_targets ${A_SOURCES} ${CMAKE_SOURCE_DIR}/outside/volumeimaging/recording.cpp)
  sorvik_fuzz(${name}
    SOURCES ${CMAKE_SOURCE_DIR}/outside/volumeimaging/tests/fuzz/blocks_fuzz.cc
    OBJECTS ${parser} OBJECTS_TARGET ${parser_targets}
    INCLUDES ${CMAKE_CURRENT_SOURCE_DIR}/..
    DEFINES ${defines}
    LIBS ${A_LIBS}
    SEEDS ${A_SEEDS})
endfunction()

# A map control's data block under the harness of outside/mapimaging/tests/
# fuzz/payload_fuzz.cc (read, written back the same): HEADER declares TYPE
# with its fromPayload and payload(), SOURCES are its own, with the map
# core's field readers.
# sorvik_payload_fuzz(NAME HEADER file TYPE name SOURCES files... [LIBS targets...] [SEEDS executable filter])
function(sorvik_payload_fuzz name)
  cmake_parse_arguments(A "" "HEADER;TYPE" "SOURCES;LIBS;SEEDS" ${ARGN})
  set(core ${CMAKE_SOURCE_DIR}/outside/mapimaging)
  _sorvik_fuzz_keep_parser(parser parser_targets ${A_SOURCES} ${core}/blockfields.cpp ${core}/trace.cpp
                           ${core}/mapgrid.cpp ${core}/appendedblock.cpp)
  sorvik_fuzz(${name}
    SOURCES ${core}/tests/fuzz/payload_fuzz.cc
    OBJECTS ${parser} OBJECTS_TARGET ${parser_targets}
    INCLUDES ${CMAKE_CURRENT_SOURCE_DIR}/..
    DEFINES "PAYLOAD_HEADER=<${A_HEADER}>" PAYLOAD_TYPE=${A_TYPE}
    LIBS ${A_LIBS} sorvik_system Qt6::Gui
    SEEDS ${A_SEEDS})
endfunction()
