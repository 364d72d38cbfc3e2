#pragma once
// The parameter control and the spinner as their users see them: ids, the
// dispatch interfaces (members in dispatch order), their events and dispids.
//
// Both are controls on a form: place one with
// forms::placeControl<_DIParamControl>(form, kIParamControlProgId, name)
// (forms/site.h). The events are Qt signals of the control,
// com::qobjectOf(reference) of the interface:
//   _DIParamControlEvents  1 ValueUp()  2 ValueDown()  3 StepChange()
//                          4 RightClick(int32_t Button)   (an IParamButtons value)
//   _DISpinEvents          1 ValueUp()  2 ValueDown()  3 RightClick()
// so a holder with slots m_ParamControl_ValueUp … connects them with
// com::connectEvents(com::qobjectOf(ref.get()), holder, u"m_ParamControl").
#include <com/picture.h>
#include <com/unknown.h>
#include <vb/bool.h>

#include <QString>
#include <cstdint>

namespace graven {

using namespace com::literals;

inline constexpr com::Guid LIBID_GravenLib = "a6078a83-7176-11d6-99b1-000347398451"_guid;

inline constexpr com::Guid CLSID_IParamControl = "a6078a8a-7176-11d6-99b1-000347398451"_guid;
inline constexpr com::Guid DIID__DIParamControlEvents = "a6078a89-7176-11d6-99b1-000347398451"_guid;
inline constexpr const char* kIParamControlProgId = "GRAVEN.IParamControlCtrl.1";

inline constexpr com::Guid CLSID_ISpin = "a6078a86-7176-11d6-99b1-000347398451"_guid;
inline constexpr com::Guid DIID__DISpinEvents = "a6078a85-7176-11d6-99b1-000347398451"_guid;
inline constexpr const char* kISpinProgId = "GRAVEN.ISpinCtrl.1";

enum IParamButtons : int32_t { ipDownButton = 0, ipStepButton = 1, ipUpButton = 2 };
enum ISpinDirections : int32_t { spnVertical = 0, spnHorizontal = 1 };

// Dispids of _DIParamControl.
namespace paramcontrol {
inline constexpr int dispidEnabled = 1, dispidFont = 2, dispidStepEnabled = 3, dispidInterval = 4,
                     dispidFastInterval = 5, dispidStepCaption = 6, dispidChangeStep = 7;
inline constexpr int dispidValueUp = 1, dispidValueDown = 2, dispidStepChange = 3, dispidRightClick = 4;
} // namespace paramcontrol

// Dispids of _DISpin.
namespace spin {
inline constexpr int dispidEnabled = 1, dispidDirection = 2, dispidInterval = 3, dispidFastInterval = 4;
inline constexpr int dispidValueUp = 1, dispidValueDown = 2, dispidRightClick = 3;
} // namespace spin

// Three buttons: down, step, up. The control holds no value; it raises
// ValueUp / ValueDown (repeated while held: after Interval ms, then every
// FastInterval ms) and StepChange.
class _DIParamControl : public com::IUnknown {
public:
    static constexpr com::Guid iid = "a6078a88-7176-11d6-99b1-000347398451"_guid;

    virtual vb::Bool Enabled() const = 0;
    virtual void setEnabled(vb::Bool v) = 0;
    virtual com::Ref<com::IFont> Font() const = 0;
    virtual void setFont(com::Ref<com::IFont> font) = 0;
    virtual vb::Bool StepEnabled() const = 0;
    virtual void setStepEnabled(vb::Bool v) = 0;
    // Negative values are ignored.
    virtual int16_t Interval() const = 0;
    virtual void setInterval(int16_t ms) = 0;
    virtual int16_t FastInterval() const = 0;
    virtual void setFastInterval(int16_t ms) = 0;
    virtual QString StepCaption() const = 0;
    virtual void setStepCaption(const QString& caption) = 0;
    // Raises StepChange when StepEnabled, whatever Enabled says.
    virtual void ChangeStep() = 0;

protected:
    ~_DIParamControl() = default;
};

// Two arrow buttons, stacked or side by side, raising ValueUp / ValueDown
// (repeated while held).
class _DISpin : public com::IUnknown {
public:
    static constexpr com::Guid iid = "a6078a84-7176-11d6-99b1-000347398451"_guid;

    virtual vb::Bool Enabled() const = 0;
    virtual void setEnabled(vb::Bool v) = 0;
    virtual ISpinDirections Direction() const = 0;
    // Only 0 and 1 are taken; turning the spinner swaps its width and height.
    virtual void setDirection(ISpinDirections d) = 0;
    virtual int16_t Interval() const = 0;
    virtual void setInterval(int16_t ms) = 0;
    virtual int16_t FastInterval() const = 0;
    virtual void setFastInterval(int16_t ms) = 0;

protected:
    ~_DISpin() = default;
};

} // namespace graven
