// The combined flat module from a script as a host and an operator drive it,
// once for each inspection method: the Inspector started with the host's
// notifier and hot keys, the wizard walked with F8 (the panel refusing once
// while gate A is off, then gate A switched on from the panel's keys), the
// simulated probe moved over the block on the method's map, F12 and the save
// dialog answered with Enter, F4; then the stored file opened by the module's
// Reader in the method's window, its Whole Report printed, and the file
// refused by the curved module's Reader.

var notifier = CreateObject("SorvikHost.Notifier");
var hotKeys = CreateObject("Chimet.HotKeySource");
var probe = CreateObject("Corvex2006.Probe");

function mainPath(m) {
    var ended = notifier.EndedCount;
    probe.MoveTo(30, 100);
    var inspector = CreateObject("Ostrum06.Inspector");
    inspector.ExNotifier = notifier;
    inspector.HKMan = hotKeys;
    check(inspector.AppID === 8, "AppID " + inspector.AppID);
    check(inspector.SaveDir === "C:\\Sorvik 2006 Results\\Ostrum\\", "SaveDir " + inspector.SaveDir);
    inspector.Start();
    inspector.InspMethod.Value = m.method;
    waitTitle("Describe the Object Under Test...", "Start opens the object page");
    if (m.typed)
        typeText(m.job);
    press("F8");
    waitTitle("Inspection Data", "F8 goes on to the inspection data");
    press("F8");
    check(waitFor(function () { return title() !== "Inspection Data" && title() !== ""; }, 5000),
          "F8 opens the instrument's large panel");
    var panel = title();
    if (m.method === 1) {
        // Gate A off: the special key is refused and the panel stays.
        press("F8");
        sleep(250);
        waitTitle(panel, "the panel refuses without gate A");
        // Gate A on from the panel's keys: three pages on (F7), its switch row (F2), a step up.
        press("F7");
        press("F7");
        press("F7");
        press("F2");
        press("Up");
    }
    press("F8");
    waitTitle("Probe", "with gate A on, F8 goes on to the probe page");
    if (m.typed)
        typeText(m.probe);
    press("F8");
    waitTitle("Inspection Setup", "F8 goes on to the set-up page");
    sleep(350); // the method's set-up
    press("F8");
    if (m.method === 1) {
        waitTitle("Coupling Monitor", "pulse echo: F8 goes on to the coupling monitor");
        press("F8");
    }
    waitTitle("Probe Location Monitor", "F8 goes on to the location monitor");
    press("F8");
    check(waitFor(function () { return title() === m.online; }, 5000),
          "F8 opens the on-line map window (" + title() + ")");

    // Over the block.
    for (var l = 100; l <= 160; l += 4) {
        for (var x = 30; x <= 50; x += 10) {
            probe.MoveTo(x, l);
            sleep(45);
        }
    }

    // F12: the save dialog; Enter takes the proposed name.
    saveWithF12();
    check(waitFor(function () { return title() === m.online; }, 2000), "the on-line window is active again");
    press("F4");
    if (!waitFor(function () { return notifier.EndedCount === ended + 1; }, 1000))
        press("F4");
    check(waitFor(function () { return notifier.EndedCount === ended + 1; }, 3000), "F4 ends the module (" + title() + ")");

    var file = "C:\\Sorvik 2006 Results\\Ostrum\\" + m.file;
    var reader = CreateObject("Ostrum06.Reader");
    reader.ExNotifier = notifier;
    check(Number(reader.LoadFromFile(file)) !== 0, "the Reader takes " + file);
    check(reader.JobNo.Value === m.job, "the job number typed: " + reader.JobNo.Value);
    check(reader.ProbeName.Value === m.probe, "the probe typed: " + reader.ProbeName.Value);
    check(reader.InspMethod.Value === m.method, "the method: " + reader.InspMethod.Value);
    check(waitFor(function () { return String(activeWindow()) === "[object " + m.window + "]"; }, 3000),
          "the method's post-processing window is active (" + String(activeWindow()) + ")");
    // Whole Report on the current printer leaves the window active, no box in front of it.
    var post = title();
    activeWindow().mnuPrintWhole_Click();
    sleep(200);
    check(title() === post, "the window is active after the report (" + title() + ")");
    reader.CloseModule();
    check(waitFor(function () { return notifier.EndedCount === ended + 2; }, 3000), "the Reader ends the module");
    check(Number(CreateObject("Vendal06.Reader").LoadFromFile(file)) === 0, "the curved module refuses " + file);
}

// The second road starts from what the first one stored.
mainPath({method: 1, typed: true, job: "F1", probe: "FP1", online: "Sorvik 2006 On-Line Imaging", file: "PE000001.t06",
          window: "vendal06::PPForm"});
mainPath({method: 2, typed: false, job: "F1", probe: "FP1", online: "Sorvik On-Line Imaging", file: "PE000002.t06",
          window: "vendal06::ShaPPForm"});
print("ok");
