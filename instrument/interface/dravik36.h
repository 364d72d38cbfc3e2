#pragma once
// The instrument library's public classes as a client sees them: ids, the
// interfaces of the adjustable parameter, the notification object and the
// DAC point list, and the dispids and events that go with them.
#include <com/unknown.h>
#include <vb/array.h>

#include <QString>
#include <cstdint>

namespace dravik36 {

using namespace com::literals;

inline constexpr com::Guid LIBID_Dravik36 = "0e880434-5e21-4508-a506-eb6b6165d153"_guid;
// The instrument class itself comes with the board driver.
inline constexpr com::Guid CLSID_Instrument = "b0be2a19-6ff8-4a20-a775-36c9f4b5cb7a"_guid;
inline constexpr com::Guid CLSID_PRProperty = "71fa1b92-22f2-4a05-b013-b6cc99526010"_guid;
inline constexpr com::Guid CLSID_PRNotify = "8eb390a8-62d8-496e-8dbb-73ca2e70a21e"_guid;
inline constexpr com::Guid CLSID_DACData = "2bca8d0c-bdbc-46d8-92d7-debbe7e40daa"_guid;

inline constexpr const char* kInstrumentProgId = "Dravik36.Instrument";
inline constexpr const char* kPRNotifyProgId = "Dravik36.PRNotify";

// One adjustable instrument setting. Value is the default member (dispid 0).
// Events (signals of the object): ValueChanged(), DisabledMessage().
class _PRProperty : public com::IUnknown {
public:
    static constexpr com::Guid iid = "783096c5-2218-46c7-bbf8-22ec70836147"_guid;
    enum Dispid : int {
        DISPID_Value = 0, DISPID_ParamControl = 1, DISPID_CaptionLabel = 2, DISPID_SaveRegString = 3,
        DISPID_SetMenus = 4, DISPID_MaxValue = 5, DISPID_MinValue = 6, DISPID_ValueDisplay = 7,
    };

    // The parameter control whose ValueUp, ValueDown and StepChange step the value.
    virtual void setParamControl(com::Ref<com::IUnknown> control) = 0;
    // The label that shows the caption.
    virtual void setCaptionLabel(com::Ref<com::IUnknown> label) = 0;
    // RegKey: an open registry key; writes StringVal as a REG_SZ value.
    virtual void SaveRegString(int32_t RegKey, const QString& ValueName, const QString& StringVal) = 0;
    // The menu pages on which the parameter is shown (indexes 0 to the upper bound).
    virtual void SetMenus(vb::Array<int16_t>& MenusArray) = 0;
    virtual float MaxValue() const = 0;
    virtual float MinValue() const = 0;
    // For a list with item numbers, the number of the selected item.
    virtual float Value() const = 0;
    virtual void setValue(float v) = 0;
    // The picture box that shows the value.
    virtual void setValueDisplay(com::Ref<com::IUnknown> picture) = 0;

protected:
    ~_PRProperty() = default;
};

// The instrument's notification channel to its host; no members.
// Event: Notification(int16_t NotifyMessage), dispid 1: 100 back (large panel
// closed), 101 next (special button), 102 language changed, 1000 small window
// active for 3 s, 1001 zoom in, 1002 zoom out.
class _PRNotify : public com::IUnknown {
public:
    static constexpr com::Guid iid = "9e41e8a0-9c86-4370-a0ac-3514ec4158a9"_guid;
    static constexpr int DISPID_Notification = 1;

protected:
    ~_PRNotify() = default;
};

// The points of a DAC (or DGS) curve; an index outside the points gives -1.
class _DACData : public com::IUnknown {
public:
    static constexpr com::Guid iid = "457c1f96-f858-4d67-a2bd-66e5ca18178a"_guid;
    enum Dispid : int { DISPID_DacPoints = 1, DISPID_DACTime = 2, DISPID_Gain = 3, DISPID_Y = 4 };

    virtual int16_t DacPoints() const = 0;
    virtual float DACTime(int16_t Index) const = 0;
    virtual float Gain(int16_t Index) const = 0;
    virtual int16_t Y(int16_t Index) const = 0;

protected:
    ~_DACData() = default;
};

} // namespace dravik36
