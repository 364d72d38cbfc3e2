// The expert module from a script, as a host reaches it: both classes made by
// ProgID, their identity read, a data file saved with two blocks and opened
// again in the module's window, which another module's Reader refuses.

var inspector = CreateObject("Calden06.Inspector");
var reader = CreateObject("Calden06.Reader");
check(inspector.AppID === 7 && reader.AppID === 7, "AppID 7");
check(inspector.Title === "Expert", "title");
check(inspector.Description === "Sorvik 2006 Expert", "the Inspector's description");
check(reader.Description === "Sorvik 2006 Expert", "the Reader's description");
check(inspector.SaveDir === "C:\\Sorvik 2006 Results\\Expert\\", "SaveDir");

inspector.Start();
check(inspector.TopRoot.Value === 0 && inspector.Base.Value === 220, "the module's own defaults");
inspector.BBWidth.Value = 4.5;
var pr = [];
for (var i = 0; i <= 50; ++i)
    pr.push(i);
var file = inspector.SaveDir + "script.t06";
inspector.SaveDataFile(file, [1, 2, 3], 3, [170, 187], 2, pr);

check(Number(reader.LoadFromFile(file)) !== 0, "the Reader takes the file");
check(reader.BBWidth.Value === 4.5 && reader.FileName() === file, "the bead width read back");
check(Number(CreateObject("Quolan06.Reader").LoadFromFile(file)) === 0, "the template's Reader refuses it");
reader.CloseModule();
inspector.CloseModule();
print("ok");
