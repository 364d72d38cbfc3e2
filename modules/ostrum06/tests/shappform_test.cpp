// The flat module's attenuation window on its own scans: the window of method
// 2, no arc under the microphones, the dB legend and the attenuation ruler, and
// a scan the map refuses.
#include "ppform_ostrum.h"

#include <modules/vendal06/tests/pefixture.h>
#include <fakes.h>

#include <forms/picturebox.h>

namespace ostrum06 {
namespace {

class FlatShadow : public vendal06::test::PulseEchoPP {
protected:
    void saveShadow(std::initializer_list<std::pair<const char*, vb::Variant>> values = {}, QObject* control = nullptr)
    {
        std::vector<std::pair<const char*, vb::Variant>> all(values);
        all.emplace_back("InspMethod", int16_t(vendal06::imAttenuation));
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot).writeString(u"Metric", QStringLiteral("mm"));
        auto inspector = com::make<vendal06::Inspector>();
        inspector->Start();
        for (const auto& [name, v] : all)
            inspector->param(QString::fromLatin1(name))->setValue(v);
        vendal06::test::PEOnlineMap online(true);
        online.Load();
        inspector->SaveDataFile(vendal06::test::kPEFile, control ? control : online.map, pr);
        online.Unload();
        inspector->CloseModule();
    }
    vendal06::ShaPPForm* window()
    {
        return qobject_cast<vendal06::ShaPPForm*>(vendal06::vendalModule().postProcessingWindow.get());
    }
};

TEST_F(FlatShadow, AnAttenuationScanOpensTheModulesWindowWithoutAnArcAndWithTheLegend)
{
    saveShadow({{"Base", 220.0f}});
    ASSERT_TRUE(open());
    ASSERT_NE(dynamic_cast<ShaPPForm*>(window()), nullptr);
    vendal06::ShaPPForm& s = *window();
    EXPECT_TRUE(s.Visible());
    EXPECT_FLOAT_EQ(s.SurfaceBase, 0) << "no arc on a flat piece";
    const double ys[] = {3.0, 79.05, 139.45, 187.44, 225.55, 279.87, 335.77, 369.05};
    ASSERT_EQ(s.legendRows().size(), 8u);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(s.legendRows()[i].second, ys[i], 0.006) << s.legendRows()[i].first.toStdString();
    const lornet::SharedSettings& scale = lornet::shared();
    EXPECT_FLOAT_EQ(scale.bottomRuler.LeftValue, 0);
    EXPECT_FLOAT_EQ(std::abs(scale.bottomRuler.RightValue), 40);
    EXPECT_TRUE(s.MyColorScalePicture->Visible());
    EXPECT_TRUE(boxes().shown().empty());
}

TEST_F(FlatShadow, AScanTheMapRefusesOpensNoWindow)
{
    tmpl::test::AppendingControl other;
    other.data = "no shadow map";
    saveShadow({}, &other);
    EXPECT_FALSE(open());
    ASSERT_NE(window(), nullptr);
    EXPECT_FALSE(window()->isLoaded());
    EXPECT_TRUE(window()->legendRows().empty());
    EXPECT_EQ(vendal06::vendalModule().vendal().ImageDataLoaded, vb::False);
    EXPECT_TRUE(boxes().shown().empty());
}

} // namespace
} // namespace ostrum06
