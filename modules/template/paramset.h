/*
 * Holds a list of shared parameter objects and answers for them by name, to C++ through one getter
 * per known parameter and to scripts through read-only properties. Derived classes fill the list
 * with addParam() and empty it with releaseParamSet(). Each lookup first brings a private index in
 * step with the list, then reads a pointer from it, so the list can change at any time between
 * lookups without a separate call to announce it. The pointers handed out do not own their
 * objects; the list does.
 */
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
#include <array>
#include <unordered_map>
#include <vector>

namespace tmpl {

// The properties have no WRITE part: a script fetches the parameter object and changes the value
// on that. The types are spelled with their namespace because moc records the type name as it is
// written here.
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

    // The getters, each of which keeps the parameter it found.
    enum class Getter {
        // The values count up from 0 without gaps, because getter() uses them as indexes into the
        // arrays of ByName. JobNo, for example, is 2 and owns getters[2] and found[2].
        AirBrnUS,
        MicDia,
        JobNo,
        Date,
        ObjectParam,
        Manufacturer,
        InspSite,
        Company,
        Location,
        DrawNo,
        WeldMethod,
        Material,
        SurfCond,
        InspectorParam,
        Comments,
        Specification,
        ScanPos,
        TransCor,
        TestClass,
        CorVal,
        Couplant,
        Scope,
        ProbeName,
        ProbeDelay,
        ProbeAngle,
        ProbeXValue,
        ScanIndex,
        SkipNo,
        Base,
        Coloring,
        WeldThick,
        WeldWidth,
        PipeRadius,
        Root,
        MultiEcho,
        NoiseLevel,
        AlarmStatus,
        SviwCheck,
        SviwThreshold,
        HeatAffectedZone,
        WeldLength,
        HasActiveDac,
        Norm2Dac,
        RegionDepth,
        RegionThick,
        RegionWidth,
        PipeDiameter,
        InspMethod,
        ColorsNum,
        ColInt,
        ColStart,
        // Stands last so that it equals the number of getters, 51 here, and sizes both arrays. A
        // new getter goes above it.
        Count
    };

public:
    // Only a reference to the module is kept, so the module must outlive the set. The set starts
    // empty.
    explicit ParamSet(Module& module) : m_module(module) {}

    // The parameter of that name (without regard to case), or null.
    InspParam* param(QStringView name) const;
    // Tells whether a derived class has marked its set as created; releaseParamSet() takes the
    // mark back.
    bool paramsCreated() const { return m_paramsCreated; }

    // In each getter the enumerator and the text must belong together. The text is searched only
    // on the first call after an index rebuild; later calls go by the enumerator alone, so two
    // getters sharing an enumerator would both return whichever parameter was asked for first.
    InspParam* AirBrnUS() const { return getter(Getter::AirBrnUS, u"AirBrnUS"); }
    InspParam* MicDia() const { return getter(Getter::MicDia, u"MicDia"); }
    InspParam* JobNo() const { return getter(Getter::JobNo, u"JobNo"); }
    InspParam* Date() const { return getter(Getter::Date, u"Date"); }
    // Searches for "Object", the name the parameter carries in the list, and not for the C++ name
    // of the getter. InspectorParam() does the same with "Inspector".
    InspParam* ObjectParam() const { return getter(Getter::ObjectParam, u"Object"); }
    InspParam* Manufacturer() const { return getter(Getter::Manufacturer, u"Manufacturer"); }
    InspParam* InspSite() const { return getter(Getter::InspSite, u"InspSite"); }
    InspParam* Company() const { return getter(Getter::Company, u"Company"); }
    InspParam* Location() const { return getter(Getter::Location, u"Location"); }
    InspParam* DrawNo() const { return getter(Getter::DrawNo, u"DrawNo"); }
    InspParam* WeldMethod() const { return getter(Getter::WeldMethod, u"WeldMethod"); }
    InspParam* Material() const { return getter(Getter::Material, u"Material"); }
    InspParam* SurfCond() const { return getter(Getter::SurfCond, u"SurfCond"); }
    InspParam* InspectorParam() const { return getter(Getter::InspectorParam, u"Inspector"); }
    InspParam* Comments() const { return getter(Getter::Comments, u"Comments"); }
    InspParam* Specification() const { return getter(Getter::Specification, u"Specification"); }
    InspParam* ScanPos() const { return getter(Getter::ScanPos, u"ScanPos"); }
    InspParam* TransCor() const { return getter(Getter::TransCor, u"TransCor"); }
    InspParam* TestClass() const { return getter(Getter::TestClass, u"TestClass"); }
    InspParam* CorVal() const { return getter(Getter::CorVal, u"CorVal"); }
    InspParam* Couplant() const { return getter(Getter::Couplant, u"Couplant"); }
    InspParam* Scope() const { return getter(Getter::Scope, u"Scope"); }
    InspParam* ProbeName() const { return getter(Getter::ProbeName, u"ProbeName"); }
    InspParam* ProbeDelay() const { return getter(Getter::ProbeDelay, u"ProbeDelay"); }
    InspParam* ProbeAngle() const { return getter(Getter::ProbeAngle, u"ProbeAngle"); }
    InspParam* ProbeXValue() const { return getter(Getter::ProbeXValue, u"ProbeXValue"); }
    InspParam* ScanIndex() const { return getter(Getter::ScanIndex, u"ScanIndex"); }
    InspParam* SkipNo() const { return getter(Getter::SkipNo, u"SkipNo"); }
    InspParam* Base() const { return getter(Getter::Base, u"Base"); }
    InspParam* Coloring() const { return getter(Getter::Coloring, u"Coloring"); }
    InspParam* WeldThick() const { return getter(Getter::WeldThick, u"WeldThick"); }
    InspParam* WeldWidth() const { return getter(Getter::WeldWidth, u"WeldWidth"); }
    InspParam* PipeRadius() const { return getter(Getter::PipeRadius, u"PipeRadius"); }
    InspParam* Root() const { return getter(Getter::Root, u"Root"); }
    InspParam* MultiEcho() const { return getter(Getter::MultiEcho, u"MultiEcho"); }
    InspParam* NoiseLevel() const { return getter(Getter::NoiseLevel, u"NoiseLevel"); }
    InspParam* AlarmStatus() const { return getter(Getter::AlarmStatus, u"AlarmStatus"); }
    InspParam* SviwCheck() const { return getter(Getter::SviwCheck, u"SviwCheck"); }
    InspParam* SviwThreshold() const { return getter(Getter::SviwThreshold, u"SviwThreshold"); }
    InspParam* HeatAffectedZone() const { return getter(Getter::HeatAffectedZone, u"HeatAffectedZone"); }
    InspParam* WeldLength() const { return getter(Getter::WeldLength, u"WeldLength"); }
    InspParam* HasActiveDac() const { return getter(Getter::HasActiveDac, u"HasActiveDac"); }
    InspParam* Norm2Dac() const { return getter(Getter::Norm2Dac, u"Norm2Dac"); }
    InspParam* RegionDepth() const { return getter(Getter::RegionDepth, u"RegionDepth"); }
    InspParam* RegionThick() const { return getter(Getter::RegionThick, u"RegionThick"); }
    InspParam* RegionWidth() const { return getter(Getter::RegionWidth, u"RegionWidth"); }
    InspParam* PipeDiameter() const { return getter(Getter::PipeDiameter, u"PipeDiameter"); }
    InspParam* InspMethod() const { return getter(Getter::InspMethod, u"InspMethod"); }
    InspParam* ColorsNum() const { return getter(Getter::ColorsNum, u"ColorsNum"); }
    InspParam* ColInt() const { return getter(Getter::ColInt, u"ColInt"); }
    InspParam* ColStart() const { return getter(Getter::ColStart, u"ColStart"); }

protected:
    // Creates one parameter: type, then name.
    InspParam* addParam(const QString& name, int32_t type);
    // Gives up the set's references. Pointers fetched earlier from param() or a getter must not be
    // used afterwards unless the caller holds a reference of its own.
    void releaseParamSet();

