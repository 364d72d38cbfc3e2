/*
 * Runs the arrow-key stopper of a scanning window and passes the weld, the side view and the
 * echoes on to the planar control. A derived window calls placeStopper before enableStopper, which
 * invokes on the Murrow1 created there. Each echo goes to the derived window through plotEcho
 * while the loudest one sets the level. At unload the AboveWeld parameter decides whether the
 * stopper is taken down too.
 */
#include "stopperinspform.h"

#include "arrowsform.h"
#include "inspector.h"

#include <com/dispatch.h>
#include <com/events.h>
#include <forms/controls.h>
#include <forms/site.h>
#include <instrument/interface/dravik36.h>
#include <outside/fenwright/interface/fenwright.h>
#include <outside/murrow/interface/murrow.h>

#include <algorithm>

namespace tmpl {

namespace {

constexpr int16_t kMeasSoundPath = 2;
constexpr int kMaxPeaks = 13;

} // namespace

StopperInspForm::StopperInspForm(Module& module) : InspForm(module), m_arrows(std::make_unique<ArrowsForm>()) {}

StopperInspForm::~StopperInspForm()
{
    // The overlay is unloaded while its object still exists; m_arrows destroys it only after this
    // body.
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

void StopperInspForm::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    InspForm::Form_QueryUnload(Cancel, UnloadMode);
    if (m_inspector && aboveWeld())
        unloadStopper();
}

void StopperInspForm::unloadStopper()
{
    if (m_arrows->isLoaded())
        m_arrows->Unload();
    stopperUnloaded();
    vb::quietly([&] { enableStopper(false); });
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
        // The arguments go by reference, so the caller gets the extent as the control left it in
        // args[3], not the one passed in.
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

void StopperInspForm::plotEchoes(bool normToDac, float& level)
{
    if (value(m_inspector->MultiEcho()) == 0) {
        float path = 0;
        int16_t size = 0;
        const int32_t status1 = m_dravik->GetMeasurement(kMeasSoundPath, path);
        const int32_t status2 = GetEchoLevel(size);
        // Only the low 16 bits of the first status count, while the second must be zero as a
        // whole; either failing means no echo.
        if (int16_t(status1) != 0 || status2 != 0) {
            level = -1;
        } else {
            plotEcho(path, size);
            level = float(12 - size);
        }
        return;
    }
    level = -1;
    // Thirteen peaks of two numbers fill indexes 0 to 25; the array is resized only when its shape
    // differs, so ticks reuse it.
    if (m_peaks.count() != 26 || m_peaks.lbound() != 0)
        m_peaks.redim(0, 25);
    const int16_t found = m_dravik->FindAllPeaks(0, normToDac ? -1 : 0, 1, m_peaks);
    // A negative count becomes 0 and one above 13 becomes 13, so the last pair read is 24 and 25.
    const int count = std::clamp<int>(found, 0, kMaxPeaks);
    for (int i = 1; i <= count; ++i) {
        // A velocity of 3000 and a first number of 20 give a path of 30.
        const float soundPath = value(m_dravik->USVelocity()) * m_peaks(2 * i - 2) / 2000;
        const int16_t size = insp::SizeClass(m_peaks(2 * i - 1));
        // Size classes 4 and then 2 raise level to 8 and then 10; with no peaks it stays -1.
        if (12 - size > level)
            level = float(12 - size);
        plotEcho(soundPath, size);
    }
}

void StopperInspForm::Fenwright1_ModeChanged(bool Flag1, bool Flag2, bool Flag3)
{
    Inspector& in = *m_inspector;
    if (value(in.NoiseLevel()) > 0 && value(in.AlarmStatus()) > 0)
        in.SetAlarmSound(Flag1 ? 0 : -1);
    // Beyond the limit is tested first, so it wins when both flags are false.
    if (!Flag2)
        setCaption(LangString(338));
    else if (bool(Veltimer->AngleEnabled()) && !Flag3)
        setCaption(LangString(337));
    else
        setCaption(QStringLiteral("Sorvik On-Line Imaging"));
}

} // namespace tmpl

#include "moc_stopperinspform.cpp"
