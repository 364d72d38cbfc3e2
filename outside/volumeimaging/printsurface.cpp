/*
 * Keeps a picture drawn on the auto-redraw box of a form and answers that box's hDC. The form is
 * made on the first hold() and reused by later ones, so a later call draws into the same box.
 */
#include "printsurface.h"

#include <forms/form.h>
#include <forms/handles.h>
#include <forms/picturebox.h>
#include <forms/vbconst.h>

#include <QPainter>

namespace volumeimaging {

class PrintSurface::Window : public forms::Form {
public:
    forms::PictureBox* Picture1 = nullptr;

protected:
    void design() override
    {
        setScaleMode(forms::vbPixels);
        Picture1 = add<forms::PictureBox>(QStringLiteral("Picture1"));
        Picture1->setBorderStyle(0);
        Picture1->setScaleMode(forms::vbPixels);
        Picture1->setAutoRedraw(true);
    }
};

PrintSurface::PrintSurface() = default;

PrintSurface::~PrintSurface()
{
    // Without a hold() there is no form to unload.
    if (window_)
        window_->Unload();
}

int32_t PrintSurface::hold(const QImage& picture)
{
    if (!window_)
        window_ = std::make_unique<Window>();
    window_->Load();
    forms::PictureBox* box = window_->Picture1;
    box->Move(0, 0, picture.width(), picture.height());
    // Asked for after the move, when the box has the picture's size.
    const int32_t dc = forms::hDCOf(*box);
    forms::drawOnDC(dc, [&](QPainter& p, const QSize&) { p.drawImage(0, 0, picture); });
    return dc;
}

} // namespace volumeimaging
