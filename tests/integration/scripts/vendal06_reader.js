// The combined C-scan module's Reader from a script: a file saved by the
// module's Inspector with a map control's data appended opens and hands the map
// data to a second control; a file it refuses (another module's, or none)
// answers 0 and leaves nothing loaded.
// The module's own file opens its post-processing window, which CloseModule closes.
function check(condition, what) {
    if (!condition)
        throw new Error("failed: " + what);
}

var inspector = CreateObject("Vendal06.Inspector");
inspector.Start();
var window = CreateWindow("On-Line Imaging");
window.Show();
var online = window.PlaceControl("TARRANT.TarrantCtrl.1", "Ostrum1");
var again = window.PlaceControl("TARRANT.TarrantCtrl.1", "Ostrum2");
var pr = [];
for (var i = 0; i <= 50; ++i)
    pr.push(i / 2);
// DAC mode 4 with five points: a mode the window opens without a notice.
pr[40] = 4;
pr[41] = 5;
var file = inspector.SaveDir + "script.t06";
inspector.SaveDataFile(file, online, pr);

var reader = CreateObject("Vendal06.Reader");
check(Number(reader.LoadFromFile(file)) !== 0, "the Reader takes the module's own file");
check(reader.InspMethod.Value === 1 && reader.PipeDiameter.Value === 200, "the stored method and curvature");
check(reader.ColorsNum.Value === 255 && reader.Coloring.Value === "Pseudo", "the stored colour scale");
var mode = ref(-1);
reader.GetPRMode(mode);
check(mode.value === 4, "the pulser-receiver mode of the stored DAC set-up, got " + mode.value);
check(Number(reader.PutImageData(again)) !== 0, "the second control takes the map data");
reader.CloseModule();

// Another module's file: the stamp is right but the application is not.
var other = CreateObject("Wexley06.Inspector");
other.Start();
var foreign = inspector.SaveDir + "foreign.t06";
other.SaveDataFile(foreign, online, pr);
other.CloseModule();
var refused = CreateObject("Vendal06.Reader");
check(Number(refused.LoadFromFile(foreign)) === 0, "another module's file answers 0");
check(Number(refused.LoadFromFile(inspector.SaveDir + "none.t06")) === 0, "a missing file answers 0");
inspector.CloseModule();
print("ok");
