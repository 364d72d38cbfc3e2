// The combined flat module from a script, as a host reaches it: the
// Inspector made by its class id and by ProgID and its identity read before
// Start, then the module's own parameters after it.

var byId = CreateObject("{DC77DC88-DEAA-11DA-BBA2-000C6EF8892E}");
var inspector = CreateObject("Ostrum06.Inspector");
[byId, inspector].forEach(function (i) {
    check(i.AppID === 8, "AppID 8");
    check(i.Title === "Carvath Ostrum", "title");
    check(i.Description === "Sorvik 2006 Carvath Ostrum", "description");
    check(i.SaveDir === "C:\\Sorvik 2006 Results\\Ostrum\\", "SaveDir");
});
check(CreateObject("Ostrum06.Reader").Description === inspector.Description, "the Reader's description");
inspector.Start();
check(inspector.InspMethod.Value === 1 && inspector.RegionDepth.Value === 2, "the module's own defaults");
check(inspector.ColorsNum.Value === 255 && inspector.Coloring.Value === "Pseudo 1", "the colour scale's defaults");
inspector.CloseModule();
print("ok");
