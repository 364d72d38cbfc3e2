# The settings-file check and the restore of its saved key; the readers of
# the DGS probe and diagram files (the runtime's record reading comes from
# the build as it is: the compiler of the fuzz build does not take all of it).
sorvik_fuzz(settings_fuzz
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/settings_fuzz.cc ${CMAKE_SOURCE_DIR}/instrument/settingsfile.cpp
  LIBS sorvik_registry sorvik_system
  DICT ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/settings.dict
  SEEDS instrument_tests "SettingsTest.*")
sorvik_fuzz(dgs_fuzz
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/dgs_fuzz.cc ${CMAKE_SOURCE_DIR}/instrument/dgs.cpp
  LIBS sorvik_vb sorvik_system
  SEEDS instrument_tests "DGSFiles.*"
  SEED_FOLDERS ${CMAKE_SOURCE_DIR}/instrument/DGS)
