// The combined C-scan module from a script, as a host reaches it: the
// Inspector made by ProgID and its identity read before Start, then the
// module's own parameters after it.

var inspector = CreateObject("Vendal06.Inspector");
check(inspector.AppID === 11, "AppID 11");
check(inspector.Title === "Carvath Ostrum CU", "title");
check(inspector.Description === "Sorvik 2006 Carvath Ostrum CU", "description");
check(inspector.SaveDir === "C:\\Sorvik 2006 Results\\Vendal\\", "SaveDir");
check(CreateObject("Vendal06.Reader").Description === inspector.Description, "the Reader's description");
inspector.Start();
check(inspector.InspMethod.Value === 1 && inspector.PipeDiameter.Value === 200, "the module's own defaults");
check(inspector.ColorsNum.Value === 255 && inspector.Coloring.Value === "Pseudo", "the colour scale's defaults");
inspector.CloseModule();
print("ok");
