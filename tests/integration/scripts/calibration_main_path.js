// The calibration module from a script as a host and an operator drive it: the
// Inspector started with the host's notifier and hot keys, the simulated probe
// placed at the short and the long base with hot keys 1 and 2 (F1, F2), Esc
// closing the window and ending the module; then again with Repeat (F3) before
// closing, which ends the module the same way; the expert module's Inspector
// then loads the stored air velocity and offset at its Start.
var caption = "Sorvik Airborne Ultrasound Velocity Setup";

var notifier = CreateObject("SorvikHost.Notifier");
var hotKeys = CreateObject("Chimet.HotKeySource");
var probe = CreateObject("Corvex2006.Probe");
probe.TrueVelocity = 0.0343;
probe.TrueZero = 20;

function calibrate(repeat, ended) {
    var inspector = CreateObject("Calibration.Inspector");
    inspector.ExNotifier = notifier;
    inspector.HKMan = hotKeys;
    check(inspector.InchFactorString === "mm", "millimetres without a common key: " + inspector.InchFactorString);
    inspector.Start();
    check(waitFor(function () { return title() === caption; }, 5000), "Start shows the window (" + title() + ")");
    probe.Distance = 60;
    sleep(250);
    press("F1");
    probe.Distance = 120;
    sleep(250);
    press("F2");
    if (repeat)
        press("F3");
    press("Esc");
    check(waitFor(function () { return notifier.EndedCount === ended; }, 3000),
          "Esc ends the module (" + notifier.EndedCount + ", " + title() + ")");
    check(waitFor(function () { return title() !== caption; }, 3000), "the window is gone");
}
calibrate(false, 1);
calibrate(true, 2); // Repeat: nothing stored, the first calibration stays

var expert = CreateObject("Calden06.Inspector");
expert.ExNotifier = notifier;
expert.HKMan = hotKeys;
expert.Start();
check(waitFor(function () { return title() === "Describe the Object Under Test..."; }, 5000),
      "the expert module's object page (" + title() + ")");
var air = expert.AirBrnUS.Value, offset = expert.MicDia.Value;
check(Math.abs(air - 0.0343) < 0.0002, "the stored air velocity: " + air);
check(Math.abs(offset - 20) < 0.5, "the stored offset: " + offset);
press("F4");
check(waitFor(function () { return notifier.EndedCount === 3; }, 3000), "F4 ends the expert module");
print("ok", air, offset);
