// The transverse module's imaging control from a script: placed on a window,
// fed a weld geometry, probe positions and indications while it ticks, its
// image block read back through ImageDataReady and handed to a second
// control, which gives the same bytes again.

var window = CreateWindow("On-Line Imaging");
window.Show();
var ommel = window.PlaceControl("OMMEL.OmmelCtrl.1", "Ommel1");
var colours = [];
for (var i = 0; i < 13; ++i)
    colours.push(0x100000 * i + 0x1000 * (12 - i) + 20 * i);
ommel.SetColors(13, colours);
ommel.SetupGeometry(300, 20, 5, 20, 3, 10, 45, ref(12), 10, 1, 0);
ommel.WorkMode = 0;
ommel.ShowCoordinate = true;

// The window's acquisition tick: the probe's place every tick, an echo now and then.
var ticks = 0;
ommel.ScanTick.connect(function () {
    var l = ref(2 * ticks), x = ref(10 * Math.sin(ticks / 5)), noise = ref(true);
    ommel.DrawIndication(l, x, 0, noise);
    if (ticks % 4 === 0)
        ommel.GetScanPoint(ref(l.value), ref(x.value / 2), ref(ticks % 20), ref(ticks % 13));
    ++ticks;
});
ommel.ResumeScan();
check(waitFor(function () { return ticks >= 50; }, 5000), "the control ticks while resumed: " + ticks);
ommel.PauseScan();
var recorded = ticks;
sleep(200);
check(ticks === recorded, "no tick after PauseScan: " + (ticks - recorded) + " more");
check(ommel.TickCount === recorded, "every tick drawn: " + ommel.TickCount + " of " + recorded);
var indications = ommel.IndicationCount;
check(indications === Math.ceil(recorded / 4), "every echo added: " + indications);

var block = null, raised = -1;
ommel.ImageData.connect(function (size, data) {
    raised = size;
    block = data;
});
var length = ommel.ImageDataReady();
check(block !== null, "ImageData came before ImageDataReady returned");
check(length === raised && block.length === length, "the length returned is the block's: " + length);
check(String.fromCharCode(block[0], block[1], block[2], block[3]) === "OML1", "the block is the control's own");

var postWindow = CreateWindow("Post-Processing");
postWindow.Show();
var stored = postWindow.PlaceControl("OMMEL.OmmelCtrl.1", "Ommel1");
stored.WorkMode = 1;
stored.LoadImageData(ref(length), block);
check(stored.TickCount === recorded && stored.IndicationCount === indications,
      "the stored scan holds " + stored.TickCount + " ticks and " + stored.IndicationCount + " indications");
var again = null;
stored.ImageData.connect(function (size, data) { again = data; });
stored.ImageDataReady();
check(again !== null && again.join(",") === block.join(","), "handed over again, the same bytes");

// A damaged block leaves the control empty and the call does not fail.
stored.LoadImageData(ref(length + 10), block);
check(stored.TickCount === 0 && stored.IndicationCount === 0, "a size past the block leaves it empty");
print("ok", recorded, "ticks,", indications, "indications,", length, "bytes");
