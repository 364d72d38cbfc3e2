/*
 * Saves and restores a digitizer's state, either as named values under a registry key or as a
 * binary block in a settings file, and writes and opens the whole file. A DigitizerSettings works
 * on the Korin34Dig it was made for: its save methods collect from it and its load methods put
 * values back, telling the display as they go. In the file, a head is followed by the pulser,
 * receiver and digitizer blocks, then optionally a saved registry key and a gain change. One
 * 1-based position is handed from block to block, so writer and reader must keep the same order.
 * When a file is opened, it is checked whole before the registry or the instrument takes anything
 * from it.
 */
#include "settings.h"

#include "board.h"
#include "context.h"
#include "dgscurve.h"
#include "korin34.h"
#include "korin34dig_util.h"
#include "korin34pul.h"
#include "korin34rec.h"
#include "prmodule.h"
#include "windows.h"

#include <controls/input/yarrow/interface/yarrow.h>
#include <forms/msgbox.h>
#include <registry/registry.h>
#include <system/codepage.h>
#include <vb/error.h>
#include <vb/files.h>
#include <vb/numtext.h>
#include <vb/rounding.h>
#include <vb/variant.h>

#include <cmath>

namespace dravik36 {

using digitizer::whole;

namespace {

// Puts the entry points into the Windows table as function pointers, so callers can reach them
// through the table instead of naming these functions.
const WindowRegistration kSettingsRegistration{[](Windows& w) {
    w.makeDigitizerStore = &makeDigitizerStore;
    w.parameterSave = &ParameterSave;
    w.parameterOpen = &ParameterOpen;
}};

// Missing, unreadable and non-finite text all give nothing, and so does a magnitude above 3.4e38,
// which keeps the cast to float within range. Callers then keep the value they have.
std::optional<float> readReal(reg::HKEY key, const QString& name)
{
    const auto d = vb::numberFromText(ReadRegString(key, name));
    if (!d || !std::isfinite(*d) || std::fabs(*d) > 3.4e38)
        return std::nullopt;
    return float(*d);
}

// The range is tested before rounding, so the cast to 16 bits cannot overflow: 32767.0 passes,
// 32768 gives nothing. A fraction is accepted and rounded, 12.6 becoming 13.
std::optional<int16_t> readInteger(reg::HKEY key, const QString& name)
{
    const auto d = readReal(key, name);
    if (!d || *d < -32768 || *d > 32767)
        return std::nullopt;
    return int16_t(vb::Round(double(*d)));
}

// Accepts True and False in any letter case, and numbers, where anything but zero is true: "-1"
// reads as true and "0" as false. Other text gives nothing, so the caller can tell it from a
// stored false.
std::optional<bool> readTruth(reg::HKEY key, const QString& name)
{
    const QString t = ReadRegString(key, name).trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto d = vb::numberFromText(t))
        return *d != 0;
    return std::nullopt;
}

void writeText(reg::HKEY key, const QString& name, const QString& text)
{
    WriteRegString(key, name, text);
}

void writeReal(reg::HKEY key, const QString& name, float v)
{
    WriteRegString(key, name, vb::CStr(v));
}

void writeInteger(reg::HKEY key, const QString& name, int v)
{
    WriteRegString(key, name, vb::CStr(int32_t(v)));
}

// The result matters to the callers: when the data could not be stored, they write a zero count or
// a zero picture kind beside it.
bool writeBinary(reg::HKEY key, const QString& name, const QByteArray& data)
{
    return reg::RegSetValueEx(key, name, reg::REG_BINARY, reinterpret_cast<const reg::BYTE*>(data.constData()),
                              reg::DWORD(data.size()))
           == reg::ERROR_SUCCESS;
}

// The whole binary value, or nothing when it is absent.
std::optional<QByteArray> readBinary(reg::HKEY key, const QString& name)
{
    // The first query has no buffer and asks just for the size; the second fetches the data. If
    // the value has grown in between, the second query fails and nothing is returned.
    reg::DWORD size = 0;
    if (reg::RegQueryValueEx(key, name, nullptr, nullptr, &size) != reg::ERROR_SUCCESS)
        return std::nullopt;
    QByteArray data(qsizetype(size), '\0');
    if (reg::RegQueryValueEx(key, name, nullptr, reinterpret_cast<reg::BYTE*>(data.data()), &size)
        != reg::ERROR_SUCCESS)
        return std::nullopt;
    // The second query puts the number of bytes it delivered into size, which may be less than was
    // allocated.
    data.resize(qsizetype(size));
    return data;
}

// Gives exactly ten bytes for a fixed-width field of the file. The cut and the padding come after
// the conversion because ten characters need not be ten bytes in the system code page.
QByteArray ansi10(const QString& text)
{
    return sys::toSystem(fitted10(text)).left(10).leftJustified(10, ' ');
}

vb::Bool truth(bool b)
{
    return b ? vb::True : vb::False;
}

// The parameters of the registry and the file, in the order of the stores.
struct NamedParameter {
    // The name is the registry value's name; the file stores no names and depends on the table
    // order alone.
    const char* name;
    // A pointer to the getter rather than to a parameter, so that one constant table serves
    // whichever digitizer is being saved or loaded.
    PRProperty* (Korin34Dig::*get)() const;
};
// This order is part of the file layout: SaveToFile writes the parameters one after another and
// apply reads them back by the same table. Moving an entry would make existing files load values
// into the wrong parameters. LowFFT must also stay directly behind HighFFT, because apply skips
// the two as one piece.
const NamedParameter kStoreOrder[20] = {
    {"Angle", &Korin34Dig::Angle},           {"aStart", &Korin34Dig::AStart},
    {"aSwitch", &Korin34Dig::ASwitch},       {"aWidth", &Korin34Dig::AWidth},
    {"aThreshold", &Korin34Dig::AThreshold}, {"bStart", &Korin34Dig::BStart},
    {"bSwitch", &Korin34Dig::BSwitch},       {"bWidth", &Korin34Dig::BWidth},
    {"bThreshold", &Korin34Dig::BThreshold}, {"DisplayDelay", &Korin34Dig::DisplayDelay},
    {"Display", &Korin34Dig::Display},       {"HighFFT", &Korin34Dig::HighFFT},
    {"LowFFT", &Korin34Dig::LowFFT},         {"MeasMode", &Korin34Dig::MeasMode},
    {"MeasValue", &Korin34Dig::MeasValue},   {"ProbeDelay", &Korin34Dig::ProbeDelay},
    {"Range", &Korin34Dig::Range},           {"Reject", &Korin34Dig::Reject},
    {"SetupGate", &Korin34Dig::SetupGate},   {"USVelocity", &Korin34Dig::USVelocity},
};

QString name(const char* n)
{
    return QString::fromLatin1(n);
}

} // namespace

// Keeps a reference to the digitizer, which must therefore outlive this store.
DigitizerSettings::DigitizerSettings(Korin34Dig& digitizer) : d_(digitizer) {}

std::unique_ptr<DigitizerStore> makeDigitizerStore(Korin34Dig& digitizer)
{
    return std::make_unique<DigitizerSettings>(digitizer);
}

