#include "ppform_calden.h"

#include <ppform.h>
#include <reader.h>

#include <outside/drossel/interface/drossel.h>

#include <com/dispatch.h>
#include <forms/screen.h>

namespace calden06 {

PPForm::PPForm(tmpl::Module& module) : tmpl::PPWindow(module) {}

void PPForm::design()
{
    setCaption(QString());
    const double px = forms::Screen.TwipsPerPixelX();
    const double py = forms::Screen.TwipsPerPixelY();
    Move(Left(), Top(), 640 * px, 480 * py);
    Drossel1 = tmpl::placeControlAt(*this, QString::fromLatin1(drossel::kDrosselProgId), QStringLiteral("Drossel1"),
                                    0, 0, 640 * px, 440 * py);
    designStatusBar();
}

void PPForm::InitReader(tmpl::Reader& TheReader)
{
    tmpl::PPWindow::InitReader(TheReader);
    TheReader.PutImageData(com::qobjectOf(Drossel1.get()));
}

void UseExpertPostProcessing(tmpl::Module& module)
{
    tmpl::UsePostProcessingWindow(module, [](tmpl::Module& m) { return std::make_unique<PPForm>(m); });
}

} // namespace calden06

#include "moc_ppform_calden.cpp"
