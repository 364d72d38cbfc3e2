// The TOFD module from a script as a host and an operator drive it: the
// Inspector started with the host's notifier and hot keys, the wizard walked
// with F8, the panel switched to RF before it lets the probe step go on, two
// probe names typed (F7 moves between the boxes), the zero fixed where the
// simulated probe stands, a recording along the weld started with F8 and
// stopped with Escape, F12 and the save dialog answered with Enter, F4; then
// the file refused by the other modules' Readers and opened by the module's,
// a snapshot added and the whole report printed, the window closed.

var notifier = CreateObject("SorvikHost.Notifier");
var hotKeys = CreateObject("Chimet.HotKeySource");
var probe = CreateObject("Corvex2006.Probe");
probe.MoveTo(0, 100);

var inspector = CreateObject("Pesko06.Inspector");
inspector.ExNotifier = notifier;
inspector.HKMan = hotKeys;
check(inspector.AppID === 13, "AppID " + inspector.AppID);
var folder = "C:\\Sorvik 2006 Results\\Tofd\\";
check(inspector.SaveDir === folder, "SaveDir " + inspector.SaveDir);
inspector.Start();
waitTitle("Describe the Object Under Test...", "Start opens the object page");
press("F8");
waitTitle("Inspection Data", "F8 goes on to the inspection data");
press("F8");
check(waitFor(function () { return title() !== "Inspection Data" && title() !== ""; }, 5000),
      "F8 opens the instrument's large panel");
var panel = title();

// Not in RF: the panel stays (its warning, on a screen, says why).
press("F8");
sleep(200);
check(title() === panel, "F8 outside RF leaves the panel (" + title() + ")");

// The receiver's page (F7 twice), its display row (F4) stepped up to RF.
press("F7");
press("F7");
press("F4");
for (var i = 0; i < 3; ++i)
    press("Up");
press("F8");
waitTitle("Probe", "F8 in RF goes on to the probe page");
// Next has the focus; F7 steps to the first name's box, then to the second's.
press("F7");
typeText("TX1");
press("F7");
typeText("RX1");
press("F8");
waitTitle("Inspection Setup", "F8 stores both probes and goes on to the set-up");
press("F8");
waitTitle("Probe Location Monitor", "F8 goes on to the location monitor");

// Set Zero Point, touched where the probe stands, fixes the zero.
probe.MoveTo(14, 160);
sleep(200);
activeWindow().CmdButton1_Click();
sleep(150);
press("F8");
// The on-line view is a window without a caption.
check(waitFor(function () { return activeWindow() !== null && title() === ""; }, 5000),
      "F8 opens the on-line view (" + title() + ")");
var x = ref(0), l = ref(0);
inspector.GetXZero(x);
inspector.GetCoordZero(l);
check(x.value === 14 && l.value === 160, "the zero at " + x.value + ", " + l.value);

// F8 starts the recording, the probe goes along the weld, Escape stops it.
press("F8");
for (var at = 160; at <= 260; at += 5) {
    probe.MoveTo(14, at);
    sleep(60);
}
press("Escape");
check(activeWindow() !== null && title() === "", "Escape stops the recording and the view stays (" + title() + ")");

// F12: the save dialog; Enter takes the proposed name.
var dialog = null;
sendKey("F12");
check(waitFor(function () {
    if (dialog === null && title() !== "") {
        dialog = title();
        sendKey("Enter");
    }
    return dialog !== null && activeWindow() !== null && title() === "";
}, 5000), "F12 opened the save dialog and Enter closed it (" + title() + ")");

press("F4");
if (!waitFor(function () { return notifier.EndedCount === 1; }, 1000))
    press("F4");
check(waitFor(function () { return notifier.EndedCount === 1; }, 3000), "F4 ends the module (" + title() + ")");

var file = folder + "TF000001.t06";
check(!CreateObject("Quolan06.Reader").LoadFromFile(file), "the template's Reader refuses " + file);
check(!CreateObject("Halvern06.Reader").LoadFromFile(file), "the transverse Reader refuses " + file);
check(activeWindow() === null, "no window after the refusals: " + title());
var reader = CreateObject("Pesko06.Reader");
reader.ExNotifier = notifier;
check(reader.LoadFromFile(file), "the Reader opens " + file);
check(reader.ProbeName1.Value === "TX1" && reader.ProbeName2.Value === "RX1",
      "the probes typed: " + reader.ProbeName1.Value + ", " + reader.ProbeName2.Value);
check(waitFor(function () { return activeWindow() !== null; }, 3000), "the post-processing window is active");
var window = activeWindow();
print("post-processing:", window.Caption);

// A snapshot, then the whole report on the PDF printer: no warning, the window enabled.
window.mnuSnapAdd_Click();
window.mnuPrintAll_Click();
check(activeWindow() !== null && activeWindow().Caption === window.Caption && window.Enabled,
      "All printed without a warning (" + title() + ")");
window.mnuExit_Click();
check(waitFor(function () { return notifier.EndedCount === 2; }, 3000), "closing the window ends the module");
print("ok");
