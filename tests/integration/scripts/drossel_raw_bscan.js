// The expert module's imaging control and arrow-key stopper from a script:
// placed on a window by their ProgIDs, the control set up as the on-line
// window sets it up, fed ticks from its own timer, a raw-data B-scan captured
// and sent, the blocks handed over and loaded into a second control as the
// post-processing window loads them; the stopper's arrows heard while enabled.

var window = CreateWindow("Sorvik On-Line Imaging");
window.Show();
var drossel = window.PlaceControl("DROSSEL.DrosselCtrl.1", "Fenwright1");
var murrow = window.PlaceControl("MURROW.MurrowCtrl.1", "Murrow1");
var colours = [];
for (var i = 0; i < 13; ++i)
    colours.push(0x100000 * i + 0x1000 * (12 - i) + 20 * i);
drossel.SetColors(colours);
drossel.SetupGeometry(0, 300, 20, 30, 3, 80, false, 2, 60);
drossel.TopRootValue = 2;
drossel.ShowCoordinate = true;
check(drossel.TopRootValue === 2, "the top root reads back: " + drossel.TopRootValue);

var trace = [];
for (var p = 0; p < 401; ++p)
    trace.push(p % 120);
var ticks = 0, ends = 0;
drossel.PointCountRequest.connect(function (value) { value.value = -401; });
drossel.RawScanStart.connect(function (count, display, xValue) {
    count.value = 401;
    display.value = 0;
    xValue.value = 13;
});
drossel.RawScanEnd.connect(function () { ++ends; });
drossel.ScanTick.connect(function () {
    if (ticks >= 40)
        return;
    if (ticks === 20)
        drossel.StartRawScan(100);
    drossel.DrawAScanPoint(ref(5 * ticks), ref(30), 0, ref(true), trace, ref(ticks % 2 === 0 ? 6 : -1));
    if (ticks % 4 === 0)
        drossel.AddIndication(ref(5 * ticks), ref(10), ref(12), ref(6));
    ++ticks;
});
drossel.ResumeScan();
check(waitFor(function () { return ticks >= 40; }, 5000), "forty ticks while resumed: " + ticks);
drossel.SendRawData();
drossel.PauseScan();
check(ends === 1, "the capture ended once: " + ends);
check(drossel.TickCount === 20 && drossel.StoredBScanCount === 1,
      "twenty ticks and one B-scan: " + drossel.TickCount + ", " + drossel.StoredBScanCount);
check(drossel.BScanPosition(0) === 100, "the B-scan at its position: " + drossel.BScanPosition(0));

var sizes = [], blocks = [];
drossel.ImageData.connect(function (size, data) { sizes.push(size, data.length); blocks.push(data); });
drossel.DefectData.connect(function (data, size) { sizes.push(size, data.length); blocks.push(data); });
drossel.SendImageData();
drossel.SendDefectData();
check(sizes.length === 4 && sizes[0] === sizes[1] && sizes[2] === sizes[3] && sizes[2] === 4 + 2 + 4 + 10 * (14 + 4),
      "both blocks handed over whole: " + sizes.join());

// The post-processing side: the pair loaded, the B-scan chosen, points taken.
var pp = window.PlaceControl("DROSSEL.DrosselCtrl.1", "Fenwright2");
pp.LoadImageData(ref(sizes[0]), blocks[0]);
pp.LoadDefectData(blocks[1], ref(sizes[2]));
check(pp.TickCount === 20 && pp.IndicationCount === 10, "the pair loaded: " + pp.TickCount + ", " + pp.IndicationCount);
check(pp.StoredBScanCount === 1 && pp.BScanPosition(0) === 100, "its B-scan at 100: " + pp.BScanPosition(0));
check(pp.PointCount === 0, "no recovery point yet");
pp.AddPoint();
pp.AddPoint();
check(pp.PointCount === 2, "two recovery points: " + pp.PointCount);
pp.SelectBScan(0);
check(pp.BScanPixelHeight > 0, "the B-scan shown, " + pp.BScanPixelHeight + " pixels high");
var size = [ref(0), ref(0)];
pp.GetBScanSize(size[0], size[1]);
check(size[1].value === pp.BScanPixelHeight, "its size: " + size[0].value + " x " + size[1].value);
var levels = [];
pp.BScanFilterLevel.connect(function (level) { levels.push(level); });
pp.BScanFilterOff();
check(levels.length === 1 && levels[0] < -14.01, "filter off reads below -14.01: " + levels.join());
pp.CloseView();

var codes = [];
murrow.ArrowKey.connect(function (code) { codes.push(code); });
murrow.Press(0);
murrow.Enable(true);
murrow.Press(3);
murrow.Press(1);
check(codes.join() === "3,1", "the arrows heard only while enabled: " + codes.join());
print("ok", ticks, "ticks,", sizes[0], "bytes of image, loaded again with", pp.StoredBScanCount, "B-scan");
