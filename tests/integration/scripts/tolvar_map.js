// The floor-map and positioning controls from a script: placed by their ProgIDs on a window, the map's frame set,
// positions checked by the positioning control and fed to the map while it asks for values, the curve handed
// through its by-reference answer, and the map's size and report line read back.

var window = CreateWindow("Floor Map");
window.Show();
var map = window.PlaceControl("TOLVAR.TolvarCtrl.1", "Tolvar1");
var pos = window.PlaceControl("TOLVAR.TolvarPosCtrl.1", "TolvarPos1");
map.SetRangeAndBase(200, 800);
map.SetAScanRange(0, 200, 0);
map.Palette = 2;
check(map.Palette === 2, "the thermal scale: " + map.Palette);
pos.Setup(800, 50, -50, 30, 0);

var curves = 0;
map.DacRequest.connect(function (valid, curve, block) {
    ++curves;
    valid.value = -1;
    curve.value = 1;
});
var requests = 0, refused = 0;
map.AddValuesRequest.connect(function () {
    var x = ref((requests % 10) * 100 - 100), l = ref(Math.floor(requests / 10) * 50), angle = ref(10);
    ++requests;
    if (!pos.GetProbePosition(x, l, angle)) {
        ++refused;
        return;
    }
    var trace = [];
    for (var p = 0; p < 401; ++p)
        trace.push(p === 150 ? 300 : 0);
    map.AddValues(x.value, l.value, angle, trace);
});
map.ResumeScan();
check(curves === 1, "the curve asked for at the resume: " + curves);
check(waitFor(function () { return requests >= 40; }, 5000), "the map asks for values while resumed: " + requests);
map.PauseScan();
check(map.DacAvailable, "the curve kept");
check(refused >= 4, "positions before the field refused: " + refused);
check(!pos.GetProbePosition(ref(100), ref(100), ref(45)) && pos.Warning === "Probe Orientation is wrong!",
      "a swivel past the limit: " + pos.Warning);
check(map.MapSizeL === 800 && map.MapSizeX === 800, "the map's size: " + map.MapSizeL + " x " + map.MapSizeX);
check(map.ReportText.indexOf("samples") > 0, "the report line: " + map.ReportText);
check(map.CallLog.indexOf("SetRangeAndBase 200 800") >= 0, "the frame in the log");
print("ok", requests, "requests,", refused, "refused,", map.ReportText);
