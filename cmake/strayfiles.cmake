# Plants (MODE=plant) or removes (MODE=remove) files in the build's library
# folder of the kind a run registered from there leaves behind: a probe file
# of a module's record count and a data file. No suite's result may depend on
# them; every test requires the fixture, so they lie there while all run.
#   cmake -DMODE=plant|remove -DDIR=<library folder> -P strayfiles.cmake
string(REPEAT "p" 256 probe)
if(MODE STREQUAL "plant")
  file(WRITE "${DIR}/prb/StrayRun.pr1" "${probe}")
  file(WRITE "${DIR}/StrayRun.t06" "stray data")
else()
  file(REMOVE "${DIR}/prb/StrayRun.pr1" "${DIR}/StrayRun.t06")
endif()