// Gives the digitizer's own curve object if there is one, otherwise a private one made on first
// need and kept. Saving and loading can so use the curve fields without asking whether a curve
// object exists. The const_cast is there because head() is const and may be the first caller.
DGSCurve& DigitizerSettings::dgs() const
{
    if (DGSCurve* g = dgsOf(d_))
        return *g;
    if (!scratch_)
        const_cast<DigitizerSettings*>(this)->scratch_ = std::make_unique<DGSCurve>(d_);
    return *scratch_;
}

// ---------------------------------------------------------------- registry

void DigitizerSettings::SaveToRegistry(reg::HKEY instrumentKey)
{
    // Without the board's key nothing is saved, and the caller is not told.
    const reg::HKEY key = openBoardKey(instrumentKey, u"Digital");
    if (key == reg::HKEY_NULL)
        return;
    // Packs two settings into one number, twice the switch plus the logic: switch 1 with logic 0
    // is stored as 2, switch 1 with logic 1 as 3. Loading takes them apart again with / 2 and % 2.
    writeInteger(key, QStringLiteral("GateALogic"), 2 * d_.m_alarmSwitchPerGate[0] + d_.m_alarmLogicPerGate[0]);
    writeInteger(key, QStringLiteral("GateBLogic"), 2 * d_.m_alarmSwitchPerGate[1] + d_.m_alarmLogicPerGate[1]);
    for (const NamedParameter& p : kStoreOrder)
        (d_.*p.get)()->SaveToRegistry(key, name(p.name));
    // Both calls write DacMode and DacCurve, so the ones from SaveDGSArray, which runs second, are
    // those that remain.
    SaveDACArray(key);
    SaveDGSArray(key);

    const DGSCurve& g = dgs();
    writeText(key, QStringLiteral("dgsMode"), d_.m_dgsActive ? QStringLiteral("True") : QStringLiteral("False"));
    writeText(key, QStringLiteral("dgsProbeName"), fitted10(d_.dgsProbeName));
    writeReal(key, QStringLiteral("dgsAngle"), g.probe.dgsAngle);
    writeReal(key, QStringLiteral("dgsCrstEffDia"), g.probe.dgsCrstEffDia);
    writeInteger(key, QStringLiteral("dgsPoints"), d_.dgsPoints);
    writeReal(key, QStringLiteral("dgsDelayMM"), g.probe.dgsDelayMM);
    writeReal(key, QStringLiteral("dgsDelayUSVel"), g.probe.dgsDelayUSVel);
    writeReal(key, QStringLiteral("dgsProbeFreq"), g.probe.dgsProbeFreq);
    writeReal(key, QStringLiteral("dgsMetUSVel"), g.probe.dgsMetUSVel);
    writeReal(key, QStringLiteral("dgsMatAtten"), g.dgsMatAtten);
    writeReal(key, QStringLiteral("dgsTransferLoss"), g.dgsTransferLoss);
    writeReal(key, QStringLiteral("dgsRefAtten"), g.dgsRefAtten);
    writeReal(key, QStringLiteral("dgsAddGain"), d_.dgsAddGain);
    writeText(key, QStringLiteral("dgsDiameter"), fitted10(d_.dgsDiameter));
    writeInteger(key, QStringLiteral("dgsLastEquDia"), g.dgsLastEquDia);
    writeReal(key, QStringLiteral("OldAngle"), d_.OldAngle);
    writeInteger(key, QStringLiteral("OldCurve"), d_.OldCurve);
    writeInteger(key, QStringLiteral("OldDacMode"), d_.OldDacMode);
    writeInteger(key, QStringLiteral("OldDacPoints"), d_.OldDacPoints);
    writeReal(key, QStringLiteral("OldDispDelay"), d_.OldDispDelay);
    writeReal(key, QStringLiteral("OldGain"), d_.OldGain);
    writeReal(key, QStringLiteral("dgsGain"), g.dgsGain);
    writeReal(key, QStringLiteral("OldProbDelay"), d_.OldProbDelay);
    writeReal(key, QStringLiteral("OldRange"), d_.OldRange);
    writeReal(key, QStringLiteral("OldUSVel"), d_.OldUSVel);

    // These two flags are stored as "1" or "0", unlike dgsMode with its True and False. Loading
    // compares with "1" exactly, so any other text counts as off.
    writeText(key, QStringLiteral("CurvedObj"), d_.m_curvedObject ? QStringLiteral("1") : QStringLiteral("0"));
    writeReal(key, QStringLiteral("Diameter"), vb::Round(d_.m_diameter, 3));
    writeText(key, QStringLiteral("KnownThick"), d_.m_finiteThickness ? QStringLiteral("1") : QStringLiteral("0"));
    writeReal(key, QStringLiteral("Thickness"), vb::Round(d_.m_thickness, 3));

    // A held peak counts as a picture just as a frozen trace does. With neither, the kind is set
    // to 0 and old picture data is deleted, so that a later load cannot bring back a picture from
    // an earlier save.
    if (d_.m_frozen || context().PeakFrozen) {
        SaveFreezePicture(key);
    } else {
        writeText(key, QStringLiteral("FreezePic"), QStringLiteral("0"));
        reg::RegDeleteValue(key, u"PicData");
    }
    reg::RegCloseKey(key);
}

void DigitizerSettings::SaveDACArray(reg::HKEY key)
{
    // The clamp bounds how many points encodePoints reads from the array, whatever the parameter
    // holds.
    const int n = std::clamp(whole(d_.DacPoints()->Value()), 0, kMaxCurvePoints);
    if (n == 0) {
        reg::RegDeleteValue(key, u"DACArray");
    } else if (!writeBinary(key, QStringLiteral("DACArray"), encodePoints(d_.m_dacPointArray.data(), n))) {
        // A later load starts without curves.
        for (const char* v : {"DacPoints", "DacMode", "DacCurve"})
            writeText(key, name(v), QStringLiteral("0"));
        // 1 is also the value that LoadFromRegistry gives m_savedCurve when it finds no curve
        // points.
        writeText(key, QStringLiteral("OldDacCurve"), QStringLiteral("1"));
        return;
    }
    d_.DacPoints()->SaveToRegistry(key, QStringLiteral("DacPoints"));
    d_.DacMode()->SaveToRegistry(key, QStringLiteral("DacMode"));
    d_.DacCurve()->SaveToRegistry(key, QStringLiteral("DacCurve"));
    // With no points the stored OldDacCurve is left as it is; a load that finds no points does not
    // read it.
    if (n > 0)
        writeInteger(key, QStringLiteral("OldDacCurve"), d_.m_savedCurve);
}

