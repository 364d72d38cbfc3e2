/*
 * Adapts the Dravik driver to the DialogInstrument interface, so that dialogs can work without the
 * concrete driver type. Calls are forwarded to the driver, parameters are turned into PRProperty
 * references on the way, and the colour scheme comes from the context instead.
 */
#include "panels/frminstrument.h"

#include "context.h"
#include "dravik.h"
#include "prproperty.h"

#include <com/error.h>

namespace dravik36 {

namespace {

class DravikInstrument : public DialogInstrument {
public:
    explicit DravikInstrument(Dravik& d) : m_d(d) {}

    PRProperty& MeasValue() override { return param(m_d.MeasValue()); }
    PRProperty& Range() override { return param(m_d.Range()); }
    PRProperty& Gain() override { return param(m_d.Gain()); }
    PRProperty& ProbeDelay() override { return param(m_d.ProbeDelay()); }
    PRProperty& USVelocity() override { return param(m_d.USVelocity()); }
    PRProperty& AStart() override { return param(m_d.AStart()); }
    PRProperty& BStart() override { return param(m_d.BStart()); }
    PRProperty& AThreshold() override { return param(m_d.AThreshold()); }
    PRProperty& BThreshold() override { return param(m_d.BThreshold()); }
    int32_t GetMeasurement(int16_t measType, float& result) override { return m_d.GetMeasurement(measType, result); }
    int16_t FiringLevel() override { return m_d.FiringLevel(); }
    void setFiringLevel(int16_t level) override { m_d.setFiringLevel(level); }
    bool Multilanguage() override { return bool(m_d.Multilanguage()); }
    void PrintResults() override { m_d.PrintResults(); }
    void setAScan(com::Ref<_DPirel35> ascan) override { m_d.setAScan(Dravik::ObjectRef(ascan.get())); }
    int16_t AScanColorScheme() override { return context().AScanColorScheme; }

private:
    // The driver keeps its parameters for its whole life.
    static PRProperty& param(const Dravik::Param& p)
    {
        // A null parameter and one of another type both give a null result here, and both end in
        // error 91, Visual Basic's number for an object that is not set.
        auto* property = dynamic_cast<PRProperty*>(p.get());
        if (!property)
            throw com::Error(91);
        return *property;
    }

    // A reference without ownership: the driver must outlive this adapter.
    Dravik& m_d;
};

} // namespace

// The caller owns the adapter and must keep it for as long as a dialog holds the raw pointer
// passed to its AttachDravik.
std::unique_ptr<DialogInstrument> dialogInstrument(Dravik& dravik)
{
    return std::make_unique<DravikInstrument>(dravik);
}

} // namespace dravik36
