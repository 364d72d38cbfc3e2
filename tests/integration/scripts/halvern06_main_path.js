// The transverse-scan module from a script as a host and an operator drive
// it: the Inspector started with the host's notifier and hot keys, the wizard
// walked with F8, the weld fixed and the probe's width measured with the
// simulated probe, the probe moved across the weld, F12 and the save dialog
// answered with Enter, F4; then the file opened by the module's Reader and
// refused by the template's.
function moveProbe(x, l) {
    probe.MoveTo(x, l);
    sleep(150);
}
// A button of the active page, as the operator clicks it.
function click(handler) {
    activeWindow()[handler]();
    sleep(150);
}

var notifier = CreateObject("SorvikHost.Notifier");
var hotKeys = CreateObject("Chimet.HotKeySource");
var probe = CreateObject("Corvex2006.Probe");
probe.MoveTo(40, 100);

var inspector = CreateObject("Halvern06.Inspector");
inspector.ExNotifier = notifier;
inspector.HKMan = hotKeys;
check(inspector.AppID === 14, "AppID " + inspector.AppID);
check(inspector.SaveDir === "C:\\Sorvik 2006 Results\\Halvern\\", "SaveDir " + inspector.SaveDir);
inspector.Start();
waitTitle("Describe the Object Under Test...", "Start opens the object page");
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

// The weld: its zero line, then both edges 10 mm apart.
click("btnNew_Click");
click("CmdConfirm_Click");
moveProbe(40, 100);
click("btnSetZero_Click");
moveProbe(50, 100);
click("btnSetX1_Click");
moveProbe(86, 100);
click("btnSetX2_Click");
press("F8");
waitTitle("Probe Width", "F8 goes on to the probe width");
click("Command4_Click");
moveProbe(56, 110);
click("Command1_Click");
moveProbe(84, 110);
click("Command2_Click");
press("F8");
waitTitle("Probe Sviweling Monitor", "F8 goes on to the swivel monitor");
press("F8");
var online = "Sorvik On-Line Imaging";
check(waitFor(function () { return title().indexOf(online) === 0; }, 5000), "F8 opens the imaging window");

// Across the weld, along it.
for (var l = 110; l <= 130; l += 5) {
    for (var x = 40; x <= 95; x += 11) {
        probe.MoveTo(x, l);
        sleep(45);
    }
}

// F12: the save dialog; Enter takes the proposed name.
saveWithF12();

// The first F key after the save is taken as the one handed on from F12.
check(waitFor(function () { return title().indexOf(online) === 0; }, 2000), "the imaging window is active again");
press("F4");
if (!waitFor(function () { return notifier.EndedCount === 1; }, 1000))
    press("F4");
check(waitFor(function () { return notifier.EndedCount === 1; }, 3000), "F4 ends the module (" + title() + ")");

var file = "C:\\Sorvik 2006 Results\\Halvern\\HV000001.t06";
check(!CreateObject("Quolan06.Reader").LoadFromFile(file), "the template's Reader refuses " + file);
var reader = CreateObject("Halvern06.Reader");
reader.ExNotifier = notifier;
check(reader.LoadFromFile(file), "the Reader opens " + file);
check(reader.ProbeName.Value === "P1", "the probe typed: " + reader.ProbeName.Value);
check(reader.ProbeWidth.Value == 18, "the probe width measured: " + reader.ProbeWidth.Value);
check(waitFor(function () { return activeWindow() !== null; }, 3000), "the post-processing window is active");
reader.CloseModule();
check(waitFor(function () { return notifier.EndedCount === 2; }, 3000), "closing the window ends the module");
print("ok");
