#pragma once
// The menu page control and the FFT result panel as their users see them:
// ids, the dispatch interfaces (members in dispatch order), their events and
// dispids.
//
// Both are controls on a form: place one with
// forms::placeControl<_MenuControl>(form, kMenuControlProgId, name)
// (forms/site.h). The events are Qt signals of the control,
// com::qobjectOf(reference) of the interface:
//   __MenuControl  1 MenuChanged()
//   __FFTPanel     1 StartMeasure()  2 EndMeasure()  3 ClearPressed()
// so a holder with slots m_mymenu_MenuChanged … connects them with
// com::connectEvents(com::qobjectOf(ref.get()), holder, u"m_mymenu").
#include <com/unknown.h>
#include <vb/bool.h>

#include <cstdint>

class _DPirel35;

namespace kestle35 {

using namespace com::literals;

inline constexpr com::Guid LIBID_Kestle35 = "ebd23f87-238d-4dd9-8904-f0002f0a7b1e"_guid;

inline constexpr com::Guid CLSID_MenuControl = "b5af50ad-916c-4449-a786-f96b71332599"_guid;
inline constexpr com::Guid DIID___MenuControl = "fb90c9ff-b214-4e2b-b1f6-293074feb871"_guid;
inline constexpr const char* kMenuControlProgId = "Kestle35.MenuControl";

inline constexpr com::Guid CLSID_FFTPanel = "e5c39ebd-9bfc-4639-aa68-63442e130d94"_guid;
inline constexpr com::Guid DIID___FFTPanel = "4f7ba176-7d22-4168-ad77-c5f31c183680"_guid;
inline constexpr const char* kFFTPanelProgId = "Kestle35.FFTPanel";

namespace menucontrol {
inline constexpr int dispidMenuNo = 1, dispidMultilinID = 2, dispidEnabled = 3;
inline constexpr int dispidMenuChanged = 1;
} // namespace menucontrol

namespace fftpanel {
inline constexpr int dispidMyAscan = 1, dispidEnabled = 2, dispidSetFFTResults = 3, dispidRedrawPicture = 4;
inline constexpr int dispidStartMeasure = 1, dispidEndMeasure = 2, dispidClearPressed = 3;
} // namespace fftpanel

// Eight menu pages in two rows of four with a title cell at the right; the
// operator picks one by mouse or arrow keys. Always 400 x 29 pixels.
class _MenuControl : public com::IUnknown {
public:
    static constexpr com::Guid iid = "063bde25-8141-4280-8814-8c22554c083b"_guid;

    // The selected page, normally 0..7 (the let is unchecked: another value
    // highlights nothing). Every let raises MenuChanged, changed or not.
    virtual int16_t MenuNo() const = 0;
    virtual void setMenuNo(int16_t v) = 0;
    // Let: the handle of a language library whose texts 98 and 99 choose the
    // control's own library "VR<98>37<99>.lng" (else "VR<98>3700.lng") under
    // the system folder's Varnel folder. Get: the handle of that own library,
    // 0 when none was found (the built-in English texts are shown).
    virtual int32_t MultilinID() const = 0;
    virtual void setMultilinID(int32_t languageLibrary) = 0;
    virtual vb::Bool Enabled() const = 0;
    virtual void setEnabled(vb::Bool v) = 0;

protected:
    ~_MenuControl() = default;
};

// Buttons that start spectrum measurements on an A-scan control and the
// result in MHz. Always 400 x 38 pixels.
class _FFTPanel : public com::IUnknown {
public:
    static constexpr com::Guid iid = "0cee04cb-d4b1-429b-91b0-ad46e901b5cb"_guid;

    // The control measured; its NewFFTMeasure results are shown from now on.
    virtual void setMyAscan(com::Ref<_DPirel35> ascan) = 0;
    virtual vb::Bool Enabled() const = 0;
    virtual void setEnabled(vb::Bool v) = 0;
    // Shows a result without a measurement (MeasMode -1: none; a value of -1:
    // not found). Neither the buttons nor any event are touched.
    virtual void SetFFTResults(int16_t MeasMode, float Result1, float Result2) = 0;
    virtual void RedrawPicture() = 0;

protected:
    ~_FFTPanel() = default;
};

} // namespace kestle35
