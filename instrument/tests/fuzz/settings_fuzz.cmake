# The settings-file reader under libFuzzer, built with clang beside the gcc
# build (the reader needs only QtCore; the records it shares with the A-scan control
# bring QtGui headers) and run by CTest for a bounded time.
find_program(SORVIK_CLANGXX NAMES clang++)
if(SORVIK_CLANGXX AND NOT SORVIK_ASAN)
  set(fuzz_out ${CMAKE_BINARY_DIR}/bin/settings_fuzz)
  set(fuzz_src ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/settings_fuzz.cc ${CMAKE_SOURCE_DIR}/instrument/settingsfile.cpp)
  add_custom_command(OUTPUT ${fuzz_out}
    COMMAND ${SORVIK_CLANGXX} -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=undefined
            -I${CMAKE_SOURCE_DIR} -I${CMAKE_SOURCE_DIR}/platform -I${CMAKE_SOURCE_DIR}/instrument
            "-I$<JOIN:$<TARGET_PROPERTY:Qt6::Gui,INTERFACE_INCLUDE_DIRECTORIES>,;-I>"
            ${fuzz_src} $<TARGET_FILE:Qt6::Core> -o ${fuzz_out}
    DEPENDS ${fuzz_src} ${CMAKE_SOURCE_DIR}/instrument/settingsfile.h
    COMMAND_EXPAND_LISTS VERBATIM)
  add_custom_target(settings_fuzz ALL DEPENDS ${fuzz_out})
  add_test(NAME settings_fuzz COMMAND ${fuzz_out} -max_total_time=20 -seed=1 -rss_limit_mb=1024
           -dict=${CMAKE_CURRENT_SOURCE_DIR}/fuzz/settings.dict)
  set_tests_properties(settings_fuzz PROPERTIES TIMEOUT 120 LABELS fuzz)
endif()
