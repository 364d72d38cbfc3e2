// The combined C-scan module from a script as a host and an operator drive
// it: the Inspector started with the host's notifier and hot keys, the wizard
// walked with F8 (gate A switched on in the instrument's panel, the probe's
// name typed), the probe moved over the block on the pulse-echo map, F12 and
// the save dialog answered with Enter, F4; then the file opened by the
// module's Reader in its post-processing window, whose Whole Report prints,
// and refused by the plate module's Reader.
// A key, then the time after which the pages act on it.

var notifier = CreateObject("SorvikHost.Notifier");
var hotKeys = CreateObject("Chimet.HotKeySource");
var probe = CreateObject("Corvex2006.Probe");
probe.MoveTo(40, 100);

var inspector = CreateObject("Vendal06.Inspector");
inspector.ExNotifier = notifier;
inspector.HKMan = hotKeys;
check(inspector.AppID === 11, "AppID " + inspector.AppID);
check(inspector.SaveDir === "C:\\Sorvik 2006 Results\\Vendal\\", "SaveDir " + inspector.SaveDir);
inspector.Start();
waitTitle("Describe the Object Under Test...", "Start opens the object page");
press("F8");
waitTitle("Inspection Data", "F8 goes on to the inspection data");
press("F8");
check(waitFor(function () { return title() !== "Inspection Data" && title() !== ""; }, 5000),
      "F8 opens the instrument's large panel");
// Gate A's page (F7 three times), its switch row (F2), on; then on.
press("F7");
press("F7");
press("F7");
press("F2");
press("Up");
press("F8");
waitTitle("Probe", "F8 goes on to the probe page");
typeText("P1");
press("F8");
waitTitle("Inspection Setup", "F8 goes on to the set-up page");
sleep(300);
press("F8");
waitTitle("Coupling Monitor", "F8 goes on to the coupling monitor");
press("F8");
waitTitle("Probe Location Monitor", "F8 goes on to the location monitor");
press("F8");
check(waitFor(function () { return title().indexOf("On-Line Imaging") >= 0; }, 5000),
      "F8 opens the imaging window (" + title() + ")");
var online = title();

for (var l = 100; l <= 160; l += 6) {
    for (var x = 30; x <= 50; x += 10) {
        probe.MoveTo(x, l);
        sleep(60);
    }
}

// F12: the save dialog; Enter takes the proposed name.
var dialog = null;
sendKey("F12");
check(waitFor(function () {
    if (dialog === null && title() !== online && title() !== "") {
        dialog = title();
        sendKey("Enter");
    }
    return dialog !== null && title() === online;
}, 5000), "F12 opened the save dialog and Enter closed it (" + title() + ")");
press("F4");
if (!waitFor(function () { return notifier.EndedCount === 1; }, 1000))
    press("F4");
check(waitFor(function () { return notifier.EndedCount === 1; }, 3000), "F4 ends the module (" + title() + ")");

var file = "C:\\Sorvik 2006 Results\\Vendal\\PE000001.t06";
check(!CreateObject("Quolan06.Reader").LoadFromFile(file), "the plate module's Reader refuses " + file);
var reader = CreateObject("Vendal06.Reader");
reader.ExNotifier = notifier;
check(Number(reader.LoadFromFile(file)) !== 0, "the Reader opens " + file);
check(reader.ProbeName.Value === "P1", "the probe typed: " + reader.ProbeName.Value);
check(reader.InspMethod.Value === 1, "the pulse-echo method: " + reader.InspMethod.Value);
check(waitFor(function () { return activeWindow() !== null; }, 3000), "the post-processing window is active");
// Whole Report on the current printer leaves the window active, no box in front of it.
var post = title();
activeWindow().mnuPrintWhole_Click();
sleep(200);
check(title() === post, "the window is active after the report (" + title() + ")");
reader.CloseModule();
check(waitFor(function () { return notifier.EndedCount === 2; }, 3000), "closing the window ends the module");
print("ok");
