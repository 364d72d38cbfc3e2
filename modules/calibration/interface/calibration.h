#pragma once
// The calibration module, Calibration: the airborne ultrasound velocity and
// the zero offset of the acoustic positioning from a short and a long base.
// Its Inspector has no Reader, no data file and no wizard; the host starts it
// only. Ids and the slots of its _Inspector.
#include <com/unknown.h>

#include <vb/variant.h>

#include <QString>

namespace calibration {

using namespace com::literals;

inline constexpr com::Guid LIBID_Calibration = "6b1f0e52-8d3a-4c07-b9e4-2f5a7c91d3e8"_guid;
inline constexpr com::Guid CLSID_Inspector = "a42c7d19-5e86-4b3f-8c21-9d0e6f47b5a2"_guid;
inline constexpr const char* kInspectorProgId = "Calibration.Inspector";

// Late-bound under the same names; the slots in this order.
class _Inspector : public com::IUnknown {
public:
    static constexpr com::Guid iid = "e7d3a8b4-1c29-4f6e-a05b-38c9d2e71f64"_guid;
    enum Dispid : int {
        DISPID_EnableAngle = 1, DISPID_EnableCoordinate = 2, DISPID_InchFactor = 3, DISPID_InchFactorString = 4,
        DISPID_Start = 5, DISPID_ExNotifier = 6, DISPID_HKMan = 7,
    };

    virtual void EnableAngle(vb::Bool Flag) = 0;
    virtual void EnableCoordinate(vb::Bool Flag) = 0;
    virtual float InchFactor() const = 0;
    virtual QString InchFactorString() const = 0;
    virtual void Start() = 0;
    // Any object with a ModuleEnded method: it is called late-bound.
    virtual void setExNotifier(com::Ref<com::IUnknown> NewObject) = 0;
    virtual com::Ref<com::IUnknown> HKMan() const = 0;
    virtual void setHKMan(com::Ref<com::IUnknown> NewKeyMan) = 0;

protected:
    ~_Inspector() = default;
};

} // namespace calibration
