# The image-file reader under libFuzzer, built with clang beside the gcc build
# (the reader and the layout it derives; zip, code pages and roundings come
# from the platform's libraries) and run by CTest for a bounded time, from a
# seed of a valid file.
find_program(SORVIK_CLANGXX NAMES clang++)
if(SORVIK_CLANGXX AND NOT SORVIK_ASAN)
  set(fuzz_out ${CMAKE_BINARY_DIR}/bin/bscan_imagefile_fuzz)
  set(zdir ${CMAKE_SOURCE_DIR}/controls/bscan/zunder35)
  set(fuzz_src ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/imagefile_fuzz.cc ${zdir}/imagefile.cpp ${zdir}/geometry.cpp
      ${zdir}/columns.cpp)
  add_custom_command(OUTPUT ${fuzz_out}
    COMMAND ${SORVIK_CLANGXX} -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=undefined
            -I${CMAKE_SOURCE_DIR} -I${CMAKE_SOURCE_DIR}/platform -I${zdir}
            "-I$<JOIN:$<TARGET_PROPERTY:Qt6::Gui,INTERFACE_INCLUDE_DIRECTORIES>,;-I>"
            ${fuzz_src} $<TARGET_FILE:sorvik_zip> $<TARGET_FILE:sorvik_system> $<TARGET_FILE:sorvik_vb>
            $<TARGET_FILE:sorvik_gdi> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Core>
            -Wl,-rpath,${CMAKE_BINARY_DIR}/lib -o ${fuzz_out}
    DEPENDS ${fuzz_src} ${zdir}/imagefile.h ${zdir}/geometry.h ${zdir}/columns.h sorvik_zip sorvik_system sorvik_vb
            sorvik_gdi
    COMMAND_EXPAND_LISTS VERBATIM)
  add_custom_target(bscan_imagefile_fuzz ALL DEPENDS ${fuzz_out})
  # New inputs go to a folder of the build; the seed stays as it is.
  set(fuzz_corpus ${CMAKE_BINARY_DIR}/bscan_imagefile_corpus)
  add_test(NAME bscan_imagefile_fuzz
           COMMAND sh -c "mkdir -p '${fuzz_corpus}' && exec '${fuzz_out}' -max_total_time=20 -seed=1 -rss_limit_mb=1024 '${fuzz_corpus}' '${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus'")
  set_tests_properties(bscan_imagefile_fuzz PROPERTIES TIMEOUT 120 LABELS fuzz)
endif()
