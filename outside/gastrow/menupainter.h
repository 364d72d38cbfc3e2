#pragma once
// The menu painter (see interface/gastrow.h): a windowless-looking control
// that repaints its form's menu bar on Refresh.
#include <outside/gastrow/interface/gastrow.h>

#include <forms/activex.h>
#include <forms/controlbase.h>

namespace gastrow {

class MenuPainterCtrl;

class CGastrow : public forms::ControlObject<MenuPainterCtrl, _Gastrow> {
public:
    void Refresh() override;
    int32_t RefreshCount() const override;
};

class MenuPainterCtrl : public forms::ControlBase, public forms::ControlWithObject<CGastrow> {
    Q_OBJECT
    Q_PROPERTY(int32_t RefreshCount READ RefreshCount)
    Q_CLASSINFO("dispid:Refresh", "1")
    Q_CLASSINFO("dispid:RefreshCount", "2")

public:
    MenuPainterCtrl(forms::Form& form, const QString& name, forms::Control* container);

    Q_INVOKABLE void Refresh();
    int32_t RefreshCount() const { return m_refreshes; }

protected:
    void InitProperties() override;

private:
    int32_t m_refreshes = 0;
};

} // namespace gastrow
