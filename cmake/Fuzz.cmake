# Fuzz targets: readers of outside input under libFuzzer, built with clang
# beside the gcc build. The reader's own sources are compiled with the
# fuzzer's coverage and the sanitizers; the libraries they call come from the
# build as they are. CTest runs them on corpora seeded by the writers (a test
# run, SEEDS: executable and filter, writes the seeds first, through
# testsupport/fuzzseeds.h) for SORVIK_FUZZ_SECONDS in all, shared out among
# the targets, so that a test run stays as long however many there are.
#
# sorvik_fuzz(NAME SOURCES ... [LIBS targets...] [SYSTEM_LIBS names...] [INCLUDES folders...]
#             [DICT file] [SEEDS executable filter] [SEED_FOLDERS folders...] [MAX_TIME seconds])
# MAX_TIME bounds the target's run below its share (a small reader needs only
# a few seconds).
find_program(SORVIK_CLANGXX NAMES clang++)
set(SORVIK_FUZZ_SECONDS 40 CACHE STRING "Seconds a test run fuzzes for, all targets together")
set(SORVIK_FUZZ_FLAGS -std=c++20 -g -O1 -fPIC -include ${CMAKE_SOURCE_DIR}/cmake/pch_core.h -fsanitize=fuzzer,address,undefined,float-cast-overflow
    -fno-sanitize-recover=undefined,float-cast-overflow)

function(sorvik_fuzz name)
  if(NOT SORVIK_CLANGXX OR SORVIK_ASAN OR SORVIK_TSAN OR NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(A "" "DICT;MAX_TIME" "SOURCES;LIBS;SYSTEM_LIBS;INCLUDES;SEEDS;SEED_FOLDERS" ${ARGN})
  set(out ${CMAKE_BINARY_DIR}/bin/${name})
  set(includes -I${CMAKE_SOURCE_DIR} -I${CMAKE_SOURCE_DIR}/platform -I${CMAKE_SOURCE_DIR}/instrument)
  foreach(dir ${A_INCLUDES})
    list(APPEND includes -I${dir})
  endforeach()
  # Each source is compiled on its own, through the compiler cache like the
  # rest of the build, then the objects are linked.
  set(objects)
  foreach(src ${A_SOURCES})
    get_filename_component(base ${src} NAME)
    set(obj ${CMAKE_CURRENT_BINARY_DIR}/${name}.dir/${base}.o)
    add_custom_command(OUTPUT ${obj}
      COMMAND ${sorvik_ccache} ${SORVIK_CLANGXX} ${SORVIK_FUZZ_FLAGS} ${includes}
              "-I$<JOIN:$<TARGET_PROPERTY:Qt6::Gui,INTERFACE_INCLUDE_DIRECTORIES>,;-I>"
              -MD -MF ${obj}.d -c ${src} -o ${obj}
      DEPENDS ${src}
      DEPFILE ${obj}.d
      COMMAND_EXPAND_LISTS VERBATIM)
    list(APPEND objects ${obj})
  endforeach()
  set(link)
  set(built)
  foreach(lib ${A_LIBS})
    list(APPEND link $<TARGET_FILE:${lib}>)
    if(NOT lib MATCHES "::") # the build's own, not an imported library
      list(APPEND built ${lib})
    endif()
  endforeach()
  foreach(lib ${A_SYSTEM_LIBS})
    list(APPEND link -l${lib})
  endforeach()
  add_custom_command(OUTPUT ${out}
    COMMAND ${SORVIK_CLANGXX} ${SORVIK_FUZZ_FLAGS} ${objects} ${link} $<TARGET_FILE:Qt6::Core>
            -Wl,-rpath,${CMAKE_BINARY_DIR}/lib -o ${out}
    DEPENDS ${objects} ${built}
    COMMAND_EXPAND_LISTS VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${out})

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
# (a second at least: libFuzzer takes 0 for no bound) or its MAX_TIME if less.
function(sorvik_fuzz_tests)
  get_property(targets GLOBAL PROPERTY SORVIK_FUZZ_TARGETS)
  list(LENGTH targets count)
  math(EXPR share "${SORVIK_FUZZ_SECONDS} / ${count}")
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
