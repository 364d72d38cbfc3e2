// The combined flat module's Reader from a script: a file saved by the
// module's Inspector with the pulse-echo map's data appended opens (its
// method, colour scale and pulser-receiver values as stored, the map data
// handed to a second control); the same file grown past its stored length,
// the curved module's file and a missing one answer 0.

var inspector = CreateObject("Ostrum06.Inspector");
inspector.Start();
var window = CreateWindow("On-Line Imaging");
window.Show();
var online = window.PlaceControl("TARRANT.TarrantCtrl.1", "Ostrum1");
var again = window.PlaceControl("TARRANT.TarrantCtrl.1", "Ostrum2");
var pr = [];
for (var i = 0; i <= 50; ++i)
    pr.push(i / 2);
pr[40] = 4;
pr[41] = 5;
var file = inspector.SaveDir + "flat.t06";
var damaged = inspector.SaveDir + "damaged.t06";
inspector.SaveDataFile(file, online, pr);
inspector.SaveDataFile(damaged, online, pr);
// The map's data once more at the end: the head's length no longer holds.
check(Number(online.AppendDataToFile(damaged)) !== 0, "the map appends to the file");

var reader = CreateObject("Ostrum06.Reader");
check(Number(reader.LoadFromFile(file)) !== 0, "the Reader takes the module's own file");
check(reader.AppID === 8, "AppID 8");
check(reader.InspMethod.Value === 1 && reader.Coloring.Value === "Pseudo", "the stored method and colour scale");
var value = ref(0);
reader.GetPRParam(12, value);
check(value.value === 6, "stored value 12, got " + value.value);
var mode = ref(-1);
reader.GetPRMode(mode);
check(mode.value === 4, "DAC mode 4 with five points, got " + mode.value);
check(Number(reader.PutImageData(again)) !== 0, "the second control takes the map data");
reader.CloseModule();

var refused = CreateObject("Ostrum06.Reader");
check(Number(refused.LoadFromFile(damaged)) === 0, "a file longer than its head says answers 0");
check(Number(refused.LoadFromFile(inspector.SaveDir + "none.t06")) === 0, "a missing file answers 0");

// The curved module's file: the stamp is right but the application is not.
var curved = CreateObject("Vendal06.Inspector");
curved.Start();
var foreign = inspector.SaveDir + "curved.t06";
curved.SaveDataFile(foreign, online, pr);
curved.CloseModule();
check(Number(refused.LoadFromFile(foreign)) === 0, "the curved module's file answers 0");
check(Number(CreateObject("Vendal06.Reader").LoadFromFile(file)) === 0, "the curved module refuses this file");
inspector.CloseModule();
print("ok");