void DigitizerSettings::SaveDGSArray(reg::HKEY key)
{
    // The count comes from dgsPoints here, not from the DacPoints parameter that SaveDACArray
    // uses.
    const int n = std::clamp<int>(d_.dgsPoints, 0, kMaxCurvePoints);
    if (n == 0) {
        // No DGS points: the old array is removed, and the DAC parameters are stored with their
        // present values.
        reg::RegDeleteValue(key, u"DGSArray");
        d_.DacPoints()->SaveToRegistry(key, QStringLiteral("DacPoints"));
        d_.DacMode()->SaveToRegistry(key, QStringLiteral("DacMode"));
        d_.DacCurve()->SaveToRegistry(key, QStringLiteral("DacCurve"));
        return;
    }
    if (!writeBinary(key, QStringLiteral("DGSArray"), encodePoints(d_.m_dgsPointArray.data(), n))) {
        for (const char* v : {"DGSPoints", "DacMode", "DacCurve"})
            writeText(key, name(v), QStringLiteral("0"));
        writeText(key, QStringLiteral("OldDacCurve"), QStringLiteral("1"));
        return;
    }
    d_.DacMode()->SaveToRegistry(key, QStringLiteral("DacMode"));
    d_.DacCurve()->SaveToRegistry(key, QStringLiteral("DacCurve"));
    writeInteger(key, QStringLiteral("OldDacCurve"), d_.m_savedCurve);
    writeInteger(key, QStringLiteral("DGSPoints"), n);
}

// Restores the digitizer from its registry key. Many values that are absent or unreadable keep
// their present setting, which is then written back, so the key fills itself up on the first load.
// The order matters in several places, because later steps read parameters that earlier ones have
// set.
void DigitizerSettings::LoadFromRegistry(reg::HKEY instrumentKey, vb::Bool RestorePicture)
{
    const com::Ref<_DPirel35> ascan = d_.AScan();
    if (!ascan)
        return;
    // Cleared before the key is opened, so a missing key still leaves the display without old
    // curve points.
    ascan->ClearCurvePoints();
    const reg::HKEY key = openBoardKey(instrumentKey, u"Digital");
    if (key == reg::HKEY_NULL)
        return;

    for (int gate = 0; gate < 2; ++gate) {
        const QString n = gate == 0 ? QStringLiteral("GateALogic") : QStringLiteral("GateBLogic");
        // Just the codes 0 to 3 can come from the packing used when saving. For example, 3 gives
        // switch 1 and logic 1, and 2 gives switch 1 and logic 0. Anything else is replaced in the
        // registry by the code of the present settings.
        if (const auto code = readInteger(key, n); code && *code >= 0 && *code <= 3) {
            d_.m_alarmSwitchPerGate[size_t(gate)] = int16_t(*code / 2);
            d_.m_alarmLogicPerGate[size_t(gate)] = int16_t(*code % 2);
        } else {
            writeInteger(key, n, 2 * d_.m_alarmSwitchPerGate[size_t(gate)] + d_.m_alarmLogicPerGate[size_t(gate)]);
        }
    }
    // This is the order of loading, which differs from kStoreOrder; the inner loop merely finds
    // the getter for a name. SetupGate has to be loaded before the gate is chosen below, and
    // MeasMode and MeasValue are left for after that.
    for (const char* p : {"USVelocity", "DisplayDelay", "Reject", "Display", "Range", "HighFFT", "LowFFT",
                          "ProbeDelay", "Angle", "aStart", "aWidth", "aThreshold", "aSwitch", "bStart", "bWidth",
                          "bThreshold", "bSwitch", "SetupGate"}) {
        for (const NamedParameter& q : kStoreOrder)
            if (qstrcmp(q.name, p) == 0)
                (d_.*q.get)()->LoadFromRegistry(key, name(p));
    }
    // AlarmLogic and AlarmSwitch show one gate at a time, while the per-gate arrays hold both.
    // Zero in SetupGate picks the first gate and any other value the second, so the index stays
    // within the arrays.
    const size_t gate = whole(d_.SetupGate()->Value()) == 0 ? 0 : 1;
    d_.AlarmLogic()->setValue(d_.m_alarmLogicPerGate[gate]);
    d_.AlarmSwitch()->setValue(d_.m_alarmSwitchPerGate[gate]);
    d_.MeasMode()->LoadFromRegistry(key, QStringLiteral("MeasMode"));
    d_.MeasValue()->LoadFromRegistry(key, QStringLiteral("MeasValue"));

    const bool metric = context().UnitText == QLatin1String("mm");
    d_.m_curvedObject = truth(ReadRegString(key, QStringLiteral("CurvedObj")) == QLatin1String("1"));
    d_.m_finiteThickness = truth(ReadRegString(key, QStringLiteral("KnownThick")) == QLatin1String("1"));
    // Without a stored diameter the curved flag is turned off as well, even if it was read as "1",
    // so the default is not used as if it had been measured. The default depends on the unit: 500
    // for mm, otherwise 20. The thickness below follows the same rule with 10 and 0.5.
    if (const auto v = readReal(key, QStringLiteral("Diameter"))) {
        d_.m_diameter = *v;
    } else {
        d_.m_curvedObject = vb::False;
        d_.m_diameter = metric ? 500 : 20;
    }
    if (const auto v = readReal(key, QStringLiteral("Thickness"))) {
        d_.m_thickness = *v;
    } else {
        d_.m_finiteThickness = vb::False;
        d_.m_thickness = metric ? 10 : 0.5f;
    }

    if (const auto v = readTruth(key, QStringLiteral("dgsMode")))
        d_.m_dgsActive = truth(*v);
    else
        writeText(key, QStringLiteral("dgsMode"), d_.m_dgsActive ? QStringLiteral("True") : QStringLiteral("False"));
    // The shared context has its own copy of this state, which has to follow the member.
    context().DGSCurveActive = bool(d_.m_dgsActive);

    DGSCurve& g = dgs();
    // An empty text counts as missing, so a name that was saved empty leaves the field as it is.
    auto text10 = [&](const char* n, QString& field) {
        const QString v = ReadRegString(key, name(n));
        if (!v.isEmpty())
            field = fitted10(v);
        else
            writeText(key, name(n), fitted10(field));
    };
    // alsoTo names a parameter that holds the same quantity as the field and must get the value
    // too. It is set only when a value was read; otherwise field and parameter both stay and the
    // field is written back.
    auto real = [&](const char* n, float& field, PRProperty* alsoTo = nullptr) {
        if (const auto v = readReal(key, name(n))) {
            field = *v;
            if (alsoTo)
                alsoTo->setValue(*v);
        } else {
            writeReal(key, name(n), field);
        }
    };
    auto integer = [&](const char* n, int16_t& field) {
        if (const auto v = readInteger(key, name(n)))
            field = *v;
        else
            writeInteger(key, name(n), field);
    };
    text10("dgsProbeName", d_.dgsProbeName);
    real("dgsAngle", g.probe.dgsAngle);
    real("dgsCrstEffDia", g.probe.dgsCrstEffDia);
    integer("dgsPoints", d_.dgsPoints);
    // Counts are checked like everything else that comes from outside.
    d_.dgsPoints = std::clamp<int16_t>(d_.dgsPoints, 0, kMaxCurvePoints);
    real("dgsDelayMM", g.probe.dgsDelayMM);
    real("dgsDelayUSVel", g.probe.dgsDelayUSVel);
    real("dgsProbeFreq", g.probe.dgsProbeFreq);
    real("dgsMetUSVel", g.probe.dgsMetUSVel);
    real("dgsMatAtten", g.dgsMatAtten, d_.MaterialAtten());
    real("dgsTransferLoss", g.dgsTransferLoss, d_.TransferLoss());
    real("dgsRefAtten", g.dgsRefAtten, d_.ReferenseAtten());
    real("dgsAddGain", d_.dgsAddGain);
    text10("dgsDiameter", d_.dgsDiameter);
    integer("dgsLastEquDia", g.dgsLastEquDia);
    real("OldAngle", d_.OldAngle);
    integer("OldCurve", d_.OldCurve);
    integer("OldDacMode", d_.OldDacMode);
    integer("OldDacPoints", d_.OldDacPoints);
    real("OldDispDelay", d_.OldDispDelay);
    real("OldGain", d_.OldGain);
    real("dgsGain", g.dgsGain);
    real("OldProbDelay", d_.OldProbDelay);
    real("OldRange", d_.OldRange);
    real("OldUSVel", d_.OldUSVel);

    // The flag is up just while DacPoints is being set, so code reached from that change can tell
    // it from others. It must come down again before the steps that follow.
    d_.m_settingDgsMode = vb::True;
    // DacPoints has to be in place before LoadDACArray, which takes the expected number of points
    // from it.
    if (const auto v = readInteger(key, QStringLiteral("DacPoints")))
        d_.DacPoints()->setValue(*v);
    else
        d_.DacPoints()->SaveToRegistry(key, QStringLiteral("DacPoints"));
    d_.m_settingDgsMode = vb::False;

    // Both arrays are read before the results are combined. Calling them inside the condition
    // would skip the DAC array whenever the DGS array had loaded.
    const bool dgsRead = LoadDGSArray(key);
    const bool dacRead = LoadDACArray(key);
    if (dgsRead || dacRead) {
        if (const auto v = readInteger(key, QStringLiteral("DacMode"))) {
            d_.m_settingDgsMode = vb::True;
            d_.DacMode()->setValue(*v);
            d_.m_settingDgsMode = vb::False;
        } else {
            d_.DacMode()->SaveToRegistry(key, QStringLiteral("DacMode"));
        }
        d_.m_skipCurveChange = vb::True;
        const int points = whole(d_.DacPoints()->Value());
        const int mode = whole(d_.DacMode()->Value());
        // Without a stored DacCurve the curve is switched on only if it can be drawn from more
        // than one point and the mode is 1 or 3. Five points in mode 3 give 1; a single point
        // gives 0 in any mode.
        if (const auto v = readInteger(key, QStringLiteral("DacCurve")))
            d_.DacCurve()->setValue(*v);
        else
            d_.DacCurve()->setValue(points > 1 && (mode == 1 || mode == 3) ? 1 : 0);
        d_.m_skipCurveChange = vb::False;
        d_.m_savedCurve = readInteger(key, QStringLiteral("OldDacCurve")).value_or(0);
        const auto count = int16_t(whole(d_.DacPoints()->Value()));
        // Mode 4 shows the DGS points and the other modes the DAC points, but the count comes from
        // DacPoints in both cases.
        if (whole(d_.DacMode()->Value()) == 4) {
            ascan->SetCurveMileStones(0, count, d_.m_dgsPointArray);
            ascan->setDACMode(4);
        } else if (count > 0) {
            ascan->SetCurveMileStones(0, count, d_.m_dacPointArray);
        }
        ascan->setCurveMode(int16_t(whole(d_.DacCurve()->Value())));
    } else {
        // Neither array could be used, so mode and point count go to zero together and no mode is
        // left standing without its points.
        d_.m_settingDgsMode = vb::True;
        d_.DacMode()->setValue(0);
        d_.DacPoints()->setValue(0);
        d_.m_savedCurve = 1;
        d_.m_settingDgsMode = vb::False;
    }
    // Loaded a second time, now that the DAC mode and curve are set, so the stored value has the
    // last word over anything those changes did to it.
    d_.MeasValue()->LoadFromRegistry(key, QStringLiteral("MeasValue"));

    // The picture is read while the key is still open, and the display settings are applied after
    // it. Without a picture both freeze states are cleared, whatever they were before.
    if (RestorePicture) {
        LoadFreezePicture(key);
        reg::RegCloseKey(key);
        d_.ApplyAScanSettings();
    } else {
        d_.m_frozen = vb::False;
        context().PeakFrozen = false;
        reg::RegCloseKey(key);
    }
}

