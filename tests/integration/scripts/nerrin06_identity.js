// The floor-map module from a script, as a host reaches it: both classes made
// by ProgID and their identity read, a map recorded on the floor-map control,
// written into a data file around the control's block, and files of another
// module refused by its Reader.
function check(condition, what) {
    if (!condition)
        throw new Error("failed: " + what);
}

var inspector = CreateObject("Nerrin06.Inspector");
var reader = CreateObject("Nerrin06.Reader");
check(inspector.AppID === 9 && reader.AppID === 9, "AppID 9");
check(inspector.Title === "Nerrin", "title: " + inspector.Title);
check(inspector.Description === "Sorvik 2006 Nerrin" && reader.Description === inspector.Description,
      "description: " + inspector.Description);
check(inspector.SaveDir === "C:\\Sorvik 2006 Results\\Nerrin\\", "SaveDir: " + inspector.SaveDir);

inspector.Start();
check(inspector.MicPosition.Value === 1 && inspector.TolvarSwivelLimit.Value === 30, "the module's own defaults");
var window = CreateWindow("Floor Map");
var map = window.PlaceControl("TOLVAR.TolvarCtrl.1", "Tolvar1");
map.SetRangeAndBase(200, 400);
var trace = [];
for (var p = 0; p < 401; ++p)
    trace.push(p === 120 ? 250 : 0);
for (var i = 0; i < 4; ++i)
    map.AddValues(50 * i + 10, 30, ref(5), trace);
var file = inspector.SaveDir + "NRscript.t06";
check(Number(map.AppendDataToFile(ref(file))) !== 0, "the control writes its block");
var pr = [];
for (var k = 0; k <= 50; ++k)
    pr.push(k);
inspector.SaveDataFile(file, pr);
check(inspector.SaveDir === "C:\\Sorvik 2006 Results\\Nerrin\\", "SaveDir after the save");

var planar = CreateObject("Golith06.Inspector");
planar.Start();
var other = planar.SaveDir + "Q2nerrin.t06";
planar.SaveDataFile(other, [1, 2, 3], 3, [4, 5], 2, pr);
check(Number(reader.LoadFromFile(other)) === 0, "a planar file is refused");
check(Number(CreateObject("Golith06.Reader").LoadFromFile(file)) === 0, "and the planar Reader refuses a floor map");
planar.CloseModule();
inspector.CloseModule();
print("floor-map identity and file: ok");
