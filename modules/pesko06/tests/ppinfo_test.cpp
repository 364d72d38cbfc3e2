// The information pages of a stored TOFD scan: the set-up values rounded in
// the file's unit, the averaging and direction texts, the two probe names with
// their character set, and Close and Escape giving the window back.
#include "frmback_pesko.h"
#include "module_pesko.h"
#include "pesko.h"
#include "ppinfo_pesko.h"

#include "fakes.h"
#include "modulefixture.h"

#include <inspparam.h>
#include <module1.h>
#include <ppwindow.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/testing.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>

namespace pesko06 {
namespace {

// Every test here saves a file through a started inspector, loads it into a new Reader and opens a
// page on that reader, so a value passes through saving and loading before it is compared.
class TofdInfoPages : public tmpl::test::ModuleFixture<Inspector> {
protected:
    static void SetUpTestSuite()
    {
        // The base suite is set up first, then the library that supplies the pages' outside
        // controls; a failed registration is reported as a fatal failure of the suite's set-up.
        ModuleFixture::SetUpTestSuite();
        ASSERT_EQ(com::registerLibrary(testsupport::builtLibrary(u"Brantle06.so")), com::S_OK);
    }
    TofdInfoPages() : ModuleFixture(peskoModule())
    {
        // Both hooks stay empty while a test runs. showBefore already holds the old
        // post-processing hook, since member initialisers run before this body.
        peskoModule().showWizard = nullptr;
        peskoModule().showPostProcessing = nullptr;
        window.Load();
        window.Show();
    }
    ~TofdInfoPages() override
    {
        window.Unload();
        peskoModule().showPostProcessing = showBefore;
        // This hook gets the module's ShowWizard directly, while the one above gets its saved
        // value back.
        peskoModule().showWizard = ShowWizard;
    }
    // A file saved with these values, read back.
    com::Ref<Reader> stored(const char* metric, std::initializer_list<std::pair<const char*, vb::Variant>> values,
                            const std::function<void(Inspector&)>& more = {})
    {
        // The unit is set ahead of started(), so the inspector comes up with it already in place.
        setCommon(u"Metric", metric);
        auto inspector = started();
        for (const auto& [name, v] : values)
            inspector->param(QString::fromLatin1(name))->setValue(v);
        // Runs after the plain values and before the save, for what a name and value pair cannot
        // carry, such as a text with its character set.
        if (more)
            more(*inspector);
        vb::Array<uint8_t> scan(0, 0);
        vb::Array<float> pr(0, 50);
        const QString file = inspector->SaveDir() + QStringLiteral("info.t06");
        inspector->SaveDataFile(file, scan, 1, {}, 0, pr);
        // A failed load is recorded but does not stop the test; the reader is returned either way.
        auto reader = com::make<Reader>();
        QString name = file;
        EXPECT_TRUE(reader->LoadFromFile(name));
        return reader;
    }
    template <class Page>
    void open(Page& page, Reader& reader)
    {
        // The window is disabled first, as it would be beneath an open page. Without this the
        // later checks that closing enables it again would pass by themselves.
        window.setEnabled(false);
        // Load comes before the two attachments and Show comes last, so the page is filled by the
        // time it appears.
        page.Load();
        page.AttachWindow(window);
        page.AttachReader(reader);
        page.Show();
    }
    static QString textOf(const com::Ref<com::IUnknown>& box) { return tmpl::PPWindow::boxText(box); }
    // Expected wording is looked up by number in the module's own strings, so the checks do not
    // depend on the language in use.
    QString text(int id) const { return tmpl::LangString(peskoModule().context(), id); }

