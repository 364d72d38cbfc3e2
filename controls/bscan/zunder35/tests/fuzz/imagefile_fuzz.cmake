# The image-file reader under libFuzzer (the reader and the layout it derives;
# zip, code pages and roundings come from the platform's libraries), from a
# seed of a valid file.
set(zdir ${CMAKE_SOURCE_DIR}/controls/bscan/zunder35)
sorvik_fuzz(bscan_imagefile_fuzz
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/imagefile_fuzz.cc ${zdir}/imagefile.cpp ${zdir}/geometry.cpp
          ${zdir}/columns.cpp
  INCLUDES ${zdir}
  LIBS sorvik_zip sorvik_system sorvik_vb sorvik_gdi Qt6::Gui
  SEED_FOLDERS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus)