// Needs d_.dgsPoints to be loaded and clamped already. A point takes 10 bytes, so a count of 5
// wants exactly 50 bytes. Every failure, including a count of zero, turns m_dgsActive off, and the
// point array is not touched until the decoded points have passed curvePointsHold.
bool DigitizerSettings::LoadDGSArray(reg::HKEY key)
{
    const int n = d_.dgsPoints;
    const auto data = n > 0 ? readBinary(key, QStringLiteral("DGSArray")) : std::nullopt;
    // A value longer than its count says fails, as the fixed buffer did.
    if (!data || data->size() < 10 * n || data->size() > 10 * n) {
        d_.m_dgsActive = vb::False;
        return false;
    }
    const auto points = decodePoints(*data, n);
    if (!curvePointsHold(points)) {
        d_.m_dgsActive = vb::False;
        return false;
    }
    std::copy(points.begin(), points.end(), d_.m_dgsPointArray.begin());
    return true;
}

// Takes its count from the DacPoints parameter and checks the size as LoadDGSArray does, but a
// failure here leaves m_dgsActive alone. The old points stay in the array if the new ones are
// refused.
bool DigitizerSettings::LoadDACArray(reg::HKEY key)
{
    const int n = whole(d_.DacPoints()->Value());
    if (n <= 0 || n > kMaxCurvePoints)
        return false;
    const auto data = readBinary(key, QStringLiteral("DACArray"));
    if (!data || data->size() != 10 * n)
        return false;
    const auto points = decodePoints(*data, n);
    if (!curvePointsHold(points))
        return false;
    std::copy(points.begin(), points.end(), d_.m_dacPointArray.begin());
    return true;
}

// ---------------------------------------------------------------- picture

FrozenPicture DigitizerSettings::capture(int traceBuffer, int signalBuffer)
{
    // Copies what the display is showing, either spectrum values with marks or trace points, each
    // into a buffer of the size the caller allows. It also changes the digitizer: m_pointCount
    // follows the number of points taken, and m_fftMarks the marks of a spectrum. Without a
    // display the picture is empty and both stay as they were.
    FrozenPicture p;
    const com::Ref<_DPirel35> ascan = d_.AScan();
    if (!ascan)
        return p;
    p.spectrum = ascan->DisplayMode() == 4;
    if (p.spectrum) {
        std::vector<int16_t> signal(size_t(signalBuffer), 0);
        // The display reports how many points it filled in. The clamp keeps that count inside the
        // buffer, and the resize then drops the unused tail.
        const int n = std::clamp<int>(ascan->GetFFT(p.values, signal), 0, signalBuffer);
        signal.resize(size_t(n));
        p.points = std::move(signal);
        for (int16_t i = 0; i < 3; ++i) {
            pirel35::FFTMark& m = p.marks[size_t(i)];
            ascan->GetFFTMark(i, m.Freq, m.x, m.y);
        }
        d_.m_fftMarks = p.marks;
    } else {
        std::vector<int16_t> trace(size_t(traceBuffer), 0);
        const int n = std::clamp<int>(ascan->GetAScanPoints(trace), 0, traceBuffer);
        trace.resize(size_t(n));
        p.points = std::move(trace);
        p.peak = context().PeakFrozen;
    }
    d_.m_pointCount = int16_t(p.points.size());
    return p;
}

