// The planar module from a script, as a host reaches it: both classes made by
// ProgID, their identity read, a planar file saved and opened again, and a
// file of the template's module refused.

var inspector = CreateObject("Golith06.Inspector");
var reader = CreateObject("Golith06.Reader");
check(inspector.AppID === 1 && reader.AppID === 1, "AppID 1");
check(inspector.Title === "Q2-TARVEN", "title");
check(inspector.Description === "Sorvik Inspection of Planar Butt Joints", "the Inspector's description");
check(reader.Description === "Sorvik 2006 Inspection of Planar Butt Joints", "the Reader's description");

var pr = [];
for (var i = 0; i <= 50; ++i)
    pr.push(i);
inspector.Start();
inspector.AboveWeld.Value = 1;
var planar = inspector.SaveDir + "Q2script.t06";
inspector.SaveDataFile(planar, [1, 2, 3], 3, [4, 5], 2, pr);
check(inspector.SaveDir === "C:\\Sorvik 2006 Results\\Planar\\", "SaveDir");
check(Number(reader.LoadFromFile(planar)) !== 0, "the planar Reader takes its own file");
check(reader.AboveWeld.Value === 1, "the above-weld option comes back");

var quolan = CreateObject("Quolan06.Inspector");
quolan.Start();
var other = quolan.SaveDir + "QLscript.t06";
quolan.SaveDataFile(other, [1, 2, 3], 3, [], 0, pr);
check(Number(CreateObject("Golith06.Reader").LoadFromFile(other)) === 0, "a file of the template's module is refused");
check(Number(CreateObject("Quolan06.Reader").LoadFromFile(planar)) === 0, "and the template's Reader refuses a planar file");
print("planar identity and files: ok");
