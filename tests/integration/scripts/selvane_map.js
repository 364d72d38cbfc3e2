// The shadow map control from a script: placed on a window, answering its
// requests, fed ticks with a trace while it ticks, points set and read back
// through by-reference arguments; then the report composer's drawing area
// with a box whose colour goes by reference, and a box refused outside it.

var window = CreateWindow("Shadow Imaging");
window.Show();
var map = window.PlaceControl("SELVANE.SelvaneCtrl.1", "Selvane1");
map.SetColorsThermal(13, 1, 1);
check(map.ColorMode === 2, "the thermal colouring: " + map.ColorMode);

var asked = 0;
map.GeometryRequest.connect(function (base, width, index, inch) {
    ++asked;
    base.value = 100;
    width.value = 40;
    index.value = 2;
    inch.value = 0;
});
map.SettingsRequest.connect(function (rf, delay, range, count, velocity, probeDelay, start, width, threshold) {
    range.value = 100;
    count.value = 401;
    start.value = 30;
    width.value = 40;
    threshold.value = 10;
});
var readouts = 0, weakest = 0;
map.AmplitudeReadout.connect(function (l, x, db) {
    ++readouts;
    weakest = Math.min(weakest, db);
});

// The window's acquisition tick: the probe's place and the current trace, the echo weaker as it goes.
var ticks = 0;
map.ScanTick.connect(function () {
    var trace = [];
    for (var p = 0; p < 401; ++p)
        trace.push(p === 200 ? 500 - 5 * ticks : 5);
    map.DrawIndication(ref((ticks % 20) * 2 + 1), ref(Math.floor(ticks / 20) * 10 + 1), true, trace);
    ++ticks;
});
map.ResetImage();
map.ResumeScan();
check(asked === 1, "asked for the geometry at the resume: " + asked);
check(waitFor(function () { return ticks >= 40; }, 5000), "the control ticks while resumed: " + ticks);
map.PauseScan();
var recorded = ticks;
sleep(200);
check(ticks === recorded, "no tick after PauseScan: " + (ticks - recorded) + " more");
check(readouts === recorded && map.ReadingCount === recorded, "every tick read out and stored: " + map.ReadingCount);
check(weakest < -3, "later echoes read as attenuation: " + weakest);

map.SetTofPoint();
map.SetTofPoint();
check(map.TofPointCount === 2, "two points set: " + map.TofPointCount);
var l = ref(-1), x = ref(-1), a = ref(1);
map.GetTofPoint(1, l, x, a);
check(l.value === 0 && x.value === 0 && a.value === 0, "the point at the cursor's corner, the reference echo: " + a.value);
var width = ref(0), height = ref(0);
map.GetPrintSize(width, height);
check(width.value === 640 && height.value === 420, "the report picture's size: " + width.value + " x " + height.value);

var report = CreateObject("ReportPrinter.Document");
report.NewDocument();
report.BeginDrawing(25, 150, 0);
var colour = ref(255);
report.DrawBox(0, 0, 10, 10, true, colour);
report.DrawFont.Size = 8;
check(report.TextHeight("0") > 2, "the drawing font's height: " + report.TextHeight("0"));
report.EndDrawing();
// The table's arrays and alignments go by reference too, as the report windows pass them.
var rows = ref([8, 8]), cols = ref([30, 40]), align = ref(2);
report.AddTable(rows, cols, align);
report.SelectCell(1, 2);
report.CellAlign(align);
report.CellText("by reference");
check(report.OperationLog.indexOf("AddTable(8, 8; 30, 40; 2)") >= 0, "the table in the log: " + report.OperationLog);
var refused = false;
try {
    report.DrawBox(0, 0, 1, 1, true, colour);
} catch (e) {
    refused = true;
}
check(refused, "a box outside the drawing area is refused");
check(report.OperationLog.indexOf("DrawBox(0, 0, 10, 10, True, 255)") >= 0, "the box in the log: " + report.OperationLog);
print("ok", recorded, "ticks,", map.TofPointCount, "points, report", width.value, "x", height.value);