void DigitizerSettings::SaveFreezePicture(reg::HKEY key)
{
    const FrozenPicture p = capture(kPictureTracePoints, kPictureTracePoints);
    // No points means no display or nothing on it. Kind 0 is stored and the old data deleted, just
    // as when nothing is frozen.
    if (p.points.empty()) {
        writeText(key, QStringLiteral("FreezePic"), QStringLiteral("0"));
        reg::RegDeleteValue(key, u"PicData");
        return;
    }
    const bool written = writeBinary(key, QStringLiteral("PicData"), encodePicData(p));
    // Written after the data because it depends on the outcome: 0 if the data could not be stored,
    // 2 for a held peak, 1 for any other frozen picture.
    writeText(key, QStringLiteral("FreezePic"),
              !written ? QStringLiteral("0") : context().PeakFrozen ? QStringLiteral("2") : QStringLiteral("1"));
}

// Any kind other than "0" leads to an attempt to load the data. For a trace, "1" means frozen and
// everything else is taken as a held peak.
void DigitizerSettings::LoadFreezePicture(reg::HKEY key)
{
    const QString kind = ReadRegString(key, QStringLiteral("FreezePic"));
    if (kind == QLatin1String("0")) {
        d_.m_frozen = vb::False;
        context().PeakFrozen = false;
        return;
    }
    const com::Ref<_DPirel35> ascan = d_.AScan();
    // The stored bytes are decoded according to the mode the display is in now, so the Display
    // parameter must have been loaded first, as LoadFromRegistry does.
    const bool spectrum = ascan && ascan->DisplayMode() == 4;
    const auto data = readBinary(key, QStringLiteral("PicData"));
    const auto p = data ? decodePicData(*data, spectrum) : std::nullopt;
    // Nothing to show from a missing, short or over-long picture: the display stays live.
    if (!p || p->points.empty() || !ascan) {
        d_.m_frozen = vb::False;
        return;
    }
    d_.m_pointCount = int16_t(p->points.size());
    // The display is frozen before the stored points go in, so they are put on a stopped display.
    ascan->Freeze();
    if (spectrum) {
        d_.m_fftMarks = p->marks;
        ascan->SetFFTValues(p->values, p->points, int16_t(p->points.size()));
        ascan->SetFFTMarks(p->marks);
        d_.m_frozen = vb::True;
        return;
    }
    // For a trace exactly one of the two states is set: m_frozen for a frozen trace, PeakFrozen
    // for a held peak.
    if (kind == QLatin1String("1")) {
        d_.m_frozen = vb::True;
        context().PeakFrozen = false;
    } else {
        ascan->setFreezePeak(vb::True);
        d_.m_frozen = vb::False;
        context().PeakFrozen = true;
    }
    ascan->SetAScanPoints(p->points, int16_t(p->points.size()));
}

// Written for every file, frozen or not, so the block keeps its place in the layout. The limit for
// spectrum points differs from the one used for the registry. The position ends just behind the
// picture.
void DigitizerSettings::WriteFreezePicture(int16_t fileNumber, int32_t& position)
{
    const FrozenPicture p = capture(kPictureTracePoints, kPictureSignalPoints);
    const QByteArray bytes = encodePictureBlock(p);
    vb::Put(fileNumber, position, bytes);
    position += int32_t(bytes.size());
}

// Takes a picture that has already been decoded from the file. An empty one changes neither freeze
// state, so m_frozen keeps what apply took from the block head.
void DigitizerSettings::ReadFreezePicture(const FrozenPicture& p)
{
    d_.m_pointCount = int16_t(p.points.size());
    const com::Ref<_DPirel35> ascan = d_.AScan();
    if (p.points.empty() || !ascan)
        return;
    ascan->Freeze();
    // The Display parameter just loaded from the file decides between spectrum and trace, whereas
    // LoadFreezePicture asks the display itself.
    if (whole(d_.Display()->Value()) == 4) {
        d_.m_fftMarks = p.marks;
        ascan->SetFFTValues(p.values, p.points, int16_t(p.points.size()));
        ascan->SetFFTMarks(p.marks);
        d_.m_frozen = vb::True;
        return;
    }
    if (p.peak) {
        d_.m_frozen = vb::False;
        context().PeakFrozen = true;
        ascan->setFreezePeak(vb::True);
    } else {
        d_.m_frozen = vb::True;
        context().PeakFrozen = false;
    }
    ascan->SetAScanPoints(p.points, int16_t(p.points.size()));
}

// ---------------------------------------------------------------- file block

DigitizerBlockHead DigitizerSettings::head() const
{
    // Collects the fixed part of the file block from three sources: the digitizer's fields, its
    // DAC parameters and the curve object from dgs().
    const DGSCurve& g = dgs();
    DigitizerBlockHead h;
    h.gateACode = 2 * d_.m_alarmSwitchPerGate[0] + d_.m_alarmLogicPerGate[0];
    h.gateBCode = 2 * d_.m_alarmSwitchPerGate[1] + d_.m_alarmLogicPerGate[1];
    h.frozen = d_.m_frozen.value();
    h.dgsActive = d_.m_dgsActive.value();
    h.dgsPoints = d_.dgsPoints;
    h.dgsAddGain = d_.dgsAddGain;
    h.dgsAngle = g.probe.dgsAngle;
    h.dgsCrstEffDia = g.probe.dgsCrstEffDia;
    h.dgsProbeFreq = g.probe.dgsProbeFreq;
    h.dgsDelayMM = g.probe.dgsDelayMM;
    h.dgsDelayUSVel = g.probe.dgsDelayUSVel;
    h.dgsMatAtten = g.dgsMatAtten;
    h.dgsTransferLoss = g.dgsTransferLoss;
    h.dgsLastEquDia = g.dgsLastEquDia;
    // Names are stored as exactly ten bytes, so the fields behind them keep their offsets whatever
    // the length of the text.
    h.dgsDiameter = ansi10(d_.dgsDiameter);
    h.dgsProbeName = ansi10(d_.dgsProbeName);
    h.dgsMetUSVel = g.probe.dgsMetUSVel;
    h.dgsRange = g.m_dgsRange;
    h.dgsRefAtten = g.dgsRefAtten;
    h.OldAngle = d_.OldAngle;
    h.OldCurve = d_.OldCurve;
    h.OldDacMode = d_.OldDacMode;
    h.OldDacPoints = d_.OldDacPoints;
    h.OldDispDelay = d_.OldDispDelay;
    h.OldGain = d_.OldGain;
    h.dgsGain = g.dgsGain;
    h.OldProbDelay = d_.OldProbDelay;
    h.OldRange = d_.OldRange;
    h.OldUSVel = d_.OldUSVel;
    h.savedCurve = d_.m_savedCurve;
    h.dacCurve = whole(d_.DacCurve()->Value());
    h.dacMode = whole(d_.DacMode()->Value());
    // SaveToFile writes as many DAC points as this count says, so the clamped number is the one
    // that is stored.
    h.dacPoints = std::clamp(whole(d_.DacPoints()->Value()), 0, kMaxCurvePoints);
    return h;
}

