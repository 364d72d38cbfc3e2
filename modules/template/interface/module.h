#pragma once
// The public face of every application module built on the module template:
// the Inspector (on-line inspection) and the Reader (a stored inspection),
// their members in binding order and their dispids. Each module's own header
// adds its class ids and ProgIDs (quolan06.h for the template's own module).
#include <com/picture.h>
#include <com/unknown.h>
#include <vb/bool.h>

#include <QString>
#include <cstdint>

namespace tmpl {

using namespace com::literals;

// The host creates it, hands it its notifier and hot-key manager, reads its
// identity and calls Start. Late-bound under the same names.
class _Inspector : public com::IUnknown {
public:
    static constexpr com::Guid iid = "07288c89-a286-42be-83c5-75f6cc5bdfaa"_guid;
    enum Dispid : int {
        DISPID_AppID = 1, DISPID_EnableAngle = 2, DISPID_EnableCoordinate = 3, DISPID_HKMan = 4,
        DISPID_InchFactor = 5, DISPID_InchFactorString = 6, DISPID_ExNotifier = 7, DISPID_Description = 8,
        DISPID_Icon = 9, DISPID_OutputNoiseLevel = 10, DISPID_SaveDir = 11, DISPID_Start = 12, DISPID_Title = 13,
    };

    virtual int32_t AppID() const = 0;
    virtual void EnableAngle(vb::Bool Flag) = 0;
    virtual void EnableCoordinate(vb::Bool Flag) = 0;
    virtual com::Ref<com::IUnknown> HKMan() const = 0;
    virtual void setHKMan(com::Ref<com::IUnknown> NewKeyMan) = 0;
    virtual float InchFactor() const = 0;
    virtual QString InchFactorString() const = 0;
    // Any object with a ModuleEnded method: it is called late-bound.
    virtual void setExNotifier(com::Ref<com::IUnknown> NewObject) = 0;
    virtual QString Description() const = 0;
    virtual com::Ref<com::IPicture> Icon() const = 0;
    // newLevel: per cent, 0 to 100.
    virtual void OutputNoiseLevel(int16_t newLevel) = 0;
    virtual QString SaveDir() const = 0;
    virtual void Start() = 0;
    virtual QString Title() const = 0;

protected:
    ~_Inspector() = default;
};

// The host creates it for a stored inspection data file and calls
// LoadFromFile. The first six slots are those of IDispatch.
class _Reader : public com::IUnknown {
public:
    static constexpr com::Guid iid = "09f54888-ecd1-4dd3-bad7-2823858b900f"_guid;
    enum Dispid : int {
        DISPID_LargeIcon = 7, DISPID_ExNotifier = 8, DISPID_SmallIcon = 9, DISPID_InchFactorString = 10,
        DISPID_InchFactor = 11, DISPID_LoadFromFile = 12, DISPID_AppID = 13, DISPID_Description = 14,
    };

    virtual com::Ref<com::IPicture> LargeIcon() const = 0;                 // 7
    virtual void setExNotifier(com::Ref<com::IUnknown> NewObject) = 0;    // 8
    virtual com::Ref<com::IPicture> SmallIcon() const = 0;                 // 9
    virtual QString InchFactorString() const = 0;                          // 10
    virtual float InchFactor() const = 0;                                  // 11
    // True (-1) when the file opened in the post-processing window.
    virtual vb::Bool LoadFromFile(QString& FileName) = 0;                  // 12
    virtual int32_t AppID() const = 0;                                     // 13
    virtual QString Description() const = 0;                               // 14

protected:
    ~_Reader() = default;
};

// The Reader's event interface: PPEnd (dispid 1), declared and never raised.
inline constexpr com::Guid DIID___Reader = "ecfd526f-b858-4c0e-a753-b0b7966a1e17"_guid;
inline constexpr int DISPID_PPEnd = 1;

} // namespace tmpl
