#include "ppform_ostrum.h"

#include <colorscale.h>
#include <module1.h>
#include <reader.h>
#include <vendal.h>

#include <forms/msgbox.h>
#include <forms/picturebox.h>

namespace ostrum06 {

namespace {

int16_t prMode(tmpl::Reader& r)
{
    int16_t mode = 0;
    if (auto* own = qobject_cast<vendal06::Reader*>(&r))
        own->GetPRMode(mode);
    return mode;
}

} // namespace

void PPForm::InitReader(tmpl::Reader& TheReader)
{
    m_reader = &TheReader;
    tmpl::Reader& r = TheReader;
    const bool taken = bool(r.PutImageData(map()));
    if (Lornet1) {
        Lornet1->ClearBottomRuler();
        Lornet1->ClearTopRuler();
    }
    if (!taken) {
        vendal().vendal().ImageDataLoaded = vb::False;
        return;
    }
    vendal().vendal().ImageDataLoaded = vb::True;

    DrawLabelRows(vendal06::PPDepthLabels(r.RegionDepth()->single(), r.RegionThick()->single(), metric()));
    DrawBar();
    MyColorScalePicture->setVisible(true);
    ApplyColoring();

    const int16_t mode = prMode(r);
    QString notice;
    if (mode == 1)
        notice = langText(309) + QStringLiteral("\r\n") + langText(310);
    else if (mode == 2)
        notice = langText(308);
    if (!notice.isEmpty())
        forms::MsgBox(notice, forms::vbInformation, tmpl::kSystemTitle);
}

void PPForm::PrintColorScale(float X, float Y, float ScaleWidth, float ScaleHeight)
{
    // The caption is text 435 whether a language library is loaded or not.
    vb::Bool& flag = vendal().vendal().LanguageLoaded;
    const vb::Bool kept = flag;
    flag = vb::False;
    vendal06::PPForm::PrintColorScale(X, Y, ScaleWidth, ScaleHeight);
    flag = kept;
}

void PPForm::Lornet1_ColorsChanged()
{
    vendal06::PPForm::Lornet1_ColorsChanged();
    DrawBar();
}

float PPForm::regionLength() const
{
    return m_reader ? m_reader->Base()->single() : 0;
}

std::unique_ptr<tmpl::ReportPages> PPForm::newReportPages(reportprinter::_ReportPrinter& report, tmpl::Reader& reader,
                                                          tmpl::ReportWindow& window)
{
    return std::make_unique<ReportPages>(report, reader, window, *this);
}

QString ReportPages::signatureText() const
{
    return QStringLiteral("Sorvik06");
}

float ReportPages::regionLength() const
{
    return m_reader.Base()->single();
}

void ReportPages::viewPageNotes()
{
    dacNote(prMode(m_reader), false);
}

std::unique_ptr<tmpl::PPWindow> MakePulseEchoWindow(tmpl::Module& module)
{
    return std::make_unique<PPForm>(module);
}

} // namespace ostrum06