// Writes the digitizer's block in the order apply and the decoder expect: head, DAC points, DGS
// points, the twenty parameters, the picture and the curvature. Each part moves the position on,
// and it ends at the first byte behind the block.
void DigitizerSettings::SaveToFile(int16_t fileNumber, int32_t& position)
{
    const DigitizerBlockHead h = head();
    QByteArray bytes = encodeDigitizerHead(h);
    // The points carry no count or separator of their own; the counts in the head tell the reader
    // where each list ends.
    bytes += encodePoints(d_.m_dacPointArray.data(), h.dacPoints);
    bytes += encodePoints(d_.m_dgsPointArray.data(), std::clamp<int>(h.dgsPoints, 0, kMaxCurvePoints));
    vb::Put(fileNumber, position, bytes);
    position += int32_t(bytes.size());
    for (const NamedParameter& p : kStoreOrder)
        (d_.*p.get)()->SaveToFile(fileNumber, position);
    WriteFreezePicture(fileNumber, position);
    const QByteArray curvature = encodeCurvature(
        {bool(d_.m_curvedObject), d_.m_diameter, bool(d_.m_finiteThickness), d_.m_thickness});
    vb::Put(fileNumber, position, curvature);
    position += int32_t(curvature.size());
}

// Since the position is 1-based, the bytes left are the file length minus the position plus one:
// 1000 bytes at position 901 leave 100. A block that cannot be decoded changes nothing, and the
// position then stays where it was.
void DigitizerSettings::LoadFromFile(int16_t fileNumber, int32_t& position)
{
    // The rest of the file is decoded first: nothing is applied from a block that does not hold together.
    QByteArray rest(qsizetype(std::clamp<int64_t>(vb::LOF(fileNumber) - position + 1, 0, kMaxSettingsFileBytes)),
                    '\0');
    vb::Get(fileNumber, position, rest);
    // OpenSettingsFile must have put the file's version into the context before this call.
    const int32_t version = context().SettingsFileVersion;
    const auto block = decodeDigitizerBlock(rest, 0, version);
    if (!block)
        return;
    // The offset counts from the start of the block, so adding it to the block's position gives a
    // position in the file: 901 and an offset of 200 give 1101. The parameters read themselves
    // from there, so the file must still be open.
    apply(*block, fileNumber, position + int32_t(block->parameterOffset), version);
    position += int32_t(block->length);
}

// Puts a decoded block into the digitizer, the curve object and the display. The head comes first,
// then points and parameters, and the DAC mode and the picture last, since those depend on what
// was set before.
void DigitizerSettings::apply(const DigitizerBlock& b, int16_t fileNumber, int32_t parameterPosition, int32_t version)
{
    const com::Ref<_DPirel35> ascan = d_.AScan();
    // If mode 4 is in force now, state 0 is announced before its data is replaced. The new state
    // is announced further down, once the loaded mode is set.
    if (whole(d_.DacMode()->Value()) == 4)
        emit d_.ChangeDGSState(0);
    const DigitizerBlockHead& h = b.head;
    // A code outside 0 to 3 is pulled to the nearest end, so 7 is treated as 3 and gives switch 1
    // and logic 1.
    d_.m_alarmSwitchPerGate[0] = int16_t(std::clamp(h.gateACode, 0, 3) / 2);
    d_.m_alarmLogicPerGate[0] = int16_t(std::clamp(h.gateACode, 0, 3) % 2);
    if (ascan)
        ascan->Unfreeze();
    d_.m_alarmSwitchPerGate[1] = int16_t(std::clamp(h.gateBCode, 0, 3) / 2);
    d_.m_alarmLogicPerGate[1] = int16_t(std::clamp(h.gateBCode, 0, 3) % 2);

    DGSCurve& g = dgs();
    d_.m_frozen = vb::Bool::fromValue(h.frozen);
    d_.m_dgsActive = truth(h.dgsActive != 0);
    context().DGSCurveActive = bool(d_.m_dgsActive);
    d_.dgsPoints = h.dgsPoints;
    d_.dgsAddGain = h.dgsAddGain;
    g.probe.dgsAngle = h.dgsAngle;
    g.probe.dgsCrstEffDia = h.dgsCrstEffDia;
    g.probe.dgsProbeFreq = h.dgsProbeFreq;
    g.probe.dgsDelayMM = h.dgsDelayMM;
    g.probe.dgsDelayUSVel = h.dgsDelayUSVel;
    g.dgsMatAtten = h.dgsMatAtten;
    // The attenuation is held both in the curve object and in a parameter; both must be set or
    // they would disagree. The transfer loss and the reference attenuation below are doubled in
    // the same way.
    d_.MaterialAtten()->setValue(h.dgsMatAtten);
    g.dgsTransferLoss = h.dgsTransferLoss;
    d_.TransferLoss()->setValue(h.dgsTransferLoss);
    g.dgsLastEquDia = h.dgsLastEquDia;
    d_.dgsDiameter = fitted10(sys::fromSystem(h.dgsDiameter));
    d_.dgsProbeName = fitted10(sys::fromSystem(h.dgsProbeName));
    g.probe.dgsMetUSVel = h.dgsMetUSVel;
    g.m_dgsRange = h.dgsRange;
    g.dgsRefAtten = h.dgsRefAtten;
    d_.ReferenseAtten()->setValue(h.dgsRefAtten);
    d_.OldAngle = h.OldAngle;
    d_.OldCurve = h.OldCurve;
    d_.OldDacMode = h.OldDacMode;
    d_.OldDacPoints = h.OldDacPoints;
    d_.OldDispDelay = h.OldDispDelay;
    d_.OldGain = h.OldGain;
    g.dgsGain = h.dgsGain;
    d_.OldProbDelay = h.OldProbDelay;
    d_.OldRange = h.OldRange;
    d_.OldUSVel = h.OldUSVel;
    d_.m_savedCurve = h.savedCurve;

    // std::copy does not look at the size of its target, so this relies on the decoder to have
    // kept both lists within the arrays.
    std::copy(b.dacPoints.begin(), b.dacPoints.end(), d_.m_dacPointArray.begin());
    std::copy(b.dgsPoints.begin(), b.dgsPoints.end(), d_.m_dgsPointArray.begin());
    const bool pointsRead = h.dacPoints > 0 || h.dgsPoints > 0;

    // HighFFT and LowFFT stand before MeasMode but are applied last.
    int32_t pos = parameterPosition;
    // Remembers where HighFFT starts, so that the pair can be read after the other parameters.
    int32_t fftPosition = 0;
    for (const NamedParameter& p : kStoreOrder) {
        PRProperty* q = (d_.*p.get)();
        if (q == d_.HighFFT()) {
            fftPosition = pos;
            // The 12 bytes cover HighFFT and LowFFT together, which is why the LowFFT case below
            // adds nothing. If HighFFT starts at 1167, MeasMode is read from 1179.
            pos += 12;
            continue;
        }
        if (q == d_.LowFFT())
            continue;
        q->LoadFromFile(fileNumber, pos);
    }
    // Reading HighFFT moves fftPosition on to LowFFT, so these two calls must stay in this order.
    d_.HighFFT()->LoadFromFile(fileNumber, fftPosition);
    d_.LowFFT()->LoadFromFile(fileNumber, fftPosition);

    d_.m_settingDgsMode = vb::True;
    // An active DGS curve with points forces mode 4 and takes its count from the DGS points;
    // otherwise the stored DAC count and mode apply, or zero without any points. DacPoints is set
    // before DacMode in both cases. In the second case m_settingDgsMode is already down when the
    // mode changes, so that change counts as an ordinary one.
    if (pointsRead && d_.m_dgsActive) {
        d_.DacPoints()->setValue(h.dgsPoints);
        d_.DacMode()->setEnabled(vb::True);
        d_.DacMode()->setValue(4);
        d_.m_settingDgsMode = vb::False;
    } else {
        d_.DacPoints()->setValue(pointsRead ? float(h.dacPoints) : 0);
        d_.m_settingDgsMode = vb::False;
        d_.DacMode()->setEnabled(vb::True);
        d_.DacMode()->setValue(pointsRead ? float(h.dacMode) : 0);
    }
    // Raised just for this one change, so that setting the curve from the file can be told from
    // other changes of DacCurve.
    d_.m_skipCurveChange = vb::True;
    d_.DacCurve()->setValue(pointsRead ? float(h.dacCurve) : 0);
    d_.m_skipCurveChange = vb::False;
    // Sent after mode, points and curve are all in place, so listeners that look at the digitizer
    // see the loaded state.
    emit d_.ChangeDGSState(int16_t(whole(d_.DacMode()->Value())));

    if (ascan) {
        ascan->Freeze();
        ascan->setDACMode(whole(d_.DacMode()->Value()));
        ascan->setCurveMode(int16_t(whole(d_.DacCurve()->Value())));
        // The array has to match the mode chosen above: the DGS points go with an active DGS
        // curve, the DAC points with everything else.
        if (pointsRead)
            ascan->SetCurveMileStones(0, int16_t(whole(d_.DacPoints()->Value())),
                                      d_.m_dgsActive ? d_.m_dgsPointArray : d_.m_dacPointArray);
    }
    ReadFreezePicture(b.picture);
    // Files below version 1, and blocks without curvature data, turn both flags off; the diameter
    // and thickness numbers stay as they were but are not used below.
    if (version >= 1 && b.curvature) {
        d_.m_curvedObject = truth(b.curvature->curved);
        d_.m_diameter = b.curvature->diameter;
        d_.m_finiteThickness = truth(b.curvature->finite);
        d_.m_thickness = b.curvature->thickness;
    } else {
        d_.m_curvedObject = vb::False;
        d_.m_finiteThickness = vb::False;
    }
    // -1 stands in for a dimension whose flag is off, so the display gets both arguments in every
    // case.
    if (ascan)
        ascan->SetCurvature(d_.m_curvedObject ? d_.m_diameter : -1, d_.m_finiteThickness ? d_.m_thickness : -1);
}

