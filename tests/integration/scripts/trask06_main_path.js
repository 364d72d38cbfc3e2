// The nozzle module from a script as a host and an operator drive it: the
// Inspector started with the host's notifier and hot keys, the wizard walked
// with F8 through the monitors to the on-line window, "Scan Above Top of
// Weld" ticked on the set-up page with F7 and Enter, the simulated probe
// moved round the nozzle over the block above the weld and beyond the
// X-value, the stopper's arrow keys lifting the gate start, F12 and the save
// dialog answered with Enter, F4; then the scan opened by the Reader, whose
// stored settings hold the lifted gate.

var notifier = CreateObject("SorvikHost.Notifier");
var hotKeys = CreateObject("Chimet.HotKeySource");
var probe = CreateObject("Corvex2006.Probe");
probe.MoveTo(50, 100);

var inspector = CreateObject("Trask06.Inspector");
inspector.ExNotifier = notifier;
inspector.HKMan = hotKeys;
check(inspector.AppID === 6, "AppID " + inspector.AppID);
check(inspector.SaveDir === "C:\\Sorvik 2006 Results\\Nozzle\\", "SaveDir " + inspector.SaveDir);
inspector.Start();
waitTitle("Describe the Object Under Test...", "Start opens the object page");
typeText("N7");
press("F8");
waitTitle("Inspection Data", "F8 goes on to the inspection data");
press("F8");
check(waitFor(function () { return title() !== "Inspection Data" && title() !== ""; }, 5000),
      "F8 opens the instrument's large panel");
press("F8");
waitTitle("Probe", "F8 goes on to the probe page");
typeText("NP1");
press("F8");
waitTitle("Inspection Setup", "F8 goes on to the set-up page");
// F7 moves the focus along the page, first to Next, then on from the scan
// index: the ninth press reaches "Scan Above Top of Weld"; Enter ticks it.
for (var f = 0; f < 9; ++f)
    press("F7");
press("Enter");
press("F8");
waitTitle("Coupling Monitor", "F8 goes on to the coupling monitor");
check(inspector.AboveWeld.Value === 1, "the set-up page ticked the scan above the weld: " + inspector.AboveWeld.Value);
press("F8");
waitTitle("Probe Location Monitor", "F8 goes on to the location monitor");
// F7 twice (Next, then the zero button) and Enter: the zero is fixed where
// the probe stands, L 100 and the X-value 13.
press("F7");
press("F7");
press("Enter");
press("F8");
waitTitle("Probe Sviweling Monitor", "F8 goes on to the swivel monitor");
var zero = ref(0);
inspector.GetCoordZero(zero);
check(zero.value === 113, "the zero fixed on the location monitor: " + zero.value);
press("F8");
var online = "Sorvik On-Line Imaging";
check(waitFor(function () { return title().indexOf(online) === 0; }, 5000), "F8 opens the on-line window");

// Round the nozzle at X 100, across the weld over the block's flaw: above
// the weld short of the X-value (the stopper's zone), then beyond it.
for (var p = -18; p <= 40; p += 2) {
    probe.MoveTo(100, 113 - p);
    sleep(45);
}
// Back in the stopper's zone the right arrow lifts the gate's lowest start
// by a 200th of the range a press.
probe.MoveTo(100, 123);
sleep(100);
var lifts = 40;
for (var k = 0; k < lifts; ++k) {
    sendKey("Right");
    sleep(10);
}
sleep(200);

// F12: the save dialog; Enter takes the proposed name.
saveWithF12();

// As in the other modules' scripts, the first F key after the save may be the
// one handed on from the F12 press; F4 again then.
check(waitFor(function () { return title().indexOf(online) === 0; }, 2000), "the on-line window is active again after the save");
press("F4");
if (!waitFor(function () { return notifier.EndedCount === 1; }, 1000))
    press("F4");
check(waitFor(function () { return notifier.EndedCount === 1; }, 3000), "F4 ends the module (" + title() + ")");

var reader = CreateObject("Trask06.Reader");
reader.ExNotifier = notifier;
var file = "C:\\Sorvik 2006 Results\\Nozzle\\NZ000001.t06";
check(reader.LoadFromFile(file), "the Reader opens " + file);
check(reader.JobNo.Value === "N7", "the job number typed: " + reader.JobNo.Value);
check(reader.ProbeName.Value === "NP1", "the probe typed: " + reader.ProbeName.Value);
var range = ref(0), gateStart = ref(0);
reader.GetPRParam(11, range);
reader.GetPRParam(23, gateStart);
// The instrument holds the gate to a tenth of a millimetre.
check(range.value > 0 && Math.abs(gateStart.value - lifts * range.value / 200) <= 0.05,
      "the gate start the arrows set: " + gateStart.value + " of the range " + range.value);
check(waitFor(function () { return activeWindow() !== null; }, 3000), "the post-processing window is active");
reader.CloseModule();
check(waitFor(function () { return notifier.EndedCount === 2; }, 3000), "closing the window ends the module");
print("ok");
