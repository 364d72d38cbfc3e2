// The corrosion module from a script, as a host reaches it: both classes made
// by ProgID, their identity read, a data file saved with a map control's own
// data appended and opened again in the module's post-processing window, the map
// data handed to a second control.

var inspector = CreateObject("Wexley06.Inspector");
var reader = CreateObject("Wexley06.Reader");
check(inspector.AppID === 12 && reader.AppID === 12, "AppID 12");
check(inspector.Title === "Wexley", "title");
check(inspector.Description === "Sorvik 2006 Corrosion Mapping", "the Inspector's description");
check(reader.Description === "Sorvik 2006 Corrosion Mapping", "the Reader's description");

inspector.Start();
check(inspector.RegionDepth.Value === 2 && inspector.PipeDiameter.Value === 200, "the module's own defaults");

var window = CreateWindow("Corrosion Map");
window.Show();
var online = window.PlaceControl("KILVANE.KilvaneCtrl.1", "Kilvane1");
var again = window.PlaceControl("KILVANE.KilvaneCtrl.1", "Kilvane2");
var pr = [];
for (var i = 0; i <= 50; ++i)
    pr.push(i / 2);
var file = inspector.SaveDir + "script.t06";
inspector.SaveDataFile(file, online, pr);
check(inspector.SaveDir === "C:\\Sorvik 2006 Results\\Wexley\\", "SaveDir");

check(Number(reader.LoadFromFile(file)) !== 0, "the Reader takes the file");
check(reader.PipeDiameter.Value === 200, "the curvature read back");
check(Number(reader.PutImageData(again)) !== 0, "the second control takes the map data");
check(Number(CreateObject("Quolan06.Reader").LoadFromFile(file)) === 0, "the template's Reader refuses it");
// The module's Reader opened its post-processing window on the map; closing the module unloads it.
check(waitFor(function () { return activeWindow() !== null; }, 3000), "the post-processing window is active");
reader.CloseModule();
print("ok");
