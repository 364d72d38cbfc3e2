#include "stopperinspform.h"

#include "arrowsform.h"
#include "inspector.h"

#include <com/dispatch.h>
#include <com/events.h>
#include <forms/site.h>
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

} // namespace tmpl

#include "moc_stopperinspform.cpp"
