// The nozzle module's imaging control from a script: placed on a window by its
// ProgID, set up as the on-line window sets it up, fed ten ticks from its own
// timer, then paused; its call log holds every call in order, and the script
// hears the control's own mode events, not its imaging core's of that name.

var window = CreateWindow("Sorvik On-Line Imaging");
window.Show();
var fenwright = window.PlaceControl("FENWRIGHT.FenwrightCtrl.1", "Fenwright1");
check(fenwright.WorkMode === 1, "placed without a work mode it shows a stored scan");
var colours = [];
for (var i = 0; i < 13; ++i)
    colours.push(0x100000 * i + 0x1000 * (12 - i) + 20 * i);
fenwright.SetColors(13, colours);
fenwright.SetupLayout(33, 20, 153, 233);
var skip = ref(80);
fenwright.SetupWeld(300, 20, 30, skip, 3, ref(false));
var width = ref(36), height = ref(54);
fenwright.SetupAScanArea(268, width, height, 80);
fenwright.WorkMode = 0;
fenwright.ShowAngle = true;

// The window's acquisition tick: the probe mark with its trace, an echo every other tick.
var ticks = 0, trace = [];
for (var p = 0; p <= 400; ++p)
    trace.push(p % 120);
// One tick without noise takes the mode away and the next brings it back.
var modes = [];
fenwright.ModeChanged.connect(function (noise, swivel, swivelHalf) {
    modes.push([noise, swivel, swivelHalf].join());
});
fenwright.ScanTick.connect(function () {
    if (ticks >= 10)
        return;
    var x = 10 * ticks, l = 2 * ticks + 25;
    fenwright.DrawIndication(x, l, 0, ref(ticks !== 4), trace, ref(ticks % 2 === 0 ? 6 : -1), 0);
    if (ticks % 2 === 0)
        fenwright.AddIndication(ref(x), ref(l), ref(12), ref(6));
    ++ticks;
});
fenwright.ResumeScan();
check(waitFor(function () { return ticks >= 10; }, 5000), "ten ticks while resumed: " + ticks);
fenwright.PauseScan();
check(fenwright.TickCount === 10 && fenwright.IndicationCount === 5,
      "ten ticks and five echoes drawn: " + fenwright.TickCount + ", " + fenwright.IndicationCount);

check(modes.join(";") === "false,true,true;true,true,true", "the mode left and came back: " + modes.join(";"));

var log = fenwright.CallLog.split("\n");
var drawn = log.filter(function (line) { return line.indexOf("DrawIndication ") === 0; });
check(drawn.length === 10, "ten DrawIndication lines: " + drawn.length);
check(drawn[9] === "DrawIndication 90 43 0 1 401 -1 0", "the last tick as it was fed: " + drawn[9]);
check(log[0] === "SetColors 13" && log[log.length - 1] === "PauseScan", "the log runs from the first call to the last");
check(log.indexOf("ResumeScan") > log.indexOf("WorkMode 0"), "resumed after going on-line");
print("ok", ticks, "ticks,", log.length, "calls logged");