    // Passed on to every parameter that addParam() makes.
    Module& m_module;
    // Owns the parameters. Their order matters: of two with the same name, the earlier one answers
    // the lookups.
    std::vector<com::Ref<InspParam>> m_params;
    // Kept apart from the list itself, so an empty list and a set not yet created can be told
    // apart.
    bool m_paramsCreated = false;

private:
    // Names without regard to case (they are ASCII).
    struct NameHash {
        using is_transparent = void;
        // Must give equal results for any two names that NameEqual calls equal, otherwise find()
        // would search the wrong bucket.
        size_t operator()(QStringView name) const noexcept;
    };
    // Hash and equality both declare is_transparent; unordered_map needs it in both before find()
    // accepts a QStringView, which spares building a QString for each lookup.
    struct NameEqual {
        using is_transparent = void;
        // Names of different length are unequal at once. Pure ASCII names are compared character
        // by character, and the first character beyond ASCII hands the whole comparison to Qt.
        bool operator()(QStringView a, QStringView b) const noexcept;
    };
    // The first parameter of each name, as m_params held them when the
    // names had last been set; the window's tick asks for a dozen a time.
    struct ByName {
        // The keys are strings of the index's own, but the pointers are borrowed from m_params.
        // They hold good only while the marks below match, which is why byName() comes before each
        // use.
        std::unordered_map<QString, InspParam*, NameHash, NameEqual> params;
        // What each getter found since then (a getter asks at its first call).
        std::array<InspParam*, size_t(Getter::Count)> getters{};
        // Needed beside the pointer because null is a valid answer: found[i] false means not asked
        // yet, while true with a null pointer means asked and absent.
        std::array<bool, size_t(Getter::Count)> found{};
        // Together with size and renames this marks the state the index was built from. A push
        // that moves the vector's buffer changes data, a push within its capacity changes size,
        // and a new name on an existing parameter changes neither, so it has to show in renames.
        const com::Ref<InspParam>* data = nullptr;
        size_t size = 0;
        // Starts at the largest value and not at 0. An empty vector may also have null data and
        // size 0, so this mark is what makes the first call build the index.
        uint64_t renames = ~uint64_t(0);
    };
    // Mutable because the const lookups refresh it. Even const calls therefore write to the
    // object, and two threads need a lock between them before they look up in the same set.
    mutable ByName m_byName;
    // m_byName as m_params and their names are now.
    ByName& byName() const;
    // Returns the kept answer for g, or searches for name once and keeps the result, null
    // included.
    InspParam* getter(Getter g, QStringView name) const;
};

} // namespace tmpl
