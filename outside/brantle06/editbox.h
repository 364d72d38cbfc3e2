#pragma once
// The text box of the module pages (see interface/brantle06.h): a forms
// TextBox whose text travels as ANSI bytes of its font's character set.
#include <outside/brantle06/interface/brantle06.h>

#include <forms/activex.h>
#include <forms/controls.h>

namespace brantle06 {

class EditBoxCtrl;

class CEditBox : public forms::ControlObject<EditBoxCtrl, _EditBox> {
public:
    QString Text() const override;
    void setText(const QString& text) override;
    vb::Bool Locked() const override;
    void setLocked(vb::Bool locked) override;
    com::Ref<com::IFont> Font() const override;
    void setFont(com::Ref<com::IFont> font) override;
    int32_t hWnd() const override;
};

class EditBoxCtrl : public forms::TextBox, public forms::ControlWithObject<CEditBox> {
    Q_OBJECT
    Q_PROPERTY(QString Text READ ansiText WRITE setAnsiText)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)
    Q_PROPERTY(com::Ref<com::IFont> Font READ fontObject WRITE setFontObject)
    Q_CLASSINFO("dispid:Text", "0")
    Q_CLASSINFO("dispid:Locked", "1")
    Q_CLASSINFO("dispid:Font", "-512")
    Q_CLASSINFO("dispid:hWnd", "-515")

public:
    EditBoxCtrl(forms::Form& form, const QString& name, forms::Control* container);

    // The text as the system code page holds the bytes of the box's charset.
    QString ansiText() const;
    void setAnsiText(const QString& text);
    com::Ref<com::IFont> fontObject() const { return m_font.font(); }
    void setFontObject(const com::Ref<com::IFont>& font);
    int charset() const { return m_charset; }

protected:
    bool clicksOnMouseUp() const override { return true; }

private:
    void fontChanged();

    forms::FontHolder m_font;
    int m_charset = 0;
};

} // namespace brantle06
