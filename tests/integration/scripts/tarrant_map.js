// The pulse-echo map control from a script: placed on a window, answering its
// requests, fed ticks with a trace while it ticks, then points set and read
// back, and the report picture's size through by-reference arguments.

var window = CreateWindow("On-Line Imaging");
window.Show();
var map = window.PlaceControl("TARRANT.TarrantCtrl.1", "Ostrum1");
var colours = [];
for (var i = 0; i < 13; ++i)
    colours.push(0x10000 * (20 * i) + 0x100 * (240 - 18 * i) + 10 * i);
map.SetColorsDefault(13, 1, 1, colours);
map.CaptionA = "Distance";

var asked = 0;
map.GeometryRequest.connect(function (units, base, width, gateStart, gateWidth, index) {
    ++asked;
    units.value = 0;
    base.value = 100;
    width.value = 40;
    gateStart.value = 5;
    gateWidth.value = 40;
    index.value = 2;
});
map.SettingsRequest.connect(function (rf, delay, range, count, velocity, probeDelay, start, width, threshold) {
    range.value = 50;
    count.value = 400;
    start.value = 5;
    width.value = 40;
    threshold.value = 20;
});
var readouts = 0, deepest = -1;
map.CurrentReadout.connect(function (depth, amplitude) {
    ++readouts;
    deepest = Math.max(deepest, depth);
});

// The window's acquisition tick: the probe's place and the current trace, an echo walking down.
var ticks = 0;
var zeros = [0, 0, 0];
map.ScanTick.connect(function () {
    var trace = [];
    for (var p = 0; p < 400; ++p)
        trace.push(p === 40 + (ticks % 10) * 10 ? 400 : 5);
    map.DrawIndication(ref(Math.floor(ticks / 50) * 10 + 1), ref((ticks % 50) * 2 + 1), ref(true), trace, zeros, zeros);
    ++ticks;
});
map.ResetImage();
map.ResumeScan();
check(asked === 2, "asked for the geometry at the reset and the resume: " + asked);
check(waitFor(function () { return ticks >= 40; }, 5000), "the control ticks while resumed: " + ticks);
map.PauseScan();
var recorded = ticks;
sleep(200);
check(ticks === recorded, "no tick after PauseScan: " + (ticks - recorded) + " more");
check(map.TickCount === recorded && readouts === recorded, "every tick drawn and read out: " + map.TickCount);
check(map.ReadingCount === recorded, "one reading a cell: " + map.ReadingCount);
check(Math.abs(deepest - 50 * 130 / 400) < 1e-4, "the deepest echo at 16.25 mm: " + deepest);

map.SetTofPoint();
map.SetTofPoint();
check(map.PointCount === 2, "two points set: " + map.PointCount);
var l = ref(0), x = ref(0), depth = ref(0), amplitude = ref(0);
map.GetPointValues(ref(1), l, x, depth, amplitude);
check(l.value === 0 && x.value === 0 && depth.value === 5,
      "the point at the cursor's corner holds the first tick's echo: " + depth.value);
var width = ref(0), height = ref(0);
map.GetPrintSize(width, height);
check(width.value > 0 && height.value > 0, "the report picture has a size: " + width.value + " x " + height.value);
print("ok", recorded, "ticks,", map.PointCount, "points, report", width.value, "x", height.value);
