#pragma once
// What the small window and the calibration dialogs use of the instrument
// (the members of its private interface they call), so that they can be
// driven by the board driver's instrument or by a test's.
#include <controls/ascan/interface/pirel35.h>

#include <cstdint>

namespace dravik36 {

class PRProperty;

class DialogInstrument {
public:
    virtual ~DialogInstrument() = default;

    // Parameters of the instrument (the measured value is a list parameter).
    virtual PRProperty& MeasValue() = 0;
    virtual PRProperty& Range() = 0;
    virtual PRProperty& Gain() = 0;
    virtual PRProperty& ProbeDelay() = 0;
    virtual PRProperty& USVelocity() = 0;
    virtual PRProperty& AStart() = 0;
    virtual PRProperty& BStart() = 0;
    virtual PRProperty& AThreshold() = 0;
    virtual PRProperty& BThreshold() = 0;

    // 0 with result written; -1 without an A-scan control; else the control's flag.
    virtual int32_t GetMeasurement(int16_t measType, float& result) = 0;
    // Stored 0 .. 17.
    virtual int16_t FiringLevel() = 0;
    virtual void setFiringLevel(int16_t level) = 0;
    virtual bool Multilanguage() = 0;
    virtual void PrintResults() = 0;
    // The A-scan control the digitizer drives (nullptr: none).
    virtual void setAScan(com::Ref<_DPirel35> ascan) = 0;
    // The library-wide A-scan colour scheme.
    virtual int16_t AScanColorScheme() = 0;
};

} // namespace dravik36

#include <memory>

namespace dravik36 {

class Dravik;

// The board driver's instrument as the dialogs see it; the driver outlives the dialogs.
std::unique_ptr<DialogInstrument> dialogInstrument(Dravik& dravik);

} // namespace dravik36
