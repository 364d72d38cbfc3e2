// The planar module from a script as a host and an operator drive it: the
// Inspector started with the host's notifier and hot keys, the wizard walked
// with F8 through the monitors to the on-line window, the simulated probe
// moved across the weld over the block, F12 and the save dialog answered with
// Enter, F4; then the scan opened by the Reader.

var notifier = CreateObject("SorvikHost.Notifier");
var hotKeys = CreateObject("Chimet.HotKeySource");
var probe = CreateObject("Corvex2006.Probe");
probe.MoveTo(50, 100);

var inspector = CreateObject("Golith06.Inspector");
inspector.ExNotifier = notifier;
inspector.HKMan = hotKeys;
check(inspector.AppID === 1, "AppID " + inspector.AppID);
check(inspector.SaveDir === "C:\\Sorvik 2006 Results\\Planar\\", "SaveDir " + inspector.SaveDir);
inspector.Start();
waitTitle("Describe the Object Under Test...", "Start opens the object page");
typeText("Q7");
press("F8");
waitTitle("Inspection Data", "F8 goes on to the inspection data");
press("F8");
check(waitFor(function () { return title() !== "Inspection Data" && title() !== ""; }, 5000),
      "F8 opens the instrument's large panel");
press("F8");
waitTitle("Probe", "F8 goes on to the probe page");
typeText("P1");
press("F8");
waitTitle("Inspection Setup", "F8 goes on to the set-up page");
press("F8");
waitTitle("Coupling Monitor", "F8 goes on to the coupling monitor");
press("F8");
waitTitle("Probe Location Monitor", "F8 goes on to the location monitor");
press("F8");
waitTitle("Probe Sviweling Monitor", "F8 goes on to the swivel monitor");
press("F8");
var online = "Sorvik On-Line Imaging";
check(waitFor(function () { return title().indexOf(online) === 0; }, 5000), "F8 opens the on-line window");

// Along X 100, out from the weld over both legs and the block's flaw.
for (var d = 14; d <= 40; d += 2) {
    probe.MoveTo(100, 100 + d);
    sleep(45);
}

// F12: the save dialog; Enter takes the proposed name.
saveWithF12();

// As in the other modules' scripts, the first F key after the save may be the
// one handed on from the F12 press; F4 again then.
check(waitFor(function () { return title().indexOf(online) === 0; }, 2000), "the on-line window is active again after the save");
press("F4");
if (!waitFor(function () { return notifier.EndedCount === 1; }, 1000))
    press("F4");
check(waitFor(function () { return notifier.EndedCount === 1; }, 3000), "F4 ends the module (" + title() + ")");

var reader = CreateObject("Golith06.Reader");
reader.ExNotifier = notifier;
var file = "C:\\Sorvik 2006 Results\\Planar\\Q2000001.t06";
check(reader.LoadFromFile(file), "the Reader opens " + file);
check(reader.JobNo.Value === "Q7", "the job number typed: " + reader.JobNo.Value);
check(reader.ProbeName.Value === "P1", "the probe typed: " + reader.ProbeName.Value);
check(waitFor(function () { return activeWindow() !== null; }, 3000), "the post-processing window is active");
reader.CloseModule();
check(waitFor(function () { return notifier.EndedCount === 2; }, 3000), "closing the window ends the module");
print("ok");
