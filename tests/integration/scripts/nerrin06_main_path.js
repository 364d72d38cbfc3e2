// The floor-map module from a script as a host and an operator drive it: the
// Inspector started with the host's notifier and hot keys, the instrument's
// panel first, F8 through the set-up page and the two monitors to the on-line
// map, the simulated probe moved over the floor row by row (the space bar
// never held: every place is taken), F12 and the save dialog answered with
// Enter, F4; then the map opened by the Reader in the floor-map window, its
// image processing, filtering and virtual A-scan switched on and its report
// printed, and Exit.

var notifier = CreateObject("SorvikHost.Notifier");
var hotKeys = CreateObject("Chimet.HotKeySource");
var probe = CreateObject("Corvex2006.Probe");
probe.MoveTo(40, 900);
probe.Angle = 0;

var inspector = CreateObject("Nerrin06.Inspector");
inspector.ExNotifier = notifier;
inspector.HKMan = hotKeys;
check(inspector.AppID === 9, "AppID " + inspector.AppID);
inspector.Start();
check(waitFor(function () { return title() !== ""; }, 5000), "Start shows the instrument's large panel");
var large = title();
press("F8");
waitTitle("Inspection Setup", "the panel's special key goes on to the set-up page (from " + large + ")");
press("F8");
waitTitle("Probe Location Monitor", "F8 goes on to the location monitor");
sleep(100);
press("F8");
waitTitle("Probe Sviweling Monitor", "F8 goes on to the swivel monitor");
press("F8");
check(waitFor(function () { return activeWindow() !== null && title() === ""; }, 5000),
      "F8 opens the on-line map (" + title() + ")");

// Twenty rows 2 mm apart, twenty places 2 mm apart along each, towards the
// microphones on the shell from the zero line at L 900.
for (var row = 0; row < 20; ++row) {
    for (var i = 0; i < 20; ++i) {
        probe.MoveTo(40 + 2 * (row % 2 ? 19 - i : i), 900 - 2 * row);
        sleep(15);
    }
}

saveWithF12();
check(waitFor(function () { return title() === ""; }, 2000), "the on-line map is active again after the save");
endWithF4(notifier, 1);

var reader = CreateObject("Nerrin06.Reader");
reader.ExNotifier = notifier;
var file = "C:\\Sorvik 2006 Results\\Nerrin\\FM000001.t06";
check(reader.LoadFromFile(file), "the Reader opens " + file);
check(reader.Base.Value === 220, "the base of the scan: " + reader.Base.Value);
check(waitFor(function () { return activeWindow() !== null; }, 3000), "the floor-map window is active");
// Image processing, filtering and the virtual A-scan from the window's menus; Print on the "PDF" printer.
var window = activeWindow();
window.mnuIP_Click();
window.mnuFiltON_Click();
window.mnuOn_Click();
window.mnuPrint_Click();
check(activeWindow() !== null, "the window is back after printing");
window.mnuBack_Click();
check(waitFor(function () { return notifier.EndedCount === 2; }, 3000), "Exit ends the module");
print("ok");
