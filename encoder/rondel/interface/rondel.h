#pragma once
// The encoder position control as its hosts see it: ids, the dispatch
// interface (members in dispatch order) and its event.
//
// Place one with forms::placeControl<_DRondel>(form, kRondelProgId, name)
// (forms/site.h). Its event is the Qt signal ConnectChanged() of the control
// (com::qobjectOf(reference)), always raised on the window thread:
//   _DRondelEvents  1 ConnectChanged()
#include <com/unknown.h>
#include <vb/bool.h>

#include <QString>
#include <cstdint>

namespace rondel {

using namespace com::literals;

inline constexpr com::Guid LIBID_RondelLib = "6b810462-5705-11d8-bb9f-000c6ef8892e"_guid;
inline constexpr com::Guid DIID__DRondelEvents = "6b810464-5705-11d8-bb9f-000c6ef8892e"_guid;
inline constexpr com::Guid CLSID_Rondel = "6b810465-5705-11d8-bb9f-000c6ef8892e"_guid;
inline constexpr const char* kRondelProgId = "RONDEL.RondelCtrl.1";

inline constexpr int dispidEncoderName = 1, dispidCoorMonitor = 2, dispidConnectMonitor = 3,
                     dispidEncoderConnected = 4, dispidPosition = 5, dispidAttachCombo = 6,
                     dispidSelectEncoder = 7, dispidResetCounter = 8;
inline constexpr int dispidConnectChanged = 1;

// The built-in encoder offered first and selected when no record matches.
inline constexpr const char* kDefaultEncoderName = "Default";
inline constexpr float kDefaultFactor = 0.5f;

class _DRondel : public com::IUnknown {
public:
    static constexpr com::Guid iid = "6b810463-5705-11d8-bb9f-000c6ef8892e"_guid;

    // Empty while the "Default" encoder is selected.
    virtual QString EncoderName() const = 0;
    virtual vb::Bool CoorMonitor() const = 0;
    virtual void setCoorMonitor(vb::Bool on) = 0;
    virtual vb::Bool ConnectMonitor() const = 0;
    virtual void setConnectMonitor(vb::Bool on) = 0;
    virtual vb::Bool EncoderConnected() const = 0;
    // Millimetres: steps counted since the last reset times the factor.
    virtual float Position() const = 0;
    // The host's combo box, by its window handle; once only.
    virtual void AttachCombo(int32_t hWnd) = 0;
    virtual void SelectEncoder(const QString& encoderName) = 0;
    virtual void ResetCounter() = 0;

protected:
    ~_DRondel() = default;
};

} // namespace rondel
