#pragma once
// The parameter set of an Inspector or a Reader: its InspParam objects by
// name, with one getter per parameter (MeasUnit has none). A set that lacks
// a parameter answers null for it (the Reader has no MicDia or Norm2Dac).
// The getters of Object and Inspector are ObjectParam and InspectorParam in
// C++; scripts reach every one under its own name.
#include "inspparam.h"
#include "moduledecl.h"

#include <QObject>
#include <QStringView>
#include <unordered_map>
#include <vector>

namespace tmpl {

class ParamSet : public QObject {
    Q_OBJECT
    Q_PROPERTY(tmpl::InspParam* AirBrnUS READ AirBrnUS)
    Q_PROPERTY(tmpl::InspParam* MicDia READ MicDia)
    Q_PROPERTY(tmpl::InspParam* JobNo READ JobNo)
    Q_PROPERTY(tmpl::InspParam* Date READ Date)
    Q_PROPERTY(tmpl::InspParam* Object READ ObjectParam)
    Q_PROPERTY(tmpl::InspParam* Manufacturer READ Manufacturer)
    Q_PROPERTY(tmpl::InspParam* InspSite READ InspSite)
    Q_PROPERTY(tmpl::InspParam* Company READ Company)
    Q_PROPERTY(tmpl::InspParam* Location READ Location)
    Q_PROPERTY(tmpl::InspParam* DrawNo READ DrawNo)
    Q_PROPERTY(tmpl::InspParam* WeldMethod READ WeldMethod)
    Q_PROPERTY(tmpl::InspParam* Material READ Material)
    Q_PROPERTY(tmpl::InspParam* SurfCond READ SurfCond)
    Q_PROPERTY(tmpl::InspParam* Inspector READ InspectorParam)
    Q_PROPERTY(tmpl::InspParam* Comments READ Comments)
    Q_PROPERTY(tmpl::InspParam* Specification READ Specification)
    Q_PROPERTY(tmpl::InspParam* ScanPos READ ScanPos)
    Q_PROPERTY(tmpl::InspParam* TransCor READ TransCor)
    Q_PROPERTY(tmpl::InspParam* TestClass READ TestClass)
    Q_PROPERTY(tmpl::InspParam* CorVal READ CorVal)
    Q_PROPERTY(tmpl::InspParam* Couplant READ Couplant)
    Q_PROPERTY(tmpl::InspParam* Scope READ Scope)
    Q_PROPERTY(tmpl::InspParam* ProbeName READ ProbeName)
    Q_PROPERTY(tmpl::InspParam* ProbeDelay READ ProbeDelay)
    Q_PROPERTY(tmpl::InspParam* ProbeAngle READ ProbeAngle)
    Q_PROPERTY(tmpl::InspParam* ProbeXValue READ ProbeXValue)
    Q_PROPERTY(tmpl::InspParam* ScanIndex READ ScanIndex)
    Q_PROPERTY(tmpl::InspParam* SkipNo READ SkipNo)
    Q_PROPERTY(tmpl::InspParam* Base READ Base)
    Q_PROPERTY(tmpl::InspParam* Coloring READ Coloring)
    Q_PROPERTY(tmpl::InspParam* WeldThick READ WeldThick)
    Q_PROPERTY(tmpl::InspParam* WeldWidth READ WeldWidth)
    Q_PROPERTY(tmpl::InspParam* PipeRadius READ PipeRadius)
    Q_PROPERTY(tmpl::InspParam* Root READ Root)
    Q_PROPERTY(tmpl::InspParam* MultiEcho READ MultiEcho)
    Q_PROPERTY(tmpl::InspParam* NoiseLevel READ NoiseLevel)
    Q_PROPERTY(tmpl::InspParam* AlarmStatus READ AlarmStatus)
    Q_PROPERTY(tmpl::InspParam* SviwCheck READ SviwCheck)
    Q_PROPERTY(tmpl::InspParam* SviwThreshold READ SviwThreshold)
    Q_PROPERTY(tmpl::InspParam* HeatAffectedZone READ HeatAffectedZone)
    Q_PROPERTY(tmpl::InspParam* WeldLength READ WeldLength)
    Q_PROPERTY(tmpl::InspParam* HasActiveDac READ HasActiveDac)
    Q_PROPERTY(tmpl::InspParam* Norm2Dac READ Norm2Dac)
    // The region and curvature of the mapping modules, the method and the
    // on-line colour scale's counts of the combined-scanning family.
    Q_PROPERTY(tmpl::InspParam* RegionDepth READ RegionDepth)
    Q_PROPERTY(tmpl::InspParam* RegionThick READ RegionThick)
    Q_PROPERTY(tmpl::InspParam* RegionWidth READ RegionWidth)
    Q_PROPERTY(tmpl::InspParam* PipeDiameter READ PipeDiameter)
    Q_PROPERTY(tmpl::InspParam* InspMethod READ InspMethod)
    Q_PROPERTY(tmpl::InspParam* ColorsNum READ ColorsNum)
    Q_PROPERTY(tmpl::InspParam* ColInt READ ColInt)
    Q_PROPERTY(tmpl::InspParam* ColStart READ ColStart)

public:
    explicit ParamSet(Module& module) : m_module(module) {}

