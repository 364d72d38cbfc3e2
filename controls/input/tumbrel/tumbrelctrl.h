/*
 * Declares the button as two cooperating classes: CTumbrel, the object that interface callers
 * hold, and CTumbrelCtrl, the control that paints, takes input and keeps the state. Calls on the
 * interface are passed on to the control, whose Qt properties carry the same dispatch ids as the
 * interface header.
 */
#pragma once
// The skinned push button (see interface/tumbrel.h).
#include <controls/input/tumbrel/interface/tumbrel.h>
#include <forms/activex.h>
#include <forms/controlbase.h>

#include <QImage>
#include <QRect>

namespace tumbrel {

// The two classes name each other in their base templates, so one has to be declared ahead.
class CTumbrelCtrl;

// Holds no data of its own; each method reaches the control through control().
class CTumbrel : public forms::ControlObject<CTumbrelCtrl, _DTumbrel> {
public:
    vb::Bool Enabled() const override;
    void setEnabled(vb::Bool v) override;
    com::Ref<com::IFont> Font() const override;
    void setFont(com::Ref<com::IFont> font) override;
    gdi::OleColor ForeColor() const override;
    void setForeColor(gdi::OleColor c) override;
    QString AltKey() const override;
    void setAltKey(const QString& key) override;
    QString Caption() const override;
    void setCaption(const QString& caption) override;
};

class CTumbrelCtrl : public forms::ControlBase, public forms::ControlWithObject<CTumbrel> {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(com::Ref<com::IFont> Font READ fontObject WRITE setFontObject)
    Q_PROPERTY(int ForeColor READ foreColorValue WRITE setForeColorValue)
    Q_PROPERTY(QString AltKey READ AltKey WRITE setAltKey)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_CLASSINFO("dispid:Enabled", "1")
    Q_CLASSINFO("dispid:Font", "2")
    Q_CLASSINFO("dispid:ForeColor", "3")
    Q_CLASSINFO("dispid:AltKey", "4")
    Q_CLASSINFO("dispid:Caption", "-518")

public:
    CTumbrelCtrl(forms::Form& form, const QString& name, forms::Control* container);

    com::Ref<com::IFont> fontObject() const { return m_font.font(); }
    void setFontObject(const com::Ref<com::IFont>& font);
    // The property is declared as int, so the colour is cast on the way out and back in
    // setForeColorValue.
    int foreColorValue() const { return int(ForeColor()); }
    void setForeColorValue(int c) { setForeColor(gdi::OleColor(c)); }
    QString AltKey() const { return m_altKey; }
    void setAltKey(const QString& key);

    // Where the last paint put the caption and the badge (client pixels; the
    // badge rectangle is empty without one).
    QRect textRect() const { return m_textRect; }
    QRect badgeRect() const { return m_badgeRect; }
    // False while a held button has the pointer outside it, although the press is still tracked.
    bool isPressed() const { return m_pressed; }

protected:
    void DoPropExchange(forms::PropExchange& px) override;
    void InitProperties() override;
    void OnDraw(QPainter& p, const QRect& bounds) override;
    void OnMousePress(QMouseEvent* e) override;
    void OnMouseMove(QMouseEvent* e) override;
    void OnMouseRelease(QMouseEvent* e) override;
    void OnCaptureLost() override;
    void OnSize() override;
    void OnEnabledChanged() override;
    void OnMnemonic(QChar key) override;

private:
    void buildSkin();
    void buildBadge();

    forms::FontHolder m_font;
    // Complete faces for the size in m_width and m_height, rebuilt by buildSkin when that size
    // changes.
    QImage m_up, m_down;
    int m_width = 0, m_height = 0;
    // Empty or upper case, as setAltKey leaves it.
    QString m_altKey;
    int m_badgeWidth = 0, m_badgeHeight = 0;
    QImage m_badge, m_grayBadge;
    // m_pressed is set only while m_tracking is, and the two are cleared together when a press
    // ends.
    bool m_tracking = false, m_pressed = false;
    QRect m_textRect, m_badgeRect;
};

} // namespace tumbrel
