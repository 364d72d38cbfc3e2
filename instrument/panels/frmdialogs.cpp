// The library's own dialogs behind the entry points the large panel calls.
#include "panels/frmautocal.h"
#include "panels/frmcurvethick.h"
#include "panels/frmdbmm.h"
#include "panels/frmdeltas.h"
#include "panels/frmmeasmenu.h"
#include "panels/frmpulseamp.h"
#include "panels/korin34pr.h"
#include "panels/korin34pr_state.h"

#include "dravik.h"

#include <forms/vbconst.h>

#include <QPointer>

namespace dravik36 {

namespace {

class LibraryDialogs : public PanelDialogs {
public:
    void showMeasMenu() override
    {
        frmMeasMenu menu;
        menu.Show(forms::vbModal);
    }
    // The curved-object dialog belongs to the DGS side and is opened there.
    void showCurveThick(Dravik* dravik) override { ShowCurveThick(dravik); }
    void showAutoCal(Dravik* dravik) override
    {
        if (!dravik)
            return;
        auto instrument = dialogInstrument(*dravik);
        // A new dialog for every use: it starts in step 0.
        frmAutoCal dialog;
        dialog.AttachDravik(instrument.get());
        dialog.IniFrmControl();
        dialog.Show(forms::vbModal);
        dialog.Unload();
    }
    void showPulseAmp(Dravik* dravik, Korin34PR* panel) override
    {
        if (!dravik)
            return;
        m_pulseAmpInstrument = dialogInstrument(*dravik);
        m_pulseAmp = std::make_unique<frmPulseAmp>();
        m_pulseAmp->AttachDravik(m_pulseAmpInstrument.get());
        // The panel gave up its hot keys for the dialog; it gets them back
        // when the dialog goes, unless it went first.
        m_pulseAmp->ReturnHotKeys = [panel = QPointer<Korin34PR>(panel)] {
            if (panel && panel->isLoaded())
                panel->takeHotKeysBack();
        };
        m_pulseAmp->Show();
        m_pulseAmp->SetFocus();
    }
    void showDeltaS(forms::Form* owner) override
    {
        Dravik* dravik = panelState().DeltaSDravik;
        if (!dravik)
            return;
        m_deltaSInstrument = dialogInstrument(*dravik);
        m_deltaS = std::make_unique<frmDeltaS>();
        m_deltaS->AttachDravik(m_deltaSInstrument.get());
        m_deltaS->Show(forms::vbModeless, owner);
    }
    void deltaSValue(std::optional<float> value) override
    {
        if (m_deltaS && m_deltaS->isLoaded())
            m_deltaS->NewRealValue(value);
    }
    void showDBMM() override
    {
        frmDBMM dialog;
        dialog.Show(forms::vbModal);
    }

private:
    std::unique_ptr<DialogInstrument> m_pulseAmpInstrument, m_deltaSInstrument;
    std::unique_ptr<frmPulseAmp> m_pulseAmp;
    std::unique_ptr<frmDeltaS> m_deltaS;
};

const bool kInstalled = [] {
    setPanelDialogs(libraryDialogs());
    return true;
}();

} // namespace

std::unique_ptr<PanelDialogs> libraryDialogs() { return std::make_unique<LibraryDialogs>(); }

} // namespace dravik36
