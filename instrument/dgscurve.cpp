/*
 * Keeps the DGS curves on the A-scan in step with the chosen probe, the chosen reflector and the
 * attenuation settings. Choosing a probe loads its records and the general diagram; choosing a
 * diameter scales the diagram into m_dgsScaled. From that the back-wall curve is drawn first and
 * the reflector curve second, because the second is scaled by the maximum that the first one
 * stored. The points pass through one array of the digitizer, m_dgsPointArray, which each drawing
 * step overwrites. CreateDGSCurve then derives a gain and the working curve from the same scaled
 * data.
 */
#include "dgscurve.h"

#include "korin34dig_util.h"
#include "prmodule.h"
#include "windows.h"

#include <forms/controls.h>
#include <forms/msgbox.h>

#include <QStringList>

namespace dravik36 {

DGSCurve::DGSCurve(Korin34Dig& digitizer) : d_(digitizer) {}

std::unique_ptr<DigitizerDGS> makeDigitizerDGS(Korin34Dig& digitizer)
{
    return std::make_unique<DGSCurve>(digitizer);
}

namespace {
// The lambda stores the factory in the Windows table, so code that holds the table can create the
// DGS part without knowing this class.
const WindowRegistration kDgsCurveRegistration{[](Windows& w) { w.makeDigitizerDGS = &makeDigitizerDGS; }};
} // namespace

DGSCurve* dgsOf(const Korin34Dig& digitizer)
{
    // The cast gives null both when no DGS part is installed and when the installed one is of
    // another class, so callers have to test the result.
    return dynamic_cast<DGSCurve*>(digitizer.DGS());
}

void DGSCurve::ShowDGSError()
{
    QStringList lines;
    for (int id : {180, 190, 191, 192, 193, 194, 195, 196})
        lines << LoadLangString(d_.LangHandle(), id);
    forms::MsgBox(lines.join(u'\r'), forms::vbOKOnly | forms::vbSystemModal, LoadLangString(d_.LangHandle(), 113));
}

// Damaged probe data or curves that cannot be drawn change nothing.
void DGSCurve::refuse()
{
    Beep();
    ShowDGSError();
}

int16_t DGSCurve::pointCount() const
{
    // The count comes from the DacPoints parameter, not from m_dgsScaled, and is 0 when that
    // parameter does not exist.
    return int16_t(d_.DacPoints() ? digitizer::whole(d_.DacPoints()->Value()) : 0);
}

void DGSCurve::ProbeListClick()
{
    if (!loadProbe())
        return;
    forms::ComboBox* list = d_.DGSDiamCombobox();
    if (!list || list->ListCount() == 0)
        return;
    // Keeps the same reflector across a change of probe: with 14 entries a remembered 5 selects
    // entry 5 again, while a value outside the list falls back to entry 0.
    const int index = (dgsLastEquDia >= 0 && dgsLastEquDia < list->ListCount()) ? dgsLastEquDia : 0;
    if (list->ListIndex() == index)
        DiameterListClick(); // the same entry again: no click of its own
    else
        list->setListIndex(index);
}

void DGSCurve::DiameterListClick()
{
    if (forms::ComboBox* list = d_.DGSDiamCombobox(); list && list->ListIndex() >= 0)
        dgsLastEquDia = int16_t(list->ListIndex());
    ChangeProbeDiam();
}

void DGSCurve::ChangeProbeName()
{
    // Only loads the values and refills the diameter list; no curve is drawn until a diameter is
    // chosen.
    loadProbe();
}

bool DGSCurve::loadProbe()
{
    forms::ComboBox* probes = d_.DGSPrbCombobox();
    if (!probes || probes->ListIndex() < 0)
        return false;
    const QString name = probes->Text();
    const auto p = ReadDGSProbeFile(name);
    const auto table = ReadDGSTableFile();
    // Both files are read before anything is assigned, so a bad probe file leaves the previous
    // probe, parameters and list as they were.
    if (!p || !table) {
        refuse();
        return false;
    }
    const com::Ref<_DPirel35> ascan = d_.AScan();
    if (ascan && !d_.m_dgsActive)
        ascan->setCurveVisible(0, vb::False);
    probe = *p;
    d_.setDGSProbName(name);
    d_.setDGSAddGain(p->dgsAddGain);
    m_dgsRange = p->range();

    PRProperty* locked[] = {d_.Angle(), d_.USVelocity(), d_.DisplayDelay(), d_.ProbeDelay()};
    // Enabled just for the writes below and disabled again after them, which keeps these four tied
    // to the probe file. Range is not among them and stays as it is.
    for (PRProperty* q : locked)
        q->setEnabled(vb::True);
    d_.Range()->setValue(m_dgsRange);
    d_.Angle()->setValue(probe.dgsAngle);
    d_.USVelocity()->setValue(probe.dgsMetUSVel);
    d_.DisplayDelay()->setValue(DelayTime(probe));
    // Copied from the parameter instead of computed again, so both delays agree even if
    // DisplayDelay adjusted the value it was given.
    d_.ProbeDelay()->setValue(d_.DisplayDelay()->Value());
    for (PRProperty* q : locked)
        q->setEnabled(vb::False);

    m_table = table;
    for (int k = 0; k < kDGSReflectors; ++k)
        m_dgsDiameters[size_t(k)] = DGSDiameter(table->G[size_t(k)], probe.dgsCrstEffDia);
    // The entries are added in the order of the diagram's reflectors; ChangeProbeDiam relies on it
    // when it passes the list index on as the reflector number.
    if (forms::ComboBox* list = d_.DGSDiamCombobox()) {
        list->Clear();
        for (float dia : m_dgsDiameters)
            list->AddItem(DGSDiameterText(dia));
    }
    return true;
}

void DGSCurve::ChangeProbeDiam()
{
    forms::ComboBox* list = d_.DGSDiamCombobox();
    if (!list || list->ListIndex() < 0)
        return;
    // The diagram is read again: the probe may have been chosen long ago.
    const auto table = ReadDGSTableFile();
    const auto scaled = table ? ScaleDGSTable(*table, int16_t(list->ListIndex()), probe) : std::nullopt;
    // Up to here only local values were filled, so a refusal keeps the last good table and scaled
    // diagram.
    if (!scaled) {
        refuse();
        return;
    }
    m_table = table;
    dgsLastEquDia = int16_t(list->ListIndex());
    d_.dgsDiameter = fitted10(list->Text());
    m_dgsScaled = *scaled;
    d_.dgsPoints = scaled->points();

    d_.DacMode()->setEnabled(vb::True);
    // The flags are raised before the writes they belong to, because code that reacts to a write
    // has to find its flag already set.
    d_.m_settingDgsMode = vb::True;
    d_.DacMode()->setValue(4);
    d_.m_settingDgsMode = vb::False;
    d_.m_skipCurveChange = vb::True;
    d_.DacCurve()->setValue(1);

    Create_Blue_Curve();
    Create_Reflector_Curve();
}

void DGSCurve::Create_Blue_Curve()
{
    if (!m_table)
        return; // no probe chosen yet
    const float max = DGSMaximum(m_dgsScaled, m_dgsScaled.backWall, dgsRefAtten, probe);
    // Written as a negated comparison so that NaN is refused along with zero and negative maxima.
    if (!(max > 0)) {
        refuse();
        return;
    }
    m_dgsBackWallMax = max;
    // With its own maximum as the reference, the highest point comes to 204 × 511 / 254 = 410, and
    // a point of half that amplitude to 205.
    DGSCurvePoints(m_dgsScaled, m_dgsScaled.backWall, dgsRefAtten, max, 2, probe, d_.m_dgsPointArray);
    if (const com::Ref<_DPirel35> ascan = d_.AScan()) {
        ascan->setCurveVisible(2, vb::False);
        ascan->SetCurveMileStones(1, pointCount(), d_.m_dgsPointArray);
        ascan->setCurveVisible(2, vb::True);
    }
}

void DGSCurve::Create_Reflector_Curve()
{
    if (!m_table)
        return;
    const float max = DGSMaximum(m_dgsScaled, m_dgsScaled.reflector, dgsMatAtten, probe);
    // The back-wall maximum is the divisor for the points below, so it must be positive as well.
    if (!(max > 0) || !(m_dgsBackWallMax > 0)) {
        refuse();
        return;
    }
    m_dgsReflectorMax = max;
    // Drawn against the back wall, so that its height shows the distance in dB.
    DGSCurvePoints(m_dgsScaled, m_dgsScaled.reflector, dgsMatAtten, m_dgsBackWallMax, 2, probe, d_.m_dgsPointArray);
    const com::Ref<_DPirel35> ascan = d_.AScan();
    if (ascan)
        ascan->SetCurveMileStones(2, pointCount(), d_.m_dgsPointArray);
    // With DGS on, the column is computed again against its own maximum, so its peak reaches 410
    // whatever the back wall gives. The array is left holding this working curve.
    if (d_.m_dgsActive) {
        DGSCurvePoints(m_dgsScaled, m_dgsScaled.reflector, dgsMatAtten, m_dgsReflectorMax, 1, probe,
                       d_.m_dgsPointArray);
        if (ascan) {
            ascan->setCurveVisible(0, vb::False);
            ascan->SetCurveMileStones(0, pointCount(), d_.m_dgsPointArray);
            ascan->setCurveVisible(0, vb::True);
        }
    } else if (ascan) {
        ascan->setCurveVisible(0, vb::False);
    }
}

vb::Bool DGSCurve::CreateDGSCurve(vb::Bool RefBlock)
{
    PRProperty* gain = d_.GainProperty();
    if (!gain)
        return vb::False;
    const float g0 = gain->Value();
    // Kept so that setDGSActive can put the gain back when DGS is switched off. Each call
    // overwrites it with the gain then in force.
    dgsGain = g0;
    const auto g1 = DGSReferenceGain(g0, m_dgsBackWallMax, m_dgsReflectorMax, dgsTransferLoss, d_.DGSAddGain(),
                                     bool(RefBlock));
    // Refused before the gain parameter is written, so the instrument keeps its setting.
    if (!g1) {
        refuse();
        return vb::False;
    }
    gain->setValue(*g1);
    DGSCurvePoints(m_dgsScaled, m_dgsScaled.reflector, dgsMatAtten, m_dgsReflectorMax, 1, probe, d_.m_dgsPointArray);
    if (const com::Ref<_DPirel35> ascan = d_.AScan()) {
        ascan->SetCurveMileStones(0, pointCount(), d_.m_dgsPointArray);
        ascan->setDACMode(5);
    }
    return vb::True;
}

void DGSCurve::setDGSActive(vb::Bool v)
{
    d_.m_dgsActive = v;
    const com::Ref<_DPirel35> ascan = d_.AScan();
    if (v) {
        if (ascan)
            ascan->setDACMode(5);
        return;
    }
    if (ascan)
        ascan->setDACMode(6);
    if (PRProperty* gain = d_.GainProperty())
        gain->setValue(dgsGain);
}

void DGSCurve::ConvertDGSToDAC()
{
    // Takes over whichever curve was computed last into the shared array.
    d_.m_dacPointArray = d_.m_dgsPointArray;
    d_.m_dgsActive = vb::False;
    d_.m_settingDgsMode = vb::True;
    d_.DacMode()->setValue(1);
    d_.m_settingDgsMode = vb::False;
    if (const com::Ref<_DPirel35> ascan = d_.AScan())
        ascan->SetCurveMileStones(0, pointCount(), d_.m_dacPointArray);
}

// The three values reach the curves only while the wizard has a spinner bound to them.
void DGSCurve::TransLossChanged()
{
    // The loss enters only the gain found by CreateDGSCurve, so no curve is redrawn here.
    if (d_.TransferLoss()->Spin())
        dgsTransferLoss = d_.TransferLoss()->Value();
}

void DGSCurve::MatAttenChanged()
{
    if (!d_.MaterialAtten()->Spin())
        return;
    dgsMatAtten = d_.MaterialAtten()->Value();
    Create_Reflector_Curve();
}

void DGSCurve::RefAttenChanged()
{
    if (!d_.ReferenseAtten()->Spin())
        return;
    dgsRefAtten = d_.ReferenseAtten()->Value();
    // The reference attenuation changes the back-wall maximum, which also scales the reflector
    // curve; both are redrawn, in this order.
    Create_Blue_Curve();
    Create_Reflector_Curve();
}

} // namespace dravik36
