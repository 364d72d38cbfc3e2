/*
 * Declares the push button as a pair: an object that carries the COM interface and a control that
 * holds the state and does the work. The object keeps no data of its own, so its properties and
 * those of the control cannot drift apart.
 */
#pragma once
// The push button of the module pages (see interface/brantle06.h).
#include <outside/brantle06/interface/brantle06.h>

#include <forms/activex.h>
#include <forms/controlbase.h>

namespace brantle06 {

// Needed first because the base class of CCmdButton names the control as a template argument.
class CmdButtonCtrl;

class CCmdButton : public forms::ControlObject<CmdButtonCtrl, _CmdButton> {
public:
    QString Caption() const override;
    void setCaption(const QString& caption) override;
    vb::Bool Enabled() const override;
    void setEnabled(vb::Bool enabled) override;
    com::Ref<com::IPicture> Picture() const override;
    void setPicture(com::Ref<com::IPicture> picture) override;
    com::Ref<com::IFont> Font() const override;
    void setFont(com::Ref<com::IFont> font) override;
};

class CmdButtonCtrl : public forms::ControlBase, public forms::ControlWithObject<CCmdButton> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(com::Ref<com::IPicture> Picture READ Picture WRITE setPicture)
    Q_PROPERTY(com::Ref<com::IFont> Font READ fontObject WRITE setFontObject)
    Q_CLASSINFO("dispid:Caption", "-518")
    Q_CLASSINFO("dispid:Enabled", "4")
    Q_CLASSINFO("dispid:Picture", "1")
    Q_CLASSINFO("dispid:Font", "2")

public:
    CmdButtonCtrl(forms::Form& form, const QString& name, forms::Control* container);

    com::Ref<com::IPicture> Picture() const { return m_picture; }
    void setPicture(const com::Ref<com::IPicture>& picture);
    // Published as the Font property under another name, since the base control's setFont takes a
    // plain font description and not a font object.
    com::Ref<com::IFont> fontObject() const { return m_font.font(); }
    void setFontObject(const com::Ref<com::IFont>& font);
    // True from a left press on an enabled button until the release, the loss of the capture or
    // disabling.
    bool isPressed() const { return m_pressed; }
    // Presses the button as a click or Space does: nothing while disabled.
    void press();
    // Gives no box without a widget or a picture with an image in it.
    std::optional<CaptionBox> captionBox() const override;

protected:
    void InitProperties() override;
    void OnDraw(QPainter& p, const QRect& bounds) override;
    void OnMousePress(QMouseEvent* e) override;
    void OnMouseRelease(QMouseEvent* e) override;
    void OnCaptureLost() override;
    void OnEnabledChanged() override;
    void OnMnemonic(QChar key) override;

private:
    void keyDown(int& keyCode, int shift);
    // Where the picture and the caption go on a button of the size given,
    // and the caption's font.
    struct Layout {
        QRect caption;
        QPoint picture;
        // The control's font, made smaller where the caption would not fit otherwise.
        forms::FontDesc font;
    };
    // Depends on m_pressed too: a held button shifts picture and caption by one pixel.
    Layout layout(const QRect& bounds) const;

    forms::FontHolder m_font;
    com::Ref<com::IPicture> m_picture;
    bool m_pressed = false;
};

} // namespace brantle06
