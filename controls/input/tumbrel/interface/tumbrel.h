#pragma once
// The skinned push button as its users see it: ids, the dispatch interface
// (members in dispatch order) and its event.
//
// Place one with forms::placeControl<_DTumbrel>(form, kTumbrelProgId, name)
// (forms/site.h). Its event is the Qt signal Click() of the control
// (com::qobjectOf(reference)):
//   _DTumbrelEvents  -600 Click()
#include <com/picture.h>
#include <com/unknown.h>
#include <gdi/color.h>
#include <vb/bool.h>

#include <QString>

namespace tumbrel {

using namespace com::literals;

inline constexpr com::Guid LIBID_TumbrelLib = "973b04e3-d0f6-11d9-bba0-000c6ef8892e"_guid;
inline constexpr com::Guid CLSID_Tumbrel = "973b04e6-d0f6-11d9-bba0-000c6ef8892e"_guid;
inline constexpr com::Guid DIID__DTumbrelEvents = "973b04e5-d0f6-11d9-bba0-000c6ef8892e"_guid;
inline constexpr const char* kTumbrelProgId = "TUMBREL.TumbrelCtrl.1";

inline constexpr int dispidEnabled = 1, dispidFont = 2, dispidForeColor = 3, dispidAltKey = 4, dispidCaption = -518;
inline constexpr int dispidClick = -600;

class _DTumbrel : public com::IUnknown {
public:
    static constexpr com::Guid iid = "973b04e4-d0f6-11d9-bba0-000c6ef8892e"_guid;

    virtual vb::Bool Enabled() const = 0;
    virtual void setEnabled(vb::Bool v) = 0;
    virtual com::Ref<com::IFont> Font() const = 0;
    virtual void setFont(com::Ref<com::IFont> font) = 0;
    virtual gdi::OleColor ForeColor() const = 0;
    virtual void setForeColor(gdi::OleColor c) = 0;
    // Empty, or one upper-case character: the letter badge and Alt+letter.
    virtual QString AltKey() const = 0;
    virtual void setAltKey(const QString& key) = 0;
    virtual QString Caption() const = 0;
    virtual void setCaption(const QString& caption) = 0;

protected:
    ~_DTumbrel() = default;
};

} // namespace tumbrel
