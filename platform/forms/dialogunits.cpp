/*
 * Measures a font once into base units, then scales dialog units to pixels, and to twips for
 * moving controls and forms.
 */
#include "forms/dialogunits.h"

#include "forms/form.h"

#include <gdi/font.h>

#include <QFontMetrics>
#include <cmath>

namespace forms {

DialogUnits::DialogUnits(const FontDesc& font)
{
    const QFontMetrics m(gdi::toQFont(font, 96));
    // The average width of the 52 letters, rounded, as the system measures it.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Dividing by 26 gives twice the average, which is halved rounding up: an advance of 338 gives
    // 13, then 7.
    baseX_ = std::max(1, int((m.horizontalAdvance(letters) / 26 + 1) / 2));
    baseY_ = std::max(1, m.height());
}

int DialogUnits::x(int du) const { return int(std::lround(double(du) * baseX_ / 4)); }
int DialogUnits::y(int du) const { return int(std::lround(double(du) * baseY_ / 8)); }

QRect DialogUnits::toPixels(const QRect& du) const
{
    const int left = x(du.x()), top = y(du.y());
    // Sizes are differences of rounded edges, so neighbours meet without gaps: with baseX_ 6, x 1
    // and width 1 span pixels 2 to 3.
    return QRect(left, top, x(du.x() + du.width()) - left, y(du.y() + du.height()) - top);
}

void DialogUnits::place(Control* control, int x, int y, int w, int h) const
{
    const QRect r = toPixels(QRect(x, y, w, h));
    control->Move(r.x() * 15.0, r.y() * 15.0, r.width() * 15.0, r.height() * 15.0);
}

void DialogUnits::resize(Form& form, int w, int h) const
{
    const QRect client = toPixels(QRect(0, 0, w, h));
    form.Move(form.Left(), form.Top(), client.width() * 15.0, client.height() * 15.0);
}

} // namespace forms
