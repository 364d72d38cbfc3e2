/*
 * Lets dialogs run against a driver object whose answers come from a digitizer in the same
 * process, so a value set in a dialog can be checked on the digitizer, the gain or the recorded
 * A-scan calls. Many overrides hand the call straight on, and parameters wrap the digitizer's own
 * property objects. Curvature works in two steps: the setters just store, and a separate update
 * passes the values to the A-scan control.
 */
#pragma once
// An instrument for the DGS and curved-object dialogs: the members they use
// answered by a real digitizer (with its DGS part) and a gain parameter;
// everything else is the driver's. Registers the parameter-control library
// the dialogs place their controls from.
#include "testsupport/buildfiles.h"
#include "context.h"
#include "dgsascan.h"
#include "dgscurve.h"
#include "korin34.h"
#include "korin34dig.h"
#include "prmodule.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/controls.h>

#include <gtest/gtest.h>

namespace dravik36::test {

// Registers once per process and remembers the outcome, so after a failure each later call fails
// too. The assertion leaves just this function; a caller that must stop has to check for the
// failure itself.
inline void registerGraven()
{
    static const bool done = com::registerLibrary(testsupport::builtLibrary(u"Graven.so")) == com::S_OK;
    ASSERT_TRUE(done);
}

class DialogDravik : public Korin34 {
public:
    DialogDravik()
    {
        gain = com::make<PRProperty>();
        gain->setIsNumeric(vb::True);
        gain->setDecimals(1);
        gain->setMinValue(0);
        gain->setMaxValue(120);
        gain->setValue(30);
        dig.setBaseAddress(0x240);
        dig.setGainProperty(gain.get());
        dig.setDGS(makeDigitizerDGS(dig));
        ascan = com::make<StoreAScan>();
        dig.setAScan(ascan);
    }
    // The lists come from outside this object, so the bindings are dropped before the members are
    // destroyed.
    ~DialogDravik() override
    {
        dig.setDGSPrbCombobox(nullptr);
        dig.setDGSDiamCombobox(nullptr);
        dig.setAScan({});
    }

    // An empty reference or an object that is not a combo box gives nullptr, the same value the
    // destructor uses to unbind a list.
    static forms::ComboBox* comboOf(const ObjectRef& v)
    {
        return v ? qobject_cast<forms::ComboBox*>(com::qobjectOf(v.get())) : nullptr;
    }
    void setDGSPrbCombobox(ObjectRef v) override { dig.setDGSPrbCombobox(comboOf(v)); }
    void setDGSDiamCombobox(ObjectRef v) override { dig.setDGSDiamCombobox(comboOf(v)); }
    void setEnabled(vb::Bool v) override { dig.setEnabled(v); }
    void setMenuNo(int16_t v) override { dig.setMenuNo(v); }
    Param TransferLoss() override { return Param(dig.TransferLoss()); }
    Param MatAtten() override { return Param(dig.MaterialAtten()); }
    Param RefAtten() override { return Param(dig.ReferenseAtten()); }
    // This is the object the digitizer changes when a DGS curve is created, so a dialog reads the
    // new gain here.
    Param Gain() override { return Param(gain.get()); }
    Param Range() override { return Param(dig.Range()); }
    float DGSAddGain() override { return dig.DGSAddGain(); }
    QString DGSProbName() override { return dig.DGSProbName(); }
    vb::Bool DGSMode() override { return dig.DGSActive(); }
    void setDGSMode(vb::Bool v) override { dig.setDGSActive(v); }
    vb::Bool CreateDGSCurve(vb::Bool RefBlock) override { return dig.CreateDGSCurve(RefBlock); }
    QString GetLangString(int32_t id) override { return LoadLangString(0, id); }

    // Curvature as the board driver keeps it, and what it passed on.
    vb::Bool CurvedObject() override { return dig.m_curvedObject; }
    void setCurvedObject(vb::Bool v) override { dig.m_curvedObject = v; }
    float Diameter() override { return dig.m_diameter; }
    void setDiameter(float v) override { dig.m_diameter = v; }
    vb::Bool FiniteThickness() override { return dig.m_finiteThickness; }
    void setFiniteThickness(vb::Bool v) override { dig.m_finiteThickness = v; }
    float Thickness() override { return dig.m_thickness; }
    void setThickness(float v) override { dig.m_thickness = v; }
    void UpdateCTParams() override
    {
        // -1 stands for a measure that does not apply: a curved object of diameter 50 without
        // finite thickness is passed as (50, -1).
        ascan->SetCurvature(dig.m_curvedObject ? dig.m_diameter : -1, dig.m_finiteThickness ? dig.m_thickness : -1);
    }

    com::Ref<PRProperty> gain;
    Korin34Dig dig;
    com::Ref<StoreAScan> ascan;
};

} // namespace dravik36::test
