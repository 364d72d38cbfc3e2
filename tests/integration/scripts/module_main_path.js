// The template's module and the plate-crossing module from a script as a
// host and an operator drive them, one after the other: the Inspector started
// with the host's notifier and hot keys, the wizard walked with F8 and Enter
// on the focused buttons, the simulated probe moved for the weld position and
// along the weld, F12 and the save dialog answered with Enter, F4; then the
// stored file opened by the module's Reader (and refused by the other's).

var notifier = CreateObject("SorvikHost.Notifier");
var hotKeys = CreateObject("Chimet.HotKeySource");
var probe = CreateObject("Corvex2006.Probe");

function mainPath(m) {
    var ended = notifier.EndedCount;
    probe.MoveTo(0, 100);
    probe.Angle = 0;

    var inspector = CreateObject(m.name + ".Inspector");
    inspector.ExNotifier = notifier;
    inspector.HKMan = hotKeys;
    check(inspector.AppID === m.appId, "AppID " + inspector.AppID);
    check(inspector.Title === m.title, "Title " + inspector.Title);
    var folder = "C:\\Sorvik 2006 Results\\" + m.title + "\\";
    check(inspector.SaveDir === folder, "SaveDir " + inspector.SaveDir);
    inspector.Start();
    waitTitle("Describe the Object Under Test...", "Start opens the object page");
    typeText("J44");
    press("F8");
    waitTitle("Inspection Data", "F8 goes on to the inspection data");
    press("F8");
    check(waitFor(function () { return title() !== "Inspection Data" && title() !== ""; }, 5000),
          "F8 opens the instrument's large panel");
    print("panel:", title());
    press("F8");
    waitTitle("Probe", "F8 on the panel goes on to the probe step");
    typeText("P1"); // the probe's name, in the box that has the focus
    press("F8");
    waitTitle("Inspection Setup", "F8 stores the probe and goes on to the set-up");
    press("F8");
    waitTitle("Coupling Monitor", "two legs: F8 goes on to the coupling monitor");
    press("F8");
    waitTitle("Probe Location Monitor", "F8 goes on to the location monitor");

    // New Setup has the focus; each Enter presses the focused button, which
    // hands the focus to the next: Confirm, Set Zero Line, X1, X2, then Next.
    press("Enter"); // New Setup
    press("Enter"); // Confirm
    probe.MoveTo(47, 100);
    sleep(150);
    press("Enter"); // Set Zero Line
    probe.MoveTo(87, 100);
    sleep(150);
    press("Enter"); // X1
    probe.MoveTo(133, 100);
    sleep(150);
    press("Enter"); // X2
    press("Enter"); // Next
    waitTitle("Probe Sviweling Monitor", "Enter on Next goes on to the swivel monitor");
    // The page handed the weld position over as it went.
    var x1 = ref(0), x2 = ref(0);
    inspector.GetX1(x1);
    inspector.GetX2(x2);
    check(x1.value === 100 && x2.value === 120, "the weld between " + x1.value + " and " + x2.value);
    press("F8");
    check(waitFor(function () { return title() !== "Probe Sviweling Monitor" && title() !== ""; }, 5000),
          "F8 opens the on-line imaging window");
    var imaging = title();
    print("imaging:", imaging);

    // Along the weld on both sides, the probe held square to it (no swivel).
    probe.Angle = 0;
    var sides = [75, 145];
    for (var s = 0; s < sides.length; ++s) {
        for (var l = 100; l <= 140; l += 2) {
            probe.MoveTo(sides[s], l);
            sleep(45);
        }
    }
    // Lifted onto the weld, where it sees nothing: what is recorded after the
    // save adds no indication, so F4 leaves without asking.
    probe.MoveTo(110, 140);
    sleep(90);

    // F12: the save dialog; Enter takes the proposed name.
    var dialog = null;
    sendKey("F12");
    check(waitFor(function () {
        if (dialog === null && title() !== imaging && title() !== "") {
            dialog = title();
            sendKey("Enter");
        }
        return dialog !== null && title() === imaging;
    }, 5000), "F12 opened the save dialog and Enter closed it");
    print("saved through:", dialog);

    press("F4");
    check(waitFor(function () { return notifier.EndedCount === ended + 1; }, 3000), "F4 ends the module");

    var file = folder + m.prefix + "000001.t06";
    check(Number(CreateObject(m.other + ".Reader").LoadFromFile(file)) === 0, "the other module's Reader refuses it");
    var reader = CreateObject(m.name + ".Reader");
    reader.ExNotifier = notifier;
    check(reader.LoadFromFile(file), "the Reader opens " + file);
    check(reader.JobNo.Value === "J44", "the job number typed: " + reader.JobNo.Value);
    check(reader.SkipNo.Value === 2, "two legs: " + reader.SkipNo.Value);
    check(waitFor(function () { return activeWindow() !== null; }, 3000), "the post-processing window is active");
    reader.CloseModule();
    check(waitFor(function () { return notifier.EndedCount === ended + 2; }, 3000), "closing the window ends the module");
}

mainPath({name: "Quolan06", appId: 2, title: "Quolan", prefix: "QL", other: "Brisel06"});
mainPath({name: "Brisel06", appId: 4, title: "Brisel", prefix: "BR", other: "Quolan06"});
print("ok");
