#pragma once
// The large panel on a stand-in board driver whose boards are the simulated
// ones, with the real input controls registered from their libraries and,
// unless a test asks for the real one, a recording stand-in of the A-scan
// control placed under the control's own class id.
#include "hotkeys.h"
#include "korin34pr_driver.h"
#include "panels/korin34pr.h"
#include "panels/korin34pr_state.h"
#include "recording_ascan.h"

#include <com/create.h>
#include <com/server.h>
#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/site.h>
#include <forms/testing.h>
#include <ports/bus.h>
#include <ports/simulation.h>

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

namespace dravik36::test {

// The recording A-scan stand-in that a form can place: its window is a plain
// picture box of the control's name.
class PlacedAScan : public RecordingAScan {
public:
    static inline PlacedAScan* last = nullptr;
    PlacedAScan() { last = this; }
    ~PlacedAScan() override
    {
        if (last == this)
            last = nullptr;
    }

    static com::IUnknown* create()
    {
        auto r = com::make<PlacedAScan>();
        r->AddRef();
        return static_cast<_DPirel35*>(r.get());
    }

protected:
    void* queryOther(const com::Guid& iid) override
    {
        return iid == forms::IPlacedControl::iid ? static_cast<forms::IPlacedControl*>(&site_) : nullptr;
    }

private:
    class Site : public forms::IPlacedControl {
    public:
        explicit Site(PlacedAScan& outer) : outer_(outer) {}
        unsigned long AddRef() override { return outer_.AddRef(); }
        unsigned long Release() override { return outer_.Release(); }
        com::HRESULT QueryInterface(const com::Guid& iid, void** out) override
        {
            return outer_.QueryInterface(iid, out);
        }
        forms::Control* Place(forms::Form& form, const QString& name, forms::Control* container) override
        {
            window_ = form.add<forms::PictureBox>(name, container);
            // The form keeps the control object alive while it holds the window: a
            // child of the window holds the reference and goes with it. (A connection
            // to the window's destruction would not do: unloading the form cuts every
            // connection of its controls, and the stand-in then held itself for good.)
            new Holder(window_, com::Ref<_DPirel35>(static_cast<_DPirel35*>(&outer_)));
            return window_;
        }
        forms::Control* Window() const override { return window_; }

    private:
        struct Holder : QObject {
            Holder(QObject* window, com::Ref<_DPirel35> control) : QObject(window), held(std::move(control)) {}
            com::Ref<_DPirel35> held;
        };
        PlacedAScan& outer_;
        QPointer<forms::PictureBox> window_;
    };
    Site site_{*this};
};

// The components the panel places, registered once for the test process.
void registerPanelLibraries();

// Records what the panel asks of its dialogs.
class RecordingDialogs : public PanelDialogs {
public:
    QStringList calls;
    int32_t menuChoice = 0;
    std::vector<std::optional<float>> deltaS;

    void showMeasMenu() override
    {
        calls << QStringLiteral("MeasMenu");
        panelState().MeasMenuChoice = menuChoice;
    }
    void showCurveThick(Dravik*) override { calls << QStringLiteral("CurveThick"); }
    void showAutoCal(Dravik*) override { calls << QStringLiteral("AutoCal"); }
    void showPulseAmp(Dravik*, Korin34PR*) override { calls << QStringLiteral("PulseAmp"); }
    void showDeltaS(forms::Form*) override { calls << QStringLiteral("DeltaS"); }
    void deltaSValue(std::optional<float> value) override { deltaS.push_back(value); }
    void showDBMM() override { calls << QStringLiteral("DBMM"); }
};

class PanelTest : public ::testing::Test {
protected:
    enum class AScan { StandIn, Real };
    explicit PanelTest(AScan ascan = AScan::StandIn);
    ~PanelTest() override;

    // Makes the driver (once) and shows the panel as the board driver does;
    // `before` sets the driver up before the panel is made.
    void show() { showWith({}); }
    void showWith(const std::function<void(StandInDriver&)>& before);
    // Unloads the panel as the board driver does when it closes.
    void hide();
    Korin34PR& panel() const { return *panel_; }
    PRProperty& param(com::Ref<_PRProperty> (Dravik::*member)()) const;
    // The captions of the five rows as they stand.
    QStringList rowCaptions() const;
    int16_t page() const { return panel_->MenuControl1->MenuNo(); }
    void hotKey(int16_t key);
    // Gates A and B on, so that the measured values of both can be chosen.
    void gatesOn();

    ports::ScopedBus bus;
    // The virtual clock, except for the live acquisition.
    std::optional<forms::test::Harness> harness;
    com::ClassRegistration standIn_;
    com::Ref<StandInDriver> driver;
    std::unique_ptr<Korin34PR> panel_;
    // The special button's caption that the driver hands the panel.
    QString specialCaption;
    PlacedAScan* ascan = nullptr;
    RecordingDialogs* dialogs = nullptr;
    std::unique_ptr<PanelDialogs> savedDialogs_;
    std::unique_ptr<HotKeySource> hotKeys_;
};

} // namespace dravik36::test
