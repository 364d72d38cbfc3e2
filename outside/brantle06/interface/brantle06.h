#pragma once
// The widget library of the module windows as its users see it: ids, the
// dispatch interfaces (members in dispatch order) and their events.
//
// Place a widget with forms::placeControl<I>(form, kXxxProgId, name)
// (forms/site.h). Its events are Qt signals of the widget's QObject
// (com::qobjectOf(reference)), connected with com::connectEvents:
//   EditBox    -600 Click()   1 Change()   2 GotFocus()
//   CmdButton  -600 Click()   1 GotFocus()
#include <com/picture.h>
#include <com/unknown.h>
#include <gdi/color.h>
#include <vb/array.h>
#include <vb/bool.h>

#include <QString>
#include <cstdint>
#include <limits>

namespace brantle06 {

using namespace com::literals;

inline constexpr com::Guid LIBID_Brantle06 = "2aca933d-0cac-412c-b77e-976b5f1d41fa"_guid;
inline constexpr com::Guid CLSID_EditBox = "b8507718-1567-4f75-aba0-7efcdbf34188"_guid;
inline constexpr com::Guid CLSID_CmdButton = "1a5d0588-f3b5-42d7-bade-55f93d9cc9bf"_guid;
inline constexpr com::Guid CLSID_TTPic = "b696049f-549a-497d-a057-c349b34b98ab"_guid;
inline constexpr com::Guid CLSID_IColScale = "8c4dddb5-8914-4be9-87d3-e74e27158f7f"_guid;
inline constexpr com::Guid CLSID_IGauge = "e6f330f7-300c-4df7-a03d-d59b31af78df"_guid;

inline constexpr const char* kEditBoxProgId = "Brantle06.EditBox";
inline constexpr const char* kCmdButtonProgId = "Brantle06.CmdButton";
inline constexpr const char* kTTPicProgId = "Brantle06.TTPic";
inline constexpr const char* kIColScaleProgId = "Brantle06.IColScale";
inline constexpr const char* kIGaugeProgId = "Brantle06.IGauge";

// Entries of a colour scale: colour 0 (lowest) to 12, drawn with 12 at the top.
inline constexpr int kScaleEntries = 13;

namespace dispid {
inline constexpr int Click = -600; // event of EditBox and CmdButton
// EditBox
inline constexpr int Text = 0, Locked = 1, Font = -512, hWnd = -515;
inline constexpr int Change = 1, EditGotFocus = 2; // events
// CmdButton
inline constexpr int Caption = -518, Enabled = 4, Picture = 1, ButtonFont = 2;
inline constexpr int ButtonGotFocus = 1; // event
// TTPic
inline constexpr int TTPicture = 1, TTVisible = 2;
// IColScale
inline constexpr int SetScale = 1, ScaleVisible = 2, Move = 3, Width = 4, ScalePicture = 5, Height = 6;
// IGauge
inline constexpr int Value = 1, BarColor = 2;
} // namespace dispid

// A one-line text box. Its Text is ANSI text of the system code page whose
// bytes show in the code page of Font.Charset (so a box with charset 204
// shows and takes Cyrillic while its Text holds the Windows-1251 bytes).
class _EditBox : public com::IUnknown {
public:
    static constexpr com::Guid iid = "01781f4b-cdc1-4fde-8a81-b506cb68a1ed"_guid;

    virtual QString Text() const = 0;
    virtual void setText(const QString& text) = 0;
    // True: the operator cannot change the text (code still can).
    virtual vb::Bool Locked() const = 0;
    virtual void setLocked(vb::Bool locked) = 0;
    // The box's own font object; its Charset is read and set by the pages.
    virtual com::Ref<com::IFont> Font() const = 0;
    virtual void setFont(com::Ref<com::IFont> font) = 0;
    // The platform's window handle of the box.
    virtual int32_t hWnd() const = 0;

protected:
    ~_EditBox() = default;
};

// A push button: a click or Space while it has the focus presses it; a
// disabled button ignores both.
class _CmdButton : public com::IUnknown {
public:
    static constexpr com::Guid iid = "95ebdf66-63e8-4c58-9fab-b4126a97fa02"_guid;

    virtual QString Caption() const = 0;
    virtual void setCaption(const QString& caption) = 0;
    virtual vb::Bool Enabled() const = 0;
    virtual void setEnabled(vb::Bool enabled) = 0;
    // Drawn left of the caption; nothing for none.
    virtual com::Ref<com::IPicture> Picture() const = 0;
    virtual void setPicture(com::Ref<com::IPicture> picture) = 0;
    virtual com::Ref<com::IFont> Font() const = 0;
    virtual void setFont(com::Ref<com::IFont> font) = 0;

protected:
    ~_CmdButton() = default;
};

// A fixed picture, given by the page.
class _TTPic : public com::IUnknown {
public:
    static constexpr com::Guid iid = "09c7e9c0-5568-47f0-84ec-49ed600cf791"_guid;

    virtual com::Ref<com::IPicture> Picture() const = 0;
    virtual void setPicture(com::Ref<com::IPicture> picture) = 0;
    virtual vb::Bool Visible() const = 0;
    virtual void setVisible(vb::Bool visible) = 0;

protected:
    ~_TTPic() = default;
};

// The colour strip of the imaging windows: 13 cells, colour 12 at the top,
// each with its label beside it.
class _IColScale : public com::IUnknown {
public:
    static constexpr com::Guid iid = "d20a76ea-2c5c-4a92-a051-16e2a3340eb6"_guid;
    static constexpr double kKeep = std::numeric_limits<double>::quiet_NaN();

    // 13 colours (0x00BBGGRR) and 13 labels, each from the array's first
    // element; an array with fewer elements fails with 9 and changes nothing.
    virtual void SetScale(vb::Array<int32_t>& colors, vb::Array<QString>& labels) = 0;
    virtual vb::Bool Visible() const = 0;
    virtual void setVisible(vb::Bool visible) = 0;
    // Place and size in the container's scale; kKeep leaves a value.
    virtual void Move(double left, double top = kKeep, double width = kKeep, double height = kKeep) = 0;
    virtual double Width() const = 0;
    virtual void setWidth(double width) = 0;
    // The strip as it is drawn now.
    virtual com::Ref<com::IPicture> Picture() const = 0;
    virtual double Height() const = 0;

protected:
    ~_IColScale() = default;
};

// A bar gauge: Value percent of its width in BarColor.
class _IGauge : public com::IUnknown {
public:
    static constexpr com::Guid iid = "6212fa48-3491-46e2-9264-78e97637e3e7"_guid;

    // 0 to 100; values beyond are taken as the nearest limit.
    virtual int16_t Value() const = 0;
    virtual void setValue(int16_t value) = 0;
    virtual gdi::OleColor BarColor() const = 0;
    virtual void setBarColor(gdi::OleColor color) = 0;

protected:
    ~_IGauge() = default;
};

} // namespace brantle06
