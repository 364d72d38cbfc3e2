#pragma once
// The base of every control on a form: name and index in a control array,
// geometry in the container's scale, visibility, enabling, focus, colours,
// font and the events every control can raise. A control lives from the load
// of its form to its unload; the form owns it.
#include <forms/vbconst.h>

#include <gdi/color.h>
#include <gdi/font.h>

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

class QWidget;

namespace vb {
class Variant;
}

namespace forms {

class Form;
class ControlArrayBase;
class PropExchange;

// An OLE colour: 0x00BBGGRR, or 0x800000nn for system colour nn.
using OleColor = gdi::OleColor;
using FontDesc = gdi::FontDesc;

class Control : public QObject {
    Q_OBJECT
    // The control's window handle (forms/handles.h): 0 for windowless controls.
    Q_PROPERTY(int hWnd READ hWnd)
public:
    ~Control() override;

    const QString& Name() const { return name_; }
    // The index in a control array, or -1 for a control of its own.
    int Index() const { return index_; }
    Form& Parent() const { return *form_; }
    // The frame or picture box that holds the control; nullptr for the form.
    Control* Container() const { return container_; }
    // The window of the control; nullptr for windowless ones (Timer, ImageList, Menu).
    // Out of line: QPointer's conversion needs the whole QWidget.
    QWidget* widget() const;
    // The window handle (forms/handles.h); 0 for windowless controls and once
    // the control is unloaded.
    int32_t hWnd();

    // Geometry in the scale units of the container. Positions snap to whole
    // pixels, as the windows do.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void setLeft(double v);
    void setTop(double v);
    void setWidth(double v);
    void setHeight(double v);
    static constexpr double kKeep = std::numeric_limits<double>::quiet_NaN();
    void Move(double left, double top = kKeep, double width = kKeep, double height = kKeep);

    // The pixels of the control's width that its containers leave in sight:
    // less than its width where it runs past a container's or its window's edge.
    int shownWidthPixels() const;

    virtual bool Visible() const;
    virtual void setVisible(bool v);
    virtual bool Enabled() const;
    virtual void setEnabled(bool v);

    const QString& Tag() const { return tag_; }
    void setTag(const QString& t) { tag_ = t; }
    QString ToolTipText() const;
    void setToolTipText(const QString& t);

    OleColor BackColor() const { return backColor_; }
    virtual void setBackColor(OleColor c);
    OleColor ForeColor() const { return foreColor_; }
    virtual void setForeColor(OleColor c);

    // The font as the VB side describes it; the window shows the mapped face.
    const FontDesc& Font() const { return font_; }
    virtual void setFont(const FontDesc& f);
    // The font members as the VB side sets them one by one.
    QString FontName() const { return font_.Name; }
    void setFontName(const QString& name);
    float FontSize() const { return font_.Size; }
    void setFontSize(float points);
    bool FontBold() const { return font_.Bold; }
    void setFontBold(bool b);
    bool FontItalic() const { return font_.Italic; }
    void setFontItalic(bool b);
    bool FontUnderline() const { return font_.Underline; }
    void setFontUnderline(bool b);

    int MousePointer() const { return mousePointer_; }
    void setMousePointer(int p);

    // Gives the control the keyboard focus. Raises error 5 when it cannot take
    // it (hidden, disabled, windowless, or its form not shown).
    void SetFocus();
    // The same without the error, for callers that ignore a failure.
    bool TrySetFocus() noexcept;
    bool hasFocus() const;

    // Paints the control at once, or, asked inside a paint of its window
    // (a Paint handler), as soon as that paint is over.
    void Refresh();
    // 0 brings the control to the front of its siblings, 1 sends it to the back.
    void ZOrder(int position = 0);

    // Conversion between the control's own scale (for its mouse events and
    // the controls it contains) and pixels. Containers override.
    virtual double scaleToPixelsX(double v) const;
    virtual double scaleToPixelsY(double v) const;
    virtual double pixelsToScaleX(double px) const;
    virtual double pixelsToScaleY(double px) const;

    // The persisted properties (forms/propertybag.h), in either direction:
    // loading when the control is placed (from the form's saved bag, or the
    // defaults), saving when its form saves them. Controls without persisted
    // properties keep the default, which exchanges nothing.
    virtual void DoPropExchange(PropExchange& px) {}

    // Copies the properties a newly loaded control array element takes from
    // the lowest existing element.
    virtual void copyPropertiesFrom(const Control& other);

    // Text the control draws of its own, beyond its caption: each with the
    // box, in the control's pixels, that it is drawn in and where the text
    // itself stands there. Controls drawing none give an empty list.
    struct DrawnText {
        QRect box;
        QString text;
        QRectF drawn;
    };
    virtual std::vector<DrawnText> drawnTexts() { return {}; }
    // Where the control draws its caption, in its pixels, and at which font,
    // when it lays the caption out itself (beside or under a picture);
    // nothing where the caption may take the whole control.
    struct CaptionBox {
        QRect rect;
        QFont font;
    };
    virtual std::optional<CaptionBox> captionBox() const { return std::nullopt; }

signals:
    void Click();
    void DblClick();
    void GotFocus();
    void LostFocus();
    void KeyDown(int& KeyCode, int Shift);
    void KeyUp(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void MouseDown(int Button, int Shift, double X, double Y);
    void MouseUp(int Button, int Shift, double X, double Y);
    void MouseMove(int Button, int Shift, double X, double Y);

protected:
    Control(Form& form, const QString& name, Control* container);
    // Gives the control its window (once, by the derived constructor). The
    // window is made a child of the container's client area.
    void setWidget(QWidget* w);
    // The widget in which children of a container are placed.
    virtual QWidget* clientWidget() const;
    // Whether a mouse release on the control raises Click (controls whose
    // window has no click of its own).
    virtual bool clicksOnMouseUp() const { return false; }
    // Applies colours and font to the window; the default uses the palette.
    virtual void applyColors();
    // Runs once the control is fully made, before the code sees it.
    virtual void afterCreate() {}
    // The code moved or sized the control (hidden windows get no resize
    // events, so controls that follow their size hear it here).
    virtual void geometryChanged() {}
    // The client area of the form changed size (controls aligned to it).
    virtual void clientResized() {}
    // The control is being unloaded: it leaves the screen at once (the
    // object itself goes once the running event has returned).
    virtual void detach();
    // Unloaded, with its form or alone: its window may still get events
    // until it goes, and they must reach neither the control's code nor its
    // form (whose properties would load it again).
    bool retired() const { return retired_; }

private:
    friend class Form;
    friend class ControlArrayBase;
    friend class EventRouter;
    friend class FormWindow;
    friend QWidget* windowFromHWnd(int32_t hWnd);
    friend QWidget* windowOf(const vb::Variant& hWndOrObject);
    double containerToPxX(double v) const;
    double containerToPxY(double v) const;
    double pxToContainerX(double v) const;
    double pxToContainerY(double v) const;

    Form* form_;
    QString name_;
    int index_ = -1;
    bool loadedAtRunTime_ = false;
    Control* container_;
    QPointer<QWidget> widget_;
    QString tag_;
    FontDesc font_;
    OleColor backColor_ = 0x8000000F; // button face
    OleColor foreColor_ = 0x80000012; // button text
    int mousePointer_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool retired_ = false;
};

} // namespace forms