    std::function<bool(tmpl::Reader&)> showBefore = peskoModule().showPostProcessing;
    forms::test::Harness harness;
    forms::Form window;
};

TEST_F(TofdInfoPages, TheSetUpInTheFilesUnit)
{
    struct Case {
        const char* metric;
        float regionLength;
        const char* shown;
    };
    // Millimetres are shown whole, with a half going to the even neighbour, so 2.5 gives 2. Inches
    // keep two decimals, so 7.874 gives 7.87.
    for (const Case& c : {Case{"mm", 200.4f, "200 mm"}, Case{"mm", 2.5f, "2 mm"}, Case{"in", 7.874f, "7.87 in"}}) {
        SCOPED_TRACE(c.shown);
        auto reader = stored(c.metric, {{"RegionLength", c.regionLength}, {"Avg", 2.0f}, {"AlongWeld", int16_t(1)}});
        PPSetup page;
        open(page, *reader);
        EXPECT_EQ(textOf(page.EditBox[2]), QString::fromLatin1(c.shown));
        EXPECT_EQ(textOf(page.EditBox[0]), text(634));
        EXPECT_EQ(textOf(page.EditBox[6]), text(951));
        // AlongWeld 1 shows Picture10 and hides Picture12; the test with -1 expects the reverse.
        EXPECT_TRUE(vb::CBool(com::invoke(page.Picture10.get(), u"Visible", com::CallKind::Get)));
        EXPECT_FALSE(vb::CBool(com::invoke(page.Picture12.get(), u"Visible", com::CallKind::Get)));
        page.Unload();
    }
    // 250.5 and 251.5 are one apart but come out two apart, as 250 and 252. Rounding halves up
    // would give 251 and 252, so this pair tells the two rules apart.
    auto reader = stored("mm", {{"Base1", 250.5f}, {"Base2", 251.5f}, {"Tck", 40.0f}, {"RegionWidth", 20.5f}});
    PPSetup page;
    open(page, *reader);
    EXPECT_EQ(textOf(page.EditBox[3]), QStringLiteral("250 mm")) << "halves to even";
    EXPECT_EQ(textOf(page.EditBox[4]), QStringLiteral("252 mm"));
    EXPECT_EQ(textOf(page.EditBox[1]), QStringLiteral("40 mm"));
    EXPECT_EQ(textOf(page.EditBox[5]), QStringLiteral("20 mm"));
    EXPECT_EQ(page.Caption(), QStringLiteral("Sorvik Inspection Setup"));
    EXPECT_TRUE(page.TopMost()) << "on top of the window";
    page.Unload();
}

// The sketch of the scan's direction drawn whole in the page's box, its
// frame's right edge inside it as its left one.
TEST_F(TofdInfoPages, TheDirectionSketchShowsWhole)
{
    for (const int16_t along : {int16_t(1), int16_t(-1)}) {
        SCOPED_TRACE(along);
        auto reader = stored("mm", {{"AlongWeld", along}});
        PPSetup page;
        open(page, *reader);
        const QImage shown =
            forms::test::grab(*page.controlNamed(QLatin1String(along == 1 ? "Picture10" : "Picture12")));
        // Counts the columns from "from" up to but not including "to" in which more than a third
        // of the pixels are navy. At a height of 60 a column needs at least 21, so short strokes
        // do not count as an edge. The colour limits leave room for blended pixels.
        const auto frameEdges = [&](int from, int to) {
            int edges = 0;
            for (int x = from; x < to; ++x) {
                int navy = 0;
                for (int y = 0; y < shown.height(); ++y) {
                    const QColor c = shown.pixelColor(x, y);
                    navy += c.blue() > 90 && c.red() < 60 && c.green() < 60;
                }
                edges += navy > shown.height() / 3;
            }
            return edges;
        };
        EXPECT_GT(frameEdges(0, shown.width() / 2), 0) << "the left edge";
        // A frame line drawn just past the box's last column would be clipped away and leave this
        // count at 0.
        EXPECT_GT(frameEdges(shown.width() / 2, shown.width()), 0) << "the right edge";
        page.Unload();
    }
}

TEST_F(TofdInfoPages, UnknownAveragingAndTheOtherDirection)
{
    // Avg 5 stands for a value without a text of its own, in contrast to the 2 used above.
    auto reader = stored("mm", {{"Avg", 5.0f}, {"AlongWeld", int16_t(-1)}});
    PPSetup page;
    open(page, *reader);
    EXPECT_EQ(textOf(page.EditBox[0]), QString()) << "the box left empty";
    EXPECT_EQ(textOf(page.EditBox[6]), text(952));
    EXPECT_FALSE(vb::CBool(com::invoke(page.Picture10.get(), u"Visible", com::CallKind::Get)));
    EXPECT_TRUE(vb::CBool(com::invoke(page.Picture12.get(), u"Visible", com::CallKind::Get)));
    // Escape closes it and gives the window back.
    auto* escape = static_cast<forms::CommandButton*>(page.controlNamed(QStringLiteral("Command2")));
    // The button's signal is raised directly, so the handler is tested here and not the way from
    // the key to the button.
    emit escape->Click();
    EXPECT_FALSE(page.isLoaded());
    EXPECT_TRUE(window.Enabled());
}

TEST_F(TofdInfoPages, TheTwoProbesWithTheirCharacterSet)
{
    // The second name goes in through an edit box because its text and character set have to be
    // stored together; 204 is the Windows number for Russian.
    auto reader = stored("mm", {{"ProbeName1", QStringLiteral("TX-1")}}, [](Inspector& i) {
        tmpl::test::FakeEditBox box;
        box.type(QStringLiteral("Зонд-2"), 204);
        i.ProbeName2()->SetTextValue(&box);
    });
    PPProbe page;
    open(page, *reader);
    EXPECT_EQ(textOf(page.EditBox1), QStringLiteral("TX-1"));
    EXPECT_EQ(reader->ProbeName2()->text(), QStringLiteral("Зонд-2"));
    EXPECT_EQ(vb::CInt(com::invoke(com::invoke(page.EditBox2.get(), u"Font", com::CallKind::Get), u"Charset",
                                   com::CallKind::Get)),
              204);
    // The page's text is passed through another edit box with the same character set, so the
    // comparison is of the letters as displayed and not of the string the control holds.
    tmpl::test::FakeEditBox shown;
    shown.setText(textOf(page.EditBox2));
    shown.font().setCharset(204);
    EXPECT_EQ(shown.shown(), QStringLiteral("Зонд-2"));
    EXPECT_EQ(static_cast<forms::Label*>(page.controlNamed(QStringLiteral("Label6")))->Caption(), text(122));
    EXPECT_EQ(static_cast<forms::Label*>(page.controlNamed(QStringLiteral("Label1")))->Caption(),
              QStringLiteral("Probe 2:"));
    // The other way to close the page, this time through a simulated click, must enable the window
    // just as Command2 does.
    forms::test::click(*page.controlNamed(QStringLiteral("CmdButton1")));
    EXPECT_FALSE(page.isLoaded());
    EXPECT_TRUE(window.Enabled());
}

} // namespace
} // namespace pesko06
