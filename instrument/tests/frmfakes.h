#pragma once
// A stand-in of the A-scan control for the instrument's windows: placed on a
// form like the real one (its window is a plain picture box), it records the
// zoom read-out, the colour scheme and dB/mm, answers GetMeasurement from a
// script and raises the zoom events when a test says so. Every other member
// does nothing.
#include <controls/ascan/interface/pirel35.h>
#include <controls/ascan/testing/nullascan.h>
#include <com/create.h>
#include <controls/input/graven/interface/graven.h>
#include <forms/activex.h>
#include <forms/controlbase.h>
#include <forms/picturebox.h>

#include "panels/frminstrument.h"
#include "prproperty.h"

#include <QObject>
#include <QPointer>
#include <map>

namespace dravik36::test {

class FakeAScanControl : public QObject, public pirel35::standin::NullAScanOf<forms::IPlacedControl> {
    Q_OBJECT
public:
    FakeAScanControl() { last() = this; }
    // The one made last (the window under test places one).
    static FakeAScanControl*& last()
    {
        static FakeAScanControl* made = nullptr;
        return made;
    }
    // Makes the class creatable by the real control's ids for the scope.
    static com::ClassRegistration registration()
    {
        static const com::ClassEntry entry{pirel35::kClsid, pirel35::kProgId, "", com::Threading::Apartment,
                                           "Pirel35 stand-in", com::creator<FakeAScanControl>, {true, 0, 1}};
        return com::ClassRegistration(entry);
    }

    forms::Control* Place(forms::Form& form, const QString& name, forms::Control* container) override
    {
        window_ = form.add<forms::PictureBox>(name, container);
        return window_;
    }
    forms::Control* Window() const override { return window_.data(); }

    // What GetMeasurement answers next, and the measured values asked for.
    float nextResult = 0;
    int32_t nextFlag = 0;
    std::vector<int16_t> asked;
    int16_t zoomMeasure = -1;
    QString zoomValue;
    int16_t colorScheme = -1;
    float dbmm = 0;

    void GetMeasurement(int16_t RequiredMeasurement, float& Result, int32_t& ErrorFlag) override
    {
        asked.push_back(RequiredMeasurement);
        Result = nextResult;
        ErrorFlag = nextFlag;
    }
    int16_t ZoomMeasure() const override { return zoomMeasure; }
    void setZoomMeasure(int16_t v) override { zoomMeasure = v; }
    QString ZoomValue() const override { return zoomValue; }
    void setZoomValue(const QString& v) override { zoomValue = v; }
    int16_t ColorScheme() const override { return colorScheme; }
    void setColorScheme(int16_t v) override { colorScheme = v; }
    float DBMM() const override { return dbmm; }
    void setDBMM(float v) override { dbmm = v; }

signals:
    void BeforeZoom();
    void AfterZoom();
    void ZoomKey(int16_t KeyIndex);

private:
    QPointer<forms::PictureBox> window_;
};

// The instrument as the dialogs see it: real parameters with the limits of
// the instrument's own, measurements answered from a table.
class FakeInstrument : public DialogInstrument {
public:
    FakeInstrument()
    {
        vb::Array<QString> values(0, 19);
        for (int i = 0; i <= 19; ++i)
            values(i) = QString::number(i);
        measValue->setIsNumeric(vb::False);
        measValue->SetList(values);
        numeric(*range, 1, 1000, 100, 1);
        numeric(*gain, 0, 120, 20, 1);
        gain->SetSteps(vb::Array<float>::of({0.5f, 1, 2, 6, 20}));
        numeric(*probeDelay, 0, 100, 0, 2);
        numeric(*usVelocity, 1000, 9000, 5920, 0);
        usVelocity->SetSteps(vb::Array<float>::of({1, 10, 100}));
        numeric(*aStart, 0, 7500, 20, 1);
        numeric(*bStart, 0, 7500, 45, 1);
        numeric(*aThreshold, -99, 99, 30, 0);
        numeric(*bThreshold, -99, 99, -40, 0);
    }
    static void numeric(PRProperty& p, float min, float max, float value, int16_t decimals)
    {
        p.setDecimals(decimals);
        p.SetSteps(vb::Array<float>::of({1}));
        p.setMinValue(min);
        p.setMaxValue(max);
        p.setValue(value);
    }

