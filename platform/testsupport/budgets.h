#pragma once
// The goals the benchmarks are judged by, one table for the benchmarks and
// tools/bench (which reads this file): each benchmark reports its figure
// against the goal of its kind here.
namespace budgets {

// Start up to the first window, ms on the real clock beyond the waits the
// start itself must make (the boards' holds, which the start benchmark names
// and reports apart).
inline constexpr double kStartMs = 60;
// An acquisition tick with the paints it causes, ms of processor time, at
// the end of a scan of 2 000 and of 20 000 ticks alike.
inline constexpr double kTickMs = 0.5;
// A full scan (15 000 ticks) saved and opened again up to the
// post-processing window on the screen, ms on the real clock.
inline constexpr double kSaveReopenMs = 100;
// ... and a save and reopen whose file is tens of megabytes (the TOFD scan)
// at most this many times the disk's own floor for that file measured in the
// same run (written once, forced to the disk, renamed and read back).
inline constexpr double kSaveReopenOverFloor = 1.5;
// The colour-scale menu at 20 000 scales over the same at 5 000, each less
// the menu with no scales: at most this many times.
inline constexpr double kScaleMenuGrowth = 4.5;
// The recording window while it records, per cent of one core ...
inline constexpr double kRecordingPercent = 2;
// ... and at most this many times what two plain windows repainting at its
// pace take in the same run.
inline constexpr double kRecordingOverFloor = 2;
// The live instrument panel while it shows, per cent of one core.
inline constexpr double kLivePanelPercent = 2;

} // namespace budgets