// ---------------------------------------------------------------- the settings file

namespace {

// Saving and opening both build the key's path here, so a key restored from a file lands where the
// next save will read it. The const_cast is needed to call RegKeyName on a const driver.
QString preDGSKeyPath(const Korin34& driver)
{
    return QString::fromUtf16(kSettingsRoot) + u'\\' + const_cast<Korin34&>(driver).RegKeyName()
           + QStringLiteral("\\PreDGS");
}

// Texts come from the loaded language library if there is one; the built-in English wording is
// used only without it.
void showDamaged()
{
    Beep();
    const lang::Handle h = context().LanguageLibrary;
    const QString text = h ? LoadLangString(h, 201) : QStringLiteral("Stored Data is Partialy Damaged!!!");
    const QString title = h ? LoadLangString(h, 113) : QStringLiteral("Attention");
    forms::MsgBox(text, forms::vbOKOnly | forms::vbSystemModal, title);
}

// A stored factor that rounds to 1 is taken as metric and every other one as imperial, so 1.0 asks
// the user for metric mode and 25.4 for imperial.
void showOtherUnit(float storedFactor)
{
    const QString text = vb::Round(double(storedFactor)) == 1
                             ? QStringLiteral("The specified file was stored using Metric Measurement Unit. Please "
                                              "switch the device into Metric Measurement Mode and try again")
                             : QStringLiteral("The specified file was stored using Imperial Measurement Unit. Please "
                                              "switch the device into Imperial Measurement Mode and try again");
    forms::MsgBox(text, forms::vbExclamation | forms::vbOKOnly, QStringLiteral("Sorvik 2006"));
}

// Writes the file in the order OpenSettingsFile reads it and returns false on any vb::Error or
// registry failure. The new content takes the target's place only when it is complete, so a failed
// save leaves an existing file as it was.
bool writeSettingsFile(Korin34& driver, const QString& path, std::optional<float> gainChange)
{
    // Zero means that no file number has been obtained yet; the handler at the end discards only
    // when there is one.
    int16_t f = 0;
    try {
        f = vb::FreeFile();
        // Written beside the target and renamed over it when complete.
        vb::OpenReplacing(path, vb::OpenMode::Binary, f);
        const QByteArray head = encodeSettingsHead(context().UnitFactor);
        vb::Put(f, 1, head);
        // Positions count from 1, so a head of 20 bytes is followed by the pulser block at 21.
        int32_t position = int32_t(head.size()) + 1;
        driver.pulser()->SaveToFile(f, position);
        driver.receiver()->SaveToFile(f, position);
        driver.digital()->SaveToFile(f, position);
        // The PreDGS key travels with the file only while DGS is active, which is also when
        // OpenSettingsFile restores it. RegCreateKeyEx opens the key or makes an empty one, so a
        // key that does not exist yet is no error.
        if (driver.digital()->DGSActive()) {
            reg::HKEY key = reg::HKEY_NULL;
            QByteArray block;
            if (reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, preDGSKeyPath(driver), reg::REG_OPTION_NON_VOLATILE,
                                    reg::KEY_ALL_ACCESS, &key)
                    != reg::ERROR_SUCCESS
                || reg::RegSaveKeyToBlock(key, &block) != reg::ERROR_SUCCESS) {
                reg::RegCloseKey(key);
                vb::Discard(f);
                return false;
            }
            reg::RegCloseKey(key);
            vb::Put(f, position, block);
            position += int32_t(block.size());
        }
        // Present only for a frozen gain. It is the last item, so the position need not be moved
        // on.
        if (gainChange)
            vb::Put(f, position, *gainChange);
        vb::Close(f);
        return true;
    } catch (const vb::Error&) {
        // Discarding may itself raise an error. It is swallowed, because the caller already learns
        // of the failure from the result.
        if (f != 0) {
            try {
                vb::Discard(f);
            } catch (const vb::Error&) {
            }
        }
        return false;
    }
}

} // namespace

