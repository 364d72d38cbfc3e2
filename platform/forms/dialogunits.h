#pragma once
// Dialog units, as dialog templates give positions: x in quarters of the
// dialog font's average character width, y in eighths of its height (the
// font's base units), rounded to whole pixels.
#include <forms/control.h>

#include <QRect>

namespace forms {

class DialogUnits {
public:
    explicit DialogUnits(const FontDesc& font);
    int baseX() const { return baseX_; }
    int baseY() const { return baseY_; }
    int x(int du) const;
    int y(int du) const;
    QRect toPixels(const QRect& du) const;
    // Moves a control to the rectangle (x, y, w, h) in dialog units.
    void place(Control* control, int x, int y, int w, int h) const;
    // Sizes a form's window to w by h dialog units where it stands.
    void resize(Form& form, int w, int h) const;

private:
    int baseX_ = 6, baseY_ = 13;
};

} // namespace forms
