// The stored pulser-receiver values on the floor-map module's instrument sheet, with the module's language
// library and label tables: the unit, the reject in RF and FFT, the curve lines, the band, the firing line and
// gate A alarm of element 35, DGS, and the label tables' codes.
#include "module_nerrin.h"
#include "nerrin.h"

#include <module1.h>
#include <prsettings.h>

#include <system/setup.h>
#include <testsupport/buildfiles.h>

#include <gtest/gtest.h>

namespace nerrin06 {
namespace {

using tmpl::PRSettings;
using tmpl::SettingsForm;

// Gives each test a module context of its own, reset before and after, with the language library
// and label tables loaded into it. sheet() turns a handful of stored values into the text of one
// sheet item.
class FloorMapSheet : public ::testing::Test {
protected:
    // The data root is laid out once for the whole suite; an empty result counts as success.
    static void SetUpTestSuite() { ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty()); }
    FloorMapSheet()
    {
        // The reset has to come first: the language and tables loaded next must land in the
        // context that text() and sheet() read.
        nerrinModule().resetContext();
        tmpl::LoadLanguage(nerrinModule());
        tmpl::InitLabelTables(nerrinModule().context());
    }
    ~FloorMapSheet() override { nerrinModule().resetContext(); }
    static QString text(int id) { return tmpl::LangString(nerrinModule().context(), id); }
    static QString sheet(const std::vector<std::pair<int, float>>& set, int item, const char* unit = "mm")
    {
        // Elements the case doesn't name stay 0, so every case also relies on zeros elsewhere.
        PRSettings::Values v{};
        for (auto [k, value] : set)
            v[size_t(k)] = value;
        const tmpl::SettingItem it = PRSettings(v, QString::fromLatin1(unit), nerrinModule().context())
                                         .item(item, SettingsForm::Sheet);
        QString s = it.label;
        for (const tmpl::SettingPiece& p : it.pieces)
            s += p.sheetText();
        // A hidden item gives this fixed text whatever its label and pieces hold.
        return it.shown ? s : QStringLiteral("(not shown)");
    }
};

TEST_F(FloorMapSheet, TheItemsOfTheSheet)
{
    // The expected strings below come from text() too, so an unloaded library could make both
    // sides agree on wrong text. This literal rules that out.
    ASSERT_EQ(text(139), QStringLiteral("Gain:")) << "the library's sheet texts";
    struct Case {
        const char* what;
        std::vector<std::pair<int, float>> values;
        const char* unit;
        int item;
        QString shown;
    };
    // Element 35 feeds two items: 31 gives firing level 3 on item 13 and the alarm on item 29,
    // while 1 hides item 13. The reject cases store 20 in element 9 yet expect 0, because element
    // 8 is 3 or 4.
    const Case cases[] = {
        {"range in inches", {{11, 2.5f}}, "in", 5, text(140) + " 2.5  in"},
        {"velocity in inches", {{3, 0.128f}}, "in", 4, text(143) + " 0.128  in/ms"},
        {"reject 0 in RF", {{8, 3}, {9, 20}}, "mm", 3, text(141) + " 0  %"},
        {"reject 0 in FFT", {{8, 4}, {9, 20}}, "mm", 3, text(141) + " 0  %"},
        {"curve lines in RF", {{8, 3}, {42, 4}}, "mm", 35, text(185) + text(126)},
        {"broad band", {{7, 0}}, "mm", 15, text(156) + "BB"},
        {"band-pass 2.5 MHz", {{7, 2.5f}}, "mm", 15, text(156) + "2.5 MHz"},
        {"firing level 3", {{35, 31}}, "mm", 13, text(154) + "3"},
        {"gate A alarm on", {{35, 31}}, "mm", 29, text(166) + text(126)},
        {"no firing line", {{35, 1}}, "mm", 13, "(not shown)"},
        {"DGS", {{40, 4}}, "mm", 34, text(186)},
        {"no points line in DGS", {{40, 4}, {41, 5}}, "mm", 36, "(not shown)"},
        {"tuning off", {{14, 0}}, "mm", 10, text(150) + "OFF"},
        {"tuning without a label", {{14, 40}}, "mm", 10, text(150)},
        {"spike", {{5, 108}}, "mm", 11, text(149) + QString::fromUtf8("Spike (250 µJ)")},
        {"pulse width 0", {{5, 0}}, "mm", 11, text(149) + "600 nS"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(sheet(k.values, k.item, k.unit), k.shown);
    }
}

} // namespace
} // namespace nerrin06
