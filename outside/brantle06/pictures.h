/*
 * Splits each widget in two: an object that implements the COM interface, and a QObject control
 * that holds the state and paints it. Calls through the interface are forwarded to the control,
 * while calls by name or dispatch id find it through its Q_PROPERTY, Q_INVOKABLE and Q_CLASSINFO
 * entries. Both ways end in the control's own methods, so a change is stored and repainted alike
 * whichever way it came.
 */
#pragma once
// The drawn widgets of the module windows (see interface/brantle06.h): the
// fixed picture, the colour strip and the bar gauge.
#include <outside/brantle06/interface/brantle06.h>

#include <forms/activex.h>
#include <forms/controlbase.h>

#include <QImage>
#include <QStringList>
#include <array>

namespace brantle06 {

// Declared ahead because the interface objects name their control as a template argument before
// its class is defined.
class TTPicCtrl;
class IColScaleCtrl;
class IGaugeCtrl;

class CTTPic : public forms::ControlObject<TTPicCtrl, _TTPic> {
public:
    com::Ref<com::IPicture> Picture() const override;
    void setPicture(com::Ref<com::IPicture> picture) override;
    vb::Bool Visible() const override;
    void setVisible(vb::Bool visible) override;
};

// The ids in the Q_CLASSINFO lines repeat those of namespace dispid in the interface header as
// strings; a change to one must be made in the other.
class TTPicCtrl : public forms::ControlBase, public forms::ControlWithObject<CTTPic> {
    Q_OBJECT
    Q_PROPERTY(com::Ref<com::IPicture> Picture READ Picture WRITE setPicture)
    Q_PROPERTY(bool Visible READ Visible WRITE setVisible)
    Q_CLASSINFO("dispid:Picture", "1")
    Q_CLASSINFO("dispid:Visible", "2")

public:
    TTPicCtrl(forms::Form& form, const QString& name, forms::Control* container);
    com::Ref<com::IPicture> Picture() const { return m_picture; }
    void setPicture(const com::Ref<com::IPicture>& picture);

protected:
    void OnDraw(QPainter& p, const QRect& bounds) override;

private:
    com::Ref<com::IPicture> m_picture;
};

class CIColScale : public forms::ControlObject<IColScaleCtrl, _IColScale> {
public:
    void SetScale(vb::Array<int32_t>& colors, vb::Array<QString>& labels) override;
    vb::Bool Visible() const override;
    void setVisible(vb::Bool visible) override;
    // Carries no default arguments: callers get them from _IColScale, as C++ takes defaults from
    // the static type of the call.
    void Move(double left, double top, double width, double height) override;
    double Width() const override;
    void setWidth(double width) override;
    com::Ref<com::IPicture> Picture() const override;
    double Height() const override;
};

class IColScaleCtrl : public forms::ControlBase, public forms::ControlWithObject<CIColScale> {
    Q_OBJECT
    Q_PROPERTY(bool Visible READ Visible WRITE setVisible)
    Q_PROPERTY(double Width READ Width WRITE setWidth)
    Q_PROPERTY(double Height READ Height)
    Q_PROPERTY(com::Ref<com::IPicture> Picture READ Picture)
    Q_CLASSINFO("dispid:SetScale", "1")
    Q_CLASSINFO("dispid:Visible", "2")
    Q_CLASSINFO("dispid:Move", "3")
    Q_CLASSINFO("dispid:Width", "4")
    Q_CLASSINFO("dispid:Picture", "5")
    Q_CLASSINFO("dispid:Height", "6")

public:
    IColScaleCtrl(forms::Form& form, const QString& name, forms::Control* container);

    Q_INVOKABLE void SetScale(vb::Array<int32_t>& colors, vb::Array<QString>& labels);
    Q_INVOKABLE void Move(double left, double top = kKeep, double width = kKeep, double height = kKeep)
    {
        // The qualifier is needed: this method hides the base's Move, and a plain call would call
        // itself.
        Control::Move(left, top, width, height);
    }
    com::Ref<com::IPicture> Picture() const;
    const std::array<gdi::OleColor, kScaleEntries>& colors() const { return m_colors; }
    // In the order SetScale received them, which runs against the colours; use labelBeside() to
    // pair the two.
    const QStringList& labels() const { return m_labels; }
    // The cell of colour i (0 ... 12) in client pixels, colour 12 at the top.
    QRect cellRect(int i) const;
    // The room right of the cell of colour i, in the same row; its width is 0 where the strip is
    // too narrow for any.
    QRect labelRect(int i) const;
    // The label beside colour i. The colours run from the lowest class up,
    // the labels from the highest down: label 0 goes with colour 12.
    const QString& labelBeside(int i) const { return m_labels[kScaleEntries - 1 - i]; }
    // The labels' font: the control's, made smaller where the widest label
    // would not fit beside a narrowest cell.
    forms::FontDesc labelFont() const;

protected:
    void InitProperties() override;
    void OnDraw(QPainter& p, const QRect& bounds) override;

private:
    // Cells and labels follow the widget's size, while the argument only sets the background's
    // extent, so the two should agree.
    void draw(QPainter& p, const QSize& size) const;
    int cellWidth() const;

    // Held without the top byte; until the first SetScale all are 0, which paints black cells.
    std::array<gdi::OleColor, kScaleEntries> m_colors{};
    // Holds 13 entries from the constructor on; SetScale replaces them in place and never changes
    // the count.
    QStringList m_labels;
};

class CIGauge : public forms::ControlObject<IGaugeCtrl, _IGauge> {
public:
    int16_t Value() const override;
    void setValue(int16_t value) override;
    gdi::OleColor BarColor() const override;
    void setBarColor(gdi::OleColor color) override;
};

class IGaugeCtrl : public forms::ControlBase, public forms::ControlWithObject<CIGauge> {
    Q_OBJECT
    Q_PROPERTY(int16_t Value READ Value WRITE setValue)
    Q_PROPERTY(int32_t BarColor READ barColorValue WRITE setBarColorValue)
    Q_CLASSINFO("dispid:Value", "1")
    Q_CLASSINFO("dispid:BarColor", "2")

public:
    IGaugeCtrl(forms::Form& form, const QString& name, forms::Control* container);

    int16_t Value() const { return m_value; }
    void setValue(int16_t value);
    gdi::OleColor BarColor() const { return m_barColor; }
    void setBarColor(gdi::OleColor color);
    // The signed view that the BarColor property is declared with. Its setter goes through
    // setBarColor, so a change by dispatch repaints too.
    int32_t barColorValue() const { return int32_t(m_barColor); }
    void setBarColorValue(int32_t c) { setBarColor(gdi::OleColor(c)); }
    // The bar in client pixels (empty at 0 %).
    QRect barRect() const;

protected:
    void InitProperties() override;
    void OnDraw(QPainter& p, const QRect& bounds) override;

private:
    // Kept within 0 to 100 by setValue, its only writer.
    int16_t m_value = 0;
    // Colours are 0x00BBGGRR, so this is a green of 192 with no red or blue.
    gdi::OleColor m_barColor = 0x0000C000;
};

} // namespace brantle06
