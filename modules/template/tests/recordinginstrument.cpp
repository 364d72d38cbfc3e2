/*
 * Answers the instrument's calls from fields a test has filled in and logs each call as one line
 * of text. Data goes out through the caller's arrays, and no copy runs past the end of the array
 * it was given. Settings are made on demand by param() and write to the same log, so the order of
 * setting changes and calls can be read from one list.
 */
#include "recordinginstrument.h"

#include <com/dispatch.h>

#include <algorithm>

namespace tmpl::test {

namespace {

// Seven significant digits are about what a float holds, so widening to double leaves no noise:
// 0.1f logs as "0.1" and 12.0f as "12".
QString num(double v)
{
    return QString::number(v, 'g', 7);
}

// Carries the instrument library's own class id and ProgID, so code that creates a PRNotify by
// that name gets the fake while the entry is registered.
const com::ClassEntry kFakePRNotify{dravik36::CLSID_PRNotify, dravik36::kPRNotifyProgId, "", com::Threading::Apartment,
                                    "PRNotify", &com::creator<FakePRNotify>, {}};

} // namespace

const com::ClassEntry kRecordingInstrumentClass{dravik36::CLSID_Instrument, dravik36::kInstrumentProgId, "",
                                                com::Threading::Apartment, "Instrument",
                                                &com::creator<RecordingInstrument>, {}};

RecordingInstrument::RecordingInstrument()
{
    // Limits as wide as a test needs; Range refuses 0 as the instrument does.
    params_[QStringLiteral("Range")] = com::make<FakeParam>(QStringLiteral("Range"), 100.0f, 1.0f, 5000.0f, &log);
    // preset() bypasses the log, so a new instrument starts with an empty one.
    param(QStringLiteral("USVelocity")).preset(3250);
    param(QStringLiteral("AThreshold")).preset(20);
    param(QStringLiteral("DacCurve")).preset(1);
}

// Finds the setting or makes it on first use with the value 0 and very wide limits. Range needs
// limits of its own, so the constructor enters it before anyone can ask for it here.
FakeParam& RecordingInstrument::param(const QString& name)
{
    auto& p = params_[name];
    if (!p)
        p = com::make<FakeParam>(name, 0.0f, -100000.0f, 100000.0f, &log);
    return *p;
}

QStringList RecordingInstrument::firesAndLoads()
{
    QStringList out;
    for (const QString& line : log)
        if (line.startsWith(u"Fire") || line.startsWith(u"load"))
            out << line;
    // Lines that were not picked out are dropped as well, so read the log first if a test needs
    // them.
    log.clear();
    return out;
}

int16_t RecordingInstrument::FindAllPeaks(int16_t GateIndex, int16_t NormToDac, int16_t TOFMeasMode,
                                          vb::Array<float>& ResAray)
{
    log << QStringLiteral("FindAllPeaks %1 %2 %3 %4").arg(GateIndex).arg(NormToDac).arg(TOFMeasMode).arg(ResAray.count());
    // Writes what it was told to, but never past the array.
    const size_t n = std::min(peaks.size(), size_t(ResAray.count()));
    std::copy_n(peaks.begin(), n, ResAray.data());
    // Scripted separately from the peaks, so the count reported may differ from the number of
    // singles written.
    return peakCount;
}

// A number the test has not scripted answers status 1. MeasResult is written only for status 0, so
// after a failure the caller still has its old value.
int32_t RecordingInstrument::GetMeasurement(int16_t MeasType, float& MeasResult)
{
    log << QStringLiteral("GetMeasurement %1").arg(MeasType);
    const auto it = measurements.find(MeasType);
    if (it == measurements.end())
        return 1;
    if (it->second.status == 0)
        MeasResult = it->second.value;
    return it->second.status;
}

int16_t RecordingInstrument::GetValues(vb::Array<int16_t>& ValArray)
{
    log << QStringLiteral("GetValues %1").arg(ValArray.count());
    const size_t n = std::min(trace.size(), size_t(ValArray.count()));
    std::copy_n(trace.begin(), n, ValArray.data());
    // The answer is not cut to the array: a trace of 500 copied into an array of 100 still reports
    // 500 unless traceCount says otherwise.
    return traceCount >= 0 ? traceCount : int16_t(trace.size());
}

int16_t RecordingInstrument::GetAveragedAScan(vb::Array<int16_t>& ValArray)
{
    log << QStringLiteral("GetAveragedAScan %1").arg(ValArray.count());
    const size_t n = std::min(averaged.size(), size_t(ValArray.count()));
    std::copy_n(averaged.begin(), n, ValArray.data());
    // Unlike GetValues, this reports how many values were really copied.
    return int16_t(n);
}

vb::Bool RecordingInstrument::GetDacArray(vb::Array<int16_t>& DacArray)
{
    log << QStringLiteral("GetDacArray %1").arg(DacArray.count());
    const size_t n = std::min(dac.size(), size_t(DacArray.count()));
    std::copy_n(dac.begin(), n, DacArray.data());
    // Reports success even when no curve is scripted; the array is then left as it was.
    return vb::True;
}

// Indexes from 0 and stops at the array's upper bound or after 51 values, whichever comes first.
void RecordingInstrument::GetPRParArray(vb::Array<float>& PRArray)
{
    log << QStringLiteral("GetPRParArray");
    for (int i = 0; i < 51 && i <= PRArray.ubound(); ++i)
        PRArray(i) = prValues[size_t(i)];
}

void RecordingInstrument::SetGates(int16_t Flags, vb::Bool newASwitch, int16_t newAThreshold, float newAStart,
                                   float newAWidth, vb::Bool newBSwitch, int16_t newBThreshold, float newBStart,
                                   float newBWidth)
{
    log << QStringLiteral("SetGates %1 %2 %3 %4 %5 %6 %7 %8 %9")
               .arg(Flags)
               .arg(newASwitch.value())
               .arg(newAThreshold)
               .arg(num(newAStart), num(newAWidth))
               .arg(newBSwitch.value())
               .arg(newBThreshold)
               .arg(num(newBStart), num(newBWidth));
}

void RecordingInstrument::SetGate(int16_t GateNum, float GateStart, float GateWidth)
{
    log << QStringLiteral("SetGate %1 %2 %3").arg(GateNum).arg(num(GateStart), num(GateWidth));
}

void RecordingInstrument::setNotifyObject(com::Ref<dravik36::_PRNotify> v)
{
    // Logged before the move, which would leave v empty and make every call read as "Nothing".
    log << (v ? QStringLiteral("NotifyObject set") : QStringLiteral("NotifyObject Nothing"));
    notifyObject = std::move(v);
}

// A position argument only adds the word " position" to the line; its value is not recorded.
void RecordingInstrument::ShowSmallWindow(float FrmLeft, float FrmTop, const vb::Variant& FrmPosition)
{
    ++smallWindows;
    log << QStringLiteral("ShowSmallWindow %1 %2%3")
               .arg(num(FrmLeft), num(FrmTop), FrmPosition.isMissing() ? QString() : QStringLiteral(" position"));
}

FakePRNotifyClass::FakePRNotifyClass() : registration_(kFakePRNotify) {}

// The cast gives null if the object handed over is of another class than the fake.
FakePRNotify* notifierOf(RecordingInstrument& instrument)
{
    return qobject_cast<FakePRNotify*>(com::qobjectOf(instrument.notifyObject.get()));
}

} // namespace tmpl::test

#include "moc_recordinginstrument.cpp"