    com::Ref<PRProperty> measValue = com::make<PRProperty>(), range = com::make<PRProperty>(),
                         gain = com::make<PRProperty>(), probeDelay = com::make<PRProperty>(),
                         usVelocity = com::make<PRProperty>(), aStart = com::make<PRProperty>(),
                         bStart = com::make<PRProperty>(), aThreshold = com::make<PRProperty>(),
                         bThreshold = com::make<PRProperty>();
    // Measured value -> (status, result); a value not in the table fails with 3.
    std::map<int16_t, std::pair<int32_t, float>> measurements;
    int16_t firingLevel = 0;
    bool multilanguage = true;
    int prints = 0;
    bool ascanSet = false;
    com::Ref<_DPirel35> ascan;
    int16_t colorScheme = 2;

    PRProperty& MeasValue() override { return *measValue; }
    PRProperty& Range() override { return *range; }
    PRProperty& Gain() override { return *gain; }
    PRProperty& ProbeDelay() override { return *probeDelay; }
    PRProperty& USVelocity() override { return *usVelocity; }
    PRProperty& AStart() override { return *aStart; }
    PRProperty& BStart() override { return *bStart; }
    PRProperty& AThreshold() override { return *aThreshold; }
    PRProperty& BThreshold() override { return *bThreshold; }
    int32_t GetMeasurement(int16_t measType, float& result) override
    {
        auto it = measurements.find(measType);
        if (it == measurements.end())
            return 3;
        if (it->second.first == 0)
            result = it->second.second;
        return it->second.first;
    }
    int16_t FiringLevel() override { return firingLevel; }
    void setFiringLevel(int16_t level) override { firingLevel = level; }
    bool Multilanguage() override { return multilanguage; }
    void PrintResults() override { ++prints; }
    void setAScan(com::Ref<_DPirel35> a) override
    {
        ascanSet = true;
        ascan = std::move(a);
    }
    int16_t AScanColorScheme() override { return colorScheme; }
};

// A parameter control for the dialogs: placed like the real one by its
// ids, raising its events when a test says so.
class FakeParamWindow;
class FakeParam : public forms::ControlObject<FakeParamWindow, graven::_DIParamControl> {
public:
    vb::Bool Enabled() const override;
    void setEnabled(vb::Bool v) override;
    com::Ref<com::IFont> Font() const override { return {}; }
    void setFont(com::Ref<com::IFont>) override {}
    vb::Bool StepEnabled() const override { return stepEnabled_; }
    void setStepEnabled(vb::Bool v) override { stepEnabled_ = v; }
    int16_t Interval() const override { return 250; }
    void setInterval(int16_t) override {}
    int16_t FastInterval() const override { return 100; }
    void setFastInterval(int16_t) override {}
    QString StepCaption() const override { return {}; }
    void setStepCaption(const QString&) override {}
    void ChangeStep() override;

    static com::ClassRegistration registration()
    {
        static const com::ClassEntry entry{graven::CLSID_IParamControl, graven::kIParamControlProgId, "",
                                           com::Threading::Apartment, "IParamControl stand-in",
                                           com::creator<FakeParam>, {true, 0, 1}};
        return com::ClassRegistration(entry);
    }

private:
    vb::Bool stepEnabled_ = vb::True;
};

class FakeParamWindow : public forms::ControlBase, public forms::ControlWithObject<FakeParam> {
    Q_OBJECT
public:
    FakeParamWindow(forms::Form& form, const QString& name, forms::Control* container)
        : ControlBase(form, name, container), ControlWithObject(*this)
    {
    }
    void up() { emit ValueUp(); }
    void down() { emit ValueDown(); }
    void step() { emit StepChange(); }

signals:
    void ValueUp();
    void ValueDown();
    void StepChange();
    void RightClick(int32_t Button);
};

inline vb::Bool FakeParam::Enabled() const { return vb::Bool(control().Enabled()); }
inline void FakeParam::setEnabled(vb::Bool v) { control().setEnabled(bool(v)); }
inline void FakeParam::ChangeStep() { control().step(); }

// The window of a placed parameter control.
inline FakeParamWindow& paramWindow(const com::Ref<graven::_DIParamControl>& c)
{
    return *static_cast<FakeParamWindow*>(com::qobjectOf(c.get()));
}

} // namespace dravik36::test
