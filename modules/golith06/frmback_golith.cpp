#include "frmback_golith.h"

#include <inspector.h>

namespace golith06 {

frmBack::frmBack(tmpl::Module& module, std::unique_ptr<tmpl::PageFactory> factory)
    : tmpl::frmBack(module, std::move(factory))
{
}

frmBack::~frmBack() = default;

std::optional<frmBack::Transition> frmBack::NextStepOf(int16_t step) const
{
    // Firing is on since the coupling monitor: no second Fire.
    if (step == tmpl::wsCoupling)
        return Transition{tmpl::wsLocation, Transition::Target::Page, {}};
    return tmpl::frmBack::NextStepOf(step);
}

QImage frmBack::SpecialPicture() const
{
    // A navy "I" the whole 15 pixels high on light grey: a stem three pixels
    // wide, its bars seven pixels wide at the ends and five next to them.
    QImage image(15, 15, QImage::Format_RGB888);
    image.fill(QColor(192, 192, 192));
    const QColor navy(0, 0, 128);
    for (int y = 0; y < 15; ++y) {
        const int width = y == 0 || y == 14 ? 7 : y == 1 || y == 13 ? 5 : 3;
        for (int x = 7 - width / 2; x <= 7 + width / 2; ++x)
            image.setPixelColor(x, y, navy);
    }
    return image;
}

void ShowWizard(tmpl::Inspector& inspector)
{
    tmpl::OpenWizard(inspector, new frmBack(inspector.module()));
}

} // namespace golith06

#include "moc_frmback_golith.cpp"
