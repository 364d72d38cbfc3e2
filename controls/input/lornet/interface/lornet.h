#pragma once
// The colour-scale control as its hosts see it: ids, the palettes, the
// dispatch interface _DLornet and its event. Hosts create it by class id or
// ProgID and drive it through these members or late, by the dispids below.
//
// Event (_DLornetEvents), a signal of the control's QObject:
//     void ColorsChanged();   dispid 1, raised at the end of every rebuild of the table
#include <com/unknown.h>
#include <vb/bool.h>
#include <vb/variant.h>

#include <QString>
#include <cstdint>

class QObject;

namespace lornet {

using namespace com::literals;

inline constexpr com::Guid LIBID_LornetLib = "b1003504-0847-11d7-99b2-000347398451"_guid;
inline constexpr com::Guid CLSID_Lornet = "b1003507-0847-11d7-99b2-000347398451"_guid;
inline constexpr com::Guid IID__DLornetEvents = "b1003506-0847-11d7-99b2-000347398451"_guid;
inline constexpr const char* kLornetProgId = "LORNET.LornetCtrl.1";

enum LornetColorModes : int32_t {
    LornetPseudo = 0,
    LornetPseudo2 = 3,
    LornetThermal = 1,
    LornetGray = 2,
    LornetPseudoShadow = 4,
    LornetPseudo2Shadow = 5,
    LornetThermalShadow = 6,
    LornetGrayShadow = 7,
};

namespace dispid {
inline constexpr int NumberOfColors = 1;
inline constexpr int OriginLength = 2;
inline constexpr int Interval = 3;
inline constexpr int ColorMode = 4;
inline constexpr int LangDLL = 5;
inline constexpr int CreateCSPanel = 6;
inline constexpr int SetTopRuler = 7;
inline constexpr int SetBottomRuler = 8;
inline constexpr int ClearTopRuler = 9;
inline constexpr int ClearBottomRuler = 10;
inline constexpr int SaveToRegistry = 11;
inline constexpr int LoadFromRegistry = 12;
inline constexpr int Colors = 13;
inline constexpr int ColorsChanged = 1; // event
} // namespace dispid

// The settings are shared by every instance in the process; the colour table
// is each instance's own, rebuilt when a setting changes through it.
class _DLornet : public com::IUnknown {
public:
    static constexpr com::Guid iid = "b1003505-0847-11d7-99b2-000347398451"_guid;

    // 2 to 255; values beyond are taken as the nearest limit.
    virtual int16_t NumberOfColors() const = 0;
    virtual void setNumberOfColors(int16_t value) = 0;
    // Table entries of the origin colour, 1 to 255.
    virtual int16_t OriginLength() const = 0;
    virtual void setOriginLength(int16_t value) = 0;
    // Table entries of every further colour, 1 to 255.
    virtual int16_t Interval() const = 0;
    virtual void setInterval(int16_t value) = 0;
    // A LornetColorModes value; others are ignored.
    virtual int32_t ColorMode() const = 0;
    virtual void setColorMode(int32_t value) = 0;
    // Handle of the host's language library (lang::Handle), 0 for none.
    virtual int32_t LangDLL() const = 0;
    virtual void setLangDLL(int32_t value) = 0;
    // Shows the colour-scale panel at (Left, Top), Width x Height pixels, in
    // ParentHWND: a window handle (forms/handles.h) or an object: a form (its
    // client area) or a control. A panel
    // shown before is destroyed first.
    virtual void CreateCSPanel(const vb::Variant& ParentHWND, int16_t Left, int16_t Top, int16_t Width, int16_t Height,
                               vb::Bool Border) = 0;
    virtual void SetTopRuler(float LeftValue, float RightValue, int16_t LargeIntervals, int16_t SmallIntervals,
                             const QString& Unit, int16_t DigAfterDecimal) = 0;
    virtual void SetBottomRuler(float LeftValue, float RightValue, int16_t LargeIntervals,
                                int16_t SmallIntervals, const QString& Unit, int16_t DigAfterDecimal) = 0;
    virtual void ClearTopRuler() = 0;
    virtual void ClearBottomRuler() = 0;
    // HKEY_LOCAL_MACHINE\Software\Velmora\<KeyName>: ColMode, ColOrigin,
    // ColInterval, ColNum as REG_DWORD values.
    virtual void SaveToRegistry(const QString& KeyName) = 0;
    virtual void LoadFromRegistry(const QString& KeyName) = 0;
    // Entry Index (0 to 254) of the table as 0x00BBGGRR; any other index gives entry 0.
    virtual uint32_t Colors(int16_t Index) const = 0;
    // Read-only: fails with 383.
    virtual void setColors(int16_t Index, const vb::Variant& value) = 0;

protected:
    ~_DLornet() = default;
};

} // namespace lornet
