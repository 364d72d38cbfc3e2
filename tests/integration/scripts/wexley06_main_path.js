// The corrosion module from a script as a host and an operator drive it: the
// Inspector started with the host's notifier and hot keys, the wizard walked
// with F8 (the panel refusing once while gate A is off, then gate A switched
// on from the panel's keys), the simulated probe moved over the block, F12 and
// the save dialog answered with Enter, F4; then the map opened by the Reader.

var notifier = CreateObject("SorvikHost.Notifier");
var hotKeys = CreateObject("Chimet.HotKeySource");
var probe = CreateObject("Corvex2006.Probe");
probe.MoveTo(30, 100);

var inspector = CreateObject("Wexley06.Inspector");
inspector.ExNotifier = notifier;
inspector.HKMan = hotKeys;
check(inspector.AppID === 12, "AppID " + inspector.AppID);
check(inspector.SaveDir === "C:\\Sorvik 2006 Results\\Wexley\\", "SaveDir " + inspector.SaveDir);
inspector.Start();
waitTitle("Describe the Object Under Test...", "Start opens the object page");
typeText("C7");
press("F8");
waitTitle("Inspection Data", "F8 goes on to the inspection data");
press("F8");
check(waitFor(function () { return title() !== "Inspection Data" && title() !== ""; }, 5000),
      "F8 opens the instrument's large panel");
var panel = title();

// Gate A off: the special key is refused (the script host answers the box) and the panel stays.
press("F8");
sleep(250);
waitTitle(panel, "the panel refuses without gate A");
// Gate A on from the panel's keys: three pages on (F7), its switch row (F2), a step up.
press("F7");
press("F7");
press("F7");
press("F2");
press("Up");
press("F8");
waitTitle("Probe", "with gate A on, F8 goes on to the probe page");
typeText("CP1");
press("F8");
waitTitle("Inspection Setup", "F8 goes on to the set-up page");
press("F8");
waitTitle("Coupling Monitor", "F8 goes on to the coupling monitor");
press("F8");
waitTitle("Probe Location Monitor", "F8 goes on to the location monitor");
press("F8");
var online = "Sorvik On-Line Imaging";
check(waitFor(function () { return title().indexOf(online) === 0; }, 5000), "F8 opens the on-line map window");

// Over the block.
for (var l = 100; l <= 160; l += 4) {
    for (var x = 30; x <= 50; x += 10) {
        probe.MoveTo(x, l);
        sleep(45);
    }
}

// F12: the save dialog; Enter takes the proposed name.
saveWithF12();

// After the save the hot-key manager takes the first F key as the one handed
// on from the F12 press (as in the long-weld module's host test); F4 again.
check(waitFor(function () { return title().indexOf(online) === 0; }, 2000), "the on-line window is active again after the save");
press("F4");
if (!waitFor(function () { return notifier.EndedCount === 1; }, 1000))
    press("F4");
check(waitFor(function () { return notifier.EndedCount === 1; }, 3000), "F4 ends the module (" + title() + ")");

var reader = CreateObject("Wexley06.Reader");
reader.ExNotifier = notifier;
var file = "C:\\Sorvik 2006 Results\\Wexley\\CM000001.t06";
check(reader.LoadFromFile(file), "the Reader opens " + file);
check(reader.JobNo.Value === "C7", "the job number typed: " + reader.JobNo.Value);
check(reader.ProbeName.Value === "CP1", "the probe typed: " + reader.ProbeName.Value);
check(waitFor(function () { return activeWindow() !== null; }, 3000), "the post-processing window is active");
reader.CloseModule();
check(waitFor(function () { return notifier.EndedCount === 2; }, 3000), "closing the window ends the module");
print("ok");
