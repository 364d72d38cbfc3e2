// The B-scan control driven from JavaScript through the script host: one
// control placed by ProgID records a synthetic weld echo along the scan and
// saves it; a second one, placed for post-processing, loads the file, adds
// and renders a snapshot, reports its values and saves grabs.
#include "testsupport/buildfiles.h"
#include <com/create.h>
#include <com/scripthost.h>
#include <com/server.h>

#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A script run inside a ScriptHost does the driving, and the C++ around it judges the result. The
// controls ask for geometry, sampling and DAC through events whose arguments the script answers by
// writing their value members, so the handlers are connected before Initialize. Printed lines
// collect in out and are compared as one list, which checks order as well as content. The
// temporary folder carries weld.bsc from the first control to the second and the PNG grabs back to
// the C++ checks.
TEST(BScanScript, RecordSaveLoadAndSnapshot)
{
    // The script places its controls by ProgID, so the library has to be registered before it
    // runs.
    ASSERT_EQ(com::registerLibrary(testsupport::builtLibrary(u"Zunder35.so")), com::S_OK);
    QTemporaryDir dir;
    com::ScriptHost host;
    QStringList out, err;
    host.setOutput([&out](const QString& s) { out << s; });
    host.setErrorOutput([&err](const QString& s) { err << s; });
    // arg() puts the folder in place of %1. The echo index scales the sound path to the 400
    // samples: at pos 90, off is -10, the path is 10 mm, and 10 / 28.284 * 399 rounds to sample
    // 141 with height 700 - 300 = 400. WorkingMode is stored before BScan2 is placed, and the
    // "loaded" line shows it as 1.
    const QString program = QStringLiteral(R"(
        var dir = "%1";
        var win = CreateWindow("Inspection");
        win.Show();
        var bs = win.PlaceControl("ZUNDER35.Zunder35Ctrl.1", "BScan1");
        bs.GeometryRequest.connect(function (unit, length, thick, angle, skip) {
            unit.value = 0; length.value = 200; thick.value = 20; angle.value = 45; skip.value = 0;
        });
        bs.AScanInfoRequest.connect(function (range, rf, points) {
            print("range", range.toFixed(3));
            rf.value = false; points.value = 400;
        });
        bs.DACRequest.connect(function (mode, curve) {
            mode.value = 1;
            for (var i = 0; i < 400; ++i) curve.value[i] = 400 - Math.floor(i / 2);
        });
        print("initialized", bs.Initialize(), bs.HasDac);
        bs.StartScan();
        // A reflector 10 mm deep near 100 mm: its echo at the sample of its
        // sound path, strongest right over it and fading to either side.
        for (var pos = 0; pos <= 200; pos += 0.5) {
            var a = [];
            for (var i = 0; i < 400; ++i) a.push(8);
            var off = pos - 100;
            if (Math.abs(off) <= 15) {
                var path = Math.sqrt(10 * 10 + (10 + off) * (10 + off));
                var at = Math.round(path / (20 / Math.cos(Math.PI / 4)) * 399);
                if (at >= 0 && at < 400) a[at] = Math.round(700 - Math.abs(off) * 30);
            }
            bs.SetAScan(pos, a);
        }
        bs.StopScan();
        print("dirty", bs.Dirty);
        bs.SaveToFile(dir + "/weld.bsc");

        var win2 = CreateWindow("Evaluation");
        win2.Show();
        win2.SetSavedProperty("BScan2", "WorkingMode", 1);
        var pp = win2.PlaceControl("ZUNDER35.Zunder35Ctrl.1", "BScan2");
        pp.SnapshotMeasurement.connect(function (mode, pos1, pos2) {
            print("measurement", mode, pos1.toFixed(2), pos2.toFixed(2));
        });
        pp.SnapshotInfo.connect(function (normalized, gain, filter, position) {
            print("info", normalized, gain, filter, position);
        });
        print("loaded", pp.WorkingMode, pp.LoadFromFile(dir + "/weld.bsc"), pp.Initialized, pp.ScanLength);
        pp.AddSnapshot();
        print("snapshots", pp.SnapshotsCount);
        pp.GetSnapshot(1);
        print("grabs", saveImage(pp, dir + "/control.png"), saveImage(pp.SnapshotPicture, dir + "/snapshot.png"));
    )")
                                .arg(dir.path());
    ASSERT_TRUE(host.run(program)) << host.errorText().toStdString();
    EXPECT_TRUE(err.isEmpty()) << err.join(u'\n').toStdString();
    // The range is 20 mm / cos 45° = 28.284, printed while Initialize runs and so ahead of its
    // result. The measurement and info lines follow "snapshots 1", so adding the snapshot must not
    // raise them.
    const QStringList expected{
        QStringLiteral("range 28.284"),
        QStringLiteral("initialized true true"),
        QStringLiteral("dirty true"),
        QStringLiteral("loaded 1 true true 200"),
        QStringLiteral("snapshots 1"),
        QStringLiteral("measurement 0 -201.00 -1.00"),
        QStringLiteral("measurement 1 -1.00 -1.00"),
        QStringLiteral("info false 0 -20 1"),
        QStringLiteral("grabs true true"),
    };
    EXPECT_EQ(out, expected) << out.join(u'\n').toStdString();
    const QImage face(dir.filePath(QStringLiteral("control.png")));
    const QImage snapshot(dir.filePath(QStringLiteral("snapshot.png")));
    // An image that fails to load has size 0 x 0, so the size checks also catch a missing or
    // unreadable grab.
    EXPECT_EQ(face.size(), QSize(634, 259));
    EXPECT_EQ(snapshot.size(), QSize(634, 259));
    // The echo shows in the image: some pixel of the view is neither white nor the weakest level.
    int echo = 0;
    // The bounds cover 600 x 100 pixels, leaving 17 columns on either side of the 634, and must
    // follow any change in the picture's layout.
    for (int y = 79; y < 179; ++y)
        for (int x = 17; x < 617; ++x)
            echo += snapshot.pixelColor(x, y) != QColor(Qt::white) && snapshot.pixelColor(x, y) != QColor(224, 224, 224);
    EXPECT_GT(echo, 20);
    // The output handlers refer to out and err, which are destroyed before host; releasing here
    // happens while both still exist.
    host.releaseObjects();
}

} // namespace
