#pragma once
// Stand-ins for the board driver's tests: the large panel, the A-scan window
// and the DGS set-up window as forms with the members the driver uses, the
// menu control and the spectrum panel reached by name, and a DGS curve and
// digitizer store whose effects the test chooses.
#include "dravik.h"
#include "korin34dig.h"
#include "recording_ascan.h"
#include "windows.h"

#include <forms/controls.h>
#include <forms/form.h>
#include <forms/picturebox.h>

#include <QObject>
#include <QStringList>

namespace dravik36::test {

class FakeLargePanel : public forms::Form, public LargePanel {
    Q_OBJECT
public:
    forms::Form& form() override { return *this; }
    void AttachDravik(Dravik* driver) override { attached = driver; }
    _DPirel35* Pirel35() override { return ascan.get(); }
    yarrow::_DYarrow* SaveOpen() override { return nullptr; }
    forms::CommandButton* CmdDGS() override { Load(); return cmdDGS; }
    forms::CommandButton* CmdTbs() override { Load(); return cmdTbs; }
    forms::CommandButton* cmdDBMM() override { return isLoaded() ? dbmm : nullptr; }
    void IniSurface() override { ++iniSurfaces; }

    // The panel's own close request.
    void requestClose() { emit UnloadRequest(); }

    Dravik* attached = nullptr;
    com::Ref<RecordingAScan> ascan = com::make<RecordingAScan>();
    forms::CommandButton* cmdDGS = nullptr;
    forms::CommandButton* cmdTbs = nullptr;
    forms::CommandButton* dbmm = nullptr;
    forms::CommandButton* freeze = nullptr;
    int iniSurfaces = 0;

signals:
    void UnloadRequest();

protected:
    void design() override
    {
        Move(0, 0, 9000, 6000);
        cmdDGS = add<forms::CommandButton>(QStringLiteral("CmdDGS"));
        cmdTbs = add<forms::CommandButton>(QStringLiteral("CmdTbs"));
        dbmm = add<forms::CommandButton>(QStringLiteral("cmdDBMM"));
        freeze = add<forms::CommandButton>(QStringLiteral("CmdFreeze"));
    }
};

class FakeAScanWindow : public forms::Form, public AScanWindow {
    Q_OBJECT
public:
    forms::Form& form() override { return *this; }
    void AttachDravik(Dravik* driver) override { attached = driver; }
    _DPirel35* Pirel35() override { return ascan.get(); }
    forms::Control* Pirel35Window() override { Load(); return box; }

    void deactivate() { emit DeactivateMe(); }
    void zoomIn() { emit ZoomIn(); }
    void zoomOut() { emit ZoomOut(); }

    Dravik* attached = nullptr;
    com::Ref<RecordingAScan> ascan = com::make<RecordingAScan>();
    forms::PictureBox* box = nullptr;

signals:
    void DeactivateMe();
    void ZoomIn();
    void ZoomOut();

protected:
    void design() override
    {
        Move(100, 100, 5000, 5000);
        setEnabled(false);
        box = add<forms::PictureBox>(QStringLiteral("Pirel35"));
        box->Move(0, 0, 3000, 2400);
    }
    // The window forgets its control on the digitizer when it goes.
    void Form_Unload(int&) override
    {
        if (attached)
            attached->setAScan({});
    }
};

class FakeDGSSetup : public forms::Form, public DGSSetupWindow {
    Q_OBJECT
public:
    forms::Form& form() override { return *this; }
    void AttachDravik(Dravik* driver) override { attached = driver; }
    Dravik* attached = nullptr;

protected:
    void design() override { Move(0, 0, 6000, 4000); }
};

// The menu control and the spectrum panel as the driver reaches them: by name.
class FakeMenu : public QObject {
    Q_OBJECT
    Q_PROPERTY(vb::Bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(int16_t MenuNo READ MenuNo WRITE setMenuNo)
    Q_PROPERTY(int32_t MultilinID READ MultilinID WRITE setMultilinID)
    Q_PROPERTY(vb::Bool Visible READ Visible WRITE setVisible)
public:
    vb::Bool Enabled() const { return enabled; }
    void setEnabled(vb::Bool v) { enabled = v; }
    int16_t MenuNo() const { return menuNo; }
    // As the real control: a let raises MenuChanged.
    void setMenuNo(int16_t v)
    {
        menuNo = v;
        emit MenuChanged();
    }
    int32_t MultilinID() const { return multilinID; }
    void setMultilinID(int32_t v) { multilinID = v; }
    vb::Bool Visible() const { return visible; }
    void setVisible(vb::Bool v) { visible = v; }

    vb::Bool enabled = vb::True;
    vb::Bool visible = vb::True;
    int16_t menuNo = 0;
    int32_t multilinID = -1;

signals:
    void MenuChanged();
};

class FakeFFTPanel : public QObject {
    Q_OBJECT
    Q_PROPERTY(vb::Bool Visible READ Visible WRITE setVisible)
public:
    vb::Bool Visible() const { return visible; }
    void setVisible(vb::Bool v) { visible = v; }
    Q_INVOKABLE void ZOrder(int16_t position) { calls << QStringLiteral("ZOrder(%1)").arg(position); }
    Q_INVOKABLE void SetFFTResults(int16_t MeasMode, float Result1, float Result2)
    {
        calls << QStringLiteral("SetFFTResults(%1, %2, %3)").arg(MeasMode).arg(Result1).arg(Result2);
    }
    void startMeasure() { emit StartMeasure(); }

    vb::Bool visible = vb::False;
    QStringList calls;

signals:
    void StartMeasure();
};

// DGSActive follows the let; the curve's other work is not needed here.
class FakeDGS : public DigitizerDGS {
public:
    explicit FakeDGS(Korin34Dig& d) : dig(d) {}
    void TransLossChanged() override {}
    void MatAttenChanged() override {}
    void RefAttenChanged() override {}
    void ProbeListClick() override {}
    void DiameterListClick() override {}
    void ChangeProbeName() override {}
    void ChangeProbeDiam() override {}
    void Create_Blue_Curve() override {}
    vb::Bool CreateDGSCurve(vb::Bool) override { return vb::True; }
    void setDGSActive(vb::Bool v) override { dig.m_dgsActive = v; }
    void ConvertDGSToDAC() override { ++conversions; }
    float DGSTransferLoss() const override { return 0; }
    float DGSMatAtten() const override { return 0; }
    float DGSRefAtten() const override { return 0; }
    Korin34Dig& dig;
    int conversions = 0;
};

// Stores only the frozen state and the display, in a value of the instrument key.
class FakeStore : public DigitizerStore {
public:
    explicit FakeStore(Korin34Dig& d) : dig(d) {}
    void SaveToRegistry(reg::HKEY key) override;
    void LoadFromRegistry(reg::HKEY key, vb::Bool withPicture) override;
    void SaveToFile(int16_t, int32_t&) override {}
    void LoadFromFile(int16_t, int32_t&) override {}
    Korin34Dig& dig;
};

} // namespace dravik36::test
