#include "stopperinspform.h"

#include "arrowsform.h"
#include "inspector.h"

#include <com/dispatch.h>
#include <com/events.h>
#include <forms/site.h>
#include <outside/fenwright/interface/fenwright.h>
#include <outside/murrow/interface/murrow.h>

namespace tmpl {

StopperInspForm::StopperInspForm(Module& module) : InspForm(module), m_arrows(std::make_unique<ArrowsForm>()) {}

StopperInspForm::~StopperInspForm()
{
    if (m_arrows->isLoaded())
        m_arrows->Unload();
}

void StopperInspForm::placeStopper()
{
    Murrow1 = forms::placeControl<com::IUnknown>(*this, QString::fromLatin1(murrow::kMurrowProgId),
                                                 QStringLiteral("Murrow1"));
    com::connectEvents(com::qobjectOf(Murrow1.get()), this, u"Murrow1");
}

bool StopperInspForm::aboveWeld() const
{
    return m_inspector && value(m_inspector->param(u"AboveWeld")) != 0;
}

void StopperInspForm::enableStopper(bool on)
{
    const vb::Variant args[] = {on};
    com::invoke(com::qobjectOf(Murrow1.get()), u"Enable", com::CallKind::Method, args);
}

void StopperInspForm::showArrows(bool visible)
{
    if (!m_arrows->isLoaded())
        m_arrows->setWindowTop(Top());
    if (visible)
        m_arrows->showOverlay();
    else
        m_arrows->hideOverlay();
}

float StopperInspForm::setUpWeld(Inspector& in, float extent, const insp::AScanArea& area)
{
    const float t = value(in.WeldThick()), w = value(in.WeldWidth());
    fenwright(u"SetupLayout", {int16_t(33), int16_t(20), int16_t(153), int16_t(233)});
    {
        vb::Variant args[] = {value(in.Base()), w, t, extent, value(in.ScanIndex()), aboveWeld()};
        com::invokeByRef(m_fenwright, in.InchFactorString() != u"mm" ? u"SetupWeldInch" : u"SetupWeld",
                         com::CallKind::Method, args);
        extent = vb::CSng(args[3]);
    }
    vb::Variant args[] = {int16_t(268), area.width, area.height, int16_t(80)};
    com::invokeByRef(m_fenwright, u"SetupAScanArea", com::CallKind::Method, args);
    return extent;
}

void StopperInspForm::startSideView(Inspector& in)
{
    letFenwright(u"WorkMode", int32_t(fenwright::Online));
    letFenwright(u"ShowAngle", true);
    letFenwright(u"ParamSource", object(in.SviwThreshold()));
    letFenwright(u"SmallView", int32_t(fenwright::SideView));
    optSide->setValue(true);
    Veltimer->StartMeasure();
    fenwright(u"ResumeScan");
}

} // namespace tmpl

#include "moc_stopperinspform.cpp"