// Saves the settings and reports a failure to the user as well as to the caller. All three modules
// must exist, since each of them writes a block.
bool SaveSettingsFile(Korin34& driver, const QString& path)
{
    if (!driver.pulser() || !driver.receiver() || !driver.digital())
        return false;
    LibraryContext& c = context();
    PRProperty* gain = driver.receiver()->Gain();
    // The stored receiver block carries the gain at which the frozen trace was taken.
    const bool frozen = c.GainFrozen;
    // With a gain of 46 now and a trace frozen at 40, the change is 6: the receiver block is
    // written with 40, the 6 goes to the end of the file, and the gain afterwards returns to 40 +
    // 6 = 46.
    const float change = frozen ? gain->Value() - c.FrozenGain : 0;
    if (frozen)
        gain->setValue(c.FrozenGain);
    const bool ok = writeSettingsFile(driver, path, frozen ? std::optional<float>(change) : std::nullopt);
    // Done before the message box, so that the operator's gain is back whether or not the save
    // worked.
    if (frozen)
        gain->setValue(c.FrozenGain + change);
    if (!ok)
        forms::MsgBox(QStringLiteral("The settings file could not be saved."), forms::vbExclamation | forms::vbOKOnly,
                      QStringLiteral("Sorvik 2006"));
    return ok;
}

// Asks for a file name and saves to it. It does nothing unless there are a panel, its save/open
// control and a receiver.
void ParameterSave(Korin34& driver)
{
    LargePanel* panel = driver.largePanel();
    yarrow::_DYarrow* saveOpen = panel ? panel->SaveOpen() : nullptr;
    if (!saveOpen || !driver.receiver())
        return;
    _DPirel35* ascan = driver.aScan();
    saveOpen->setAutoNamePrefix(QStringLiteral("DV"));
    // The FFT signal is hidden while the dialog is open and shown again afterwards, also when the
    // user cancels.
    if (ascan)
        ascan->ShowFFTSignal(vb::False);
    const QString path = saveOpen->ShowSave();
    if (ascan)
        ascan->ShowFFTSignal(vb::True);
    if (path.isEmpty()) {
        // A peak freeze ends with a cancelled save; a frozen gain stays as it was.
        if (!context().GainFrozen)
            driver.Unfreeze();
        return;
    }
    SaveSettingsFile(driver, path);
}

// Works in stages: read the file, check it, restore the PreDGS key, and only then load the
// modules. Every refusal before the last stage leaves the modules' settings as they were and shows
// the user a message.
void OpenSettingsFile(Korin34& driver, const QString& path)
{
    Korin34Dig* dig = driver.digital();
    if (!dig || !driver.pulser() || !driver.receiver())
        return;
    if (_DPirel35* ascan = driver.aScan())
        ascan->setDBMM(0);

    QByteArray bytes;
    int16_t f = 0;
    bool read = false;
    try {
        f = vb::FreeFile();
        vb::Open(path, vb::OpenMode::Binary, f, 0, vb::Access::Read);
        // Longer than the layout allows: damaged, and not read into memory.
        const int64_t size = vb::LOF(f);
        if (size <= kMaxSettingsFileBytes) {
            bytes.resize(qsizetype(size));
            // The whole file is read for checking, yet it stays open, because the modules later
            // read their blocks from it by file number.
            vb::Get(f, 1, bytes);
            read = true;
        }
    } catch (const vb::Error&) {
    }
    // A file that cannot be opened and one that is too long both end here. Closing may raise an
    // error too, which must not keep the message from being shown.
    if (!read) {
        try {
            vb::Close(f);
        } catch (const vb::Error&) {
        }
        showDamaged();
        return;
    }
    // The present unit factor is passed in because a file stored in the other unit is refused, not
    // converted.
    const SettingsFile file = CheckSettingsFile(bytes, context().UnitFactor);
    if (file.fault != SettingsFile::Fault::None) {
        vb::Close(f);
        if (file.fault == SettingsFile::Fault::OtherUnit)
            showOtherUnit(file.unitFactor);
        else
            showDamaged();
        return;
    }
    // The saved PreDGS key is checked whole before its key is even created, and
    // first, so that a refused one leaves everything as it was.
    if (file.digitizer.head.dgsActive != 0 && reg::RegCheckKeyBlock(file.preDGS) != reg::ERROR_SUCCESS) {
        vb::Close(f);
        showDamaged();
        return;
    }
    // Comes before any module is loaded, so a failure can still turn the file down without mixing
    // old and new settings in the instrument.
    if (file.digitizer.head.dgsActive != 0) {
        reg::HKEY key = reg::HKEY_NULL;
        const bool restored = reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, preDGSKeyPath(driver),
                                                  reg::REG_OPTION_NON_VOLATILE, reg::KEY_ALL_ACCESS, &key)
                                  == reg::ERROR_SUCCESS
                              && reg::RegRestoreKeyFromBlock(key, file.preDGS) == reg::ERROR_SUCCESS;
        reg::RegCloseKey(key);
        if (!restored) {
            vb::Close(f);
            showDamaged();
            return;
        }
    }

    LibraryContext& c = context();
    // Must stand before the loading calls, since the digitizer takes the version from the context
    // to decode its block.
    c.SettingsFileVersion = file.version;
    driver.pulser()->setEnabled(vb::True);
    driver.receiver()->setEnabled(vb::True);
    dig->setEnabled(vb::True);
    // The offset counts from 0 and file positions from 1. Each load then moves the position to the
    // next block, so these calls must follow the order in writeSettingsFile.
    int32_t position = int32_t(file.pulserOffset) + 1;
    driver.pulser()->LoadFromFile(f, position);
    driver.receiver()->LoadFromFile(f, position);
    dig->LoadFromFile(f, position);
    vb::Close(f);

    // The reader shows the stored trace frozen (or peak-held); the driver's
    // freeze state, the button and the gain window follow what it left.
    if (dig->IsFreezed()) {
        driver.Freeze();
        // Uses c.FrozenGain, so it stays behind driver.Freeze(). With a frozen gain of 40 and a
        // stored change of 6, the gain shown is 46, as it was when the file was saved.
        if (file.gainChange)
            driver.receiver()->Gain()->setValue(c.FrozenGain + *file.gainChange);
    } else if (c.PeakFrozen) {
        driver.restorePeakFreeze();
    } else {
        driver.Unfreeze();
    }
    if (whole(dig->Display()->Value()) == 4)
        driver.showStoredSpectrum(false);
    driver.SetNewPulserReceiverCaption();
    driver.updateDBMMButton();
}

// Asks for a file and opens it. A cancelled dialog gives an empty path and changes no settings; as
// with saving, the FFT signal is hidden only while the dialog is open.
void ParameterOpen(Korin34& driver)
{
    LargePanel* panel = driver.largePanel();
    yarrow::_DYarrow* saveOpen = panel ? panel->SaveOpen() : nullptr;
    if (!saveOpen)
        return;
    _DPirel35* ascan = driver.aScan();
    if (ascan)
        ascan->ShowFFTSignal(vb::False);
    const QString path = saveOpen->ShowOpen();
    if (ascan)
        ascan->ShowFFTSignal(vb::True);
    if (!path.isEmpty())
        OpenSettingsFile(driver, path);
}

} // namespace dravik36