    // The parameter of that name (without regard to case), or null.
    InspParam* param(QStringView name) const;
    bool paramsCreated() const { return m_paramsCreated; }

    InspParam* AirBrnUS() const { return param(u"AirBrnUS"); }
    InspParam* MicDia() const { return param(u"MicDia"); }
    InspParam* JobNo() const { return param(u"JobNo"); }
    InspParam* Date() const { return param(u"Date"); }
    InspParam* ObjectParam() const { return param(u"Object"); }
    InspParam* Manufacturer() const { return param(u"Manufacturer"); }
    InspParam* InspSite() const { return param(u"InspSite"); }
    InspParam* Company() const { return param(u"Company"); }
    InspParam* Location() const { return param(u"Location"); }
    InspParam* DrawNo() const { return param(u"DrawNo"); }
    InspParam* WeldMethod() const { return param(u"WeldMethod"); }
    InspParam* Material() const { return param(u"Material"); }
    InspParam* SurfCond() const { return param(u"SurfCond"); }
    InspParam* InspectorParam() const { return param(u"Inspector"); }
    InspParam* Comments() const { return param(u"Comments"); }
    InspParam* Specification() const { return param(u"Specification"); }
    InspParam* ScanPos() const { return param(u"ScanPos"); }
    InspParam* TransCor() const { return param(u"TransCor"); }
    InspParam* TestClass() const { return param(u"TestClass"); }
    InspParam* CorVal() const { return param(u"CorVal"); }
    InspParam* Couplant() const { return param(u"Couplant"); }
    InspParam* Scope() const { return param(u"Scope"); }
    InspParam* ProbeName() const { return param(u"ProbeName"); }
    InspParam* ProbeDelay() const { return param(u"ProbeDelay"); }
    InspParam* ProbeAngle() const { return param(u"ProbeAngle"); }
    InspParam* ProbeXValue() const { return param(u"ProbeXValue"); }
    InspParam* ScanIndex() const { return param(u"ScanIndex"); }
    InspParam* SkipNo() const { return param(u"SkipNo"); }
    InspParam* Base() const { return param(u"Base"); }
    InspParam* Coloring() const { return param(u"Coloring"); }
    InspParam* WeldThick() const { return param(u"WeldThick"); }
    InspParam* WeldWidth() const { return param(u"WeldWidth"); }
    InspParam* PipeRadius() const { return param(u"PipeRadius"); }
    InspParam* Root() const { return param(u"Root"); }
    InspParam* MultiEcho() const { return param(u"MultiEcho"); }
    InspParam* NoiseLevel() const { return param(u"NoiseLevel"); }
    InspParam* AlarmStatus() const { return param(u"AlarmStatus"); }
    InspParam* SviwCheck() const { return param(u"SviwCheck"); }
    InspParam* SviwThreshold() const { return param(u"SviwThreshold"); }
    InspParam* HeatAffectedZone() const { return param(u"HeatAffectedZone"); }
    InspParam* WeldLength() const { return param(u"WeldLength"); }
    InspParam* HasActiveDac() const { return param(u"HasActiveDac"); }
    InspParam* Norm2Dac() const { return param(u"Norm2Dac"); }
    InspParam* RegionDepth() const { return param(u"RegionDepth"); }
    InspParam* RegionThick() const { return param(u"RegionThick"); }
    InspParam* RegionWidth() const { return param(u"RegionWidth"); }
    InspParam* PipeDiameter() const { return param(u"PipeDiameter"); }
    InspParam* InspMethod() const { return param(u"InspMethod"); }
    InspParam* ColorsNum() const { return param(u"ColorsNum"); }
    InspParam* ColInt() const { return param(u"ColInt"); }
    InspParam* ColStart() const { return param(u"ColStart"); }

protected:
    // Creates one parameter: type, then name.
    InspParam* addParam(const QString& name, int32_t type);
    void releaseParamSet();

    Module& m_module;
    std::vector<com::Ref<InspParam>> m_params;
    bool m_paramsCreated = false;

private:
    // Names without regard to case (they are ASCII).
    struct NameHash {
        using is_transparent = void;
        size_t operator()(QStringView name) const noexcept;
    };
    struct NameEqual {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const noexcept
        {
            return a.compare(b, Qt::CaseInsensitive) == 0;
        }
    };
    // The first parameter of each name, as m_params held them when the
    // names had last been set; the window's tick asks for a dozen a time.
    struct ByName {
        std::unordered_map<QString, InspParam*, NameHash, NameEqual> params;
        const com::Ref<InspParam>* data = nullptr;
        size_t size = 0;
        uint64_t renames = ~uint64_t(0);
    };
    mutable ByName m_byName;
};

} // namespace tmpl
