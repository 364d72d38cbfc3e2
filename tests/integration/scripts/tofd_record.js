// The on-line TOFD view's outside controls from a script: the frame drawn on
// the window, the timer's ticks feeding 20 traces to the on-line map, the scan
// written to a file and loaded into the post-processing map on another window.

var online = CreateWindow("TOFD On-Line");
online.Show();
var tofd = online.PlaceControl("Baskel2005.Tofd", "Tofd1");
var timer = online.PlaceControl("Orwen.Timer", "Timer1");
var frame = online.PlaceControl("Quillon.Frame", "Quillon1");
frame.DrawFrame([0, 206, 206, 640, 640, 0], [185, 185, 0, 0, 480, 480], 6);
check(frame.CallLog === "DrawFrame 6", "the frame is drawn: " + frame.CallLog);
check(timer.Interval === 40 && !timer.Enabled, "the timer comes with 40 ms, switched off");

tofd.WorkMode = 1;
var points = ref(400);
tofd.SetupScan(0, 60, 8, 20, points, 2, 5920, 100);
tofd.Palette = 0;
check(!tofd.ScanLength, "nothing recorded yet");

// Every tick: the probe 1.5 mm further, a trace with the lateral wave, a tip echo and the back wall.
var ticks = 0;
timer.Tick.connect(function () {
    if (ticks >= 20)
        return;
    var trace = [];
    for (var i = 0; i < 400; ++i) {
        var v = 0;
        [[62, 2000], [93 + Math.abs(ticks - 10), 700], [163, 1500]].forEach(function (echo) {
            var u = (i - echo[0]) / 3;
            v += echo[1] * Math.sin(2 * u) * Math.exp(-u * u);
        });
        trace.push(Math.round(v));
    }
    tofd.AddAScan(ref(1.5 * ticks), ticks % 7 === 0 ? 1 : 0, trace);
    ++ticks;
});
tofd.StartScan();
timer.Enabled = true;
check(waitFor(function () { return ticks >= 20; }, 5000), "the timer ticks: " + ticks);
timer.Enabled = false;
tofd.StopScan();
check(tofd.TraceCount === 20 && tofd.ScanLength, "20 traces recorded: " + tofd.TraceCount);

var file = "C:\\tofd-scan.tfd";
check(tofd.AppendDataToFile(ref(file)), "the scan is written to " + file);

var post = CreateWindow("TOFD Post-Processing");
post.Show();
var pp = post.PlaceControl("Baskel2005.TofdPP", "ctrlTOFD");
var allowed = null;
pp.LengthMeasureAllowed.connect(function (a) { allowed = a; });
var result = pp.LoadFromFile(ref(file));
check(result === 0, "the post-processing map loads it: " + result);
check(allowed === true, "a scan that moved allows a length");
check(pp.ReportLength === 29 && pp.ScanLength === "28.5 mm", "the scan's length: " + pp.ScanLength);
check(pp.SoundVelocity === 5920 && pp.ProbeBase === 60 && pp.ProbeDelayTime === 2, "the settings came along");
var picture = pp.MapPicture;
check(picture.Width > 0 && picture.Height > 0, "the map has a picture");
check(pp.LoadFromFile(ref("C:\\no-such-scan.tfd")) < 0, "a missing file is refused");
print("ok", ticks, "traces,", pp.ScanLength);
