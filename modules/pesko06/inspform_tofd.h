#pragma once
// The on-line TOFD view, the last step of the wizard: Start records, every
// tick of the outside timer takes the probes' place and an averaged A-scan to
// the on-line map, Stop ends it, Save writes the map's scan into a data file.
// The instrument's small A-scan window stays at the view's top-left corner,
// above the view.
#include <unsavedscan.h>
#include <wizardpage.h>

#include <vb/array.h>

#include <QHash>
#include <QPointer>

namespace brantle06 {
class _CmdButton;
}
namespace corvex2006 {
class _Corvex2006;
}
namespace yarrow {
class _DYarrow;
}

namespace pesko06 {

class InspForm : public tmpl::WizardPage {
    Q_OBJECT

public:
    explicit InspForm(tmpl::Module& module = tmpl::thisModule());
    ~InspForm() override;

    InstrumentHandOver instrumentHandOver() const override { return InstrumentHandOver::AfterNotifier; }
    void AttachInspector(tmpl::Inspector& TheInspector) override;

    bool busy() const { return m_busy; }
    // What the map holds that no file took.
    const tmpl::UnsavedScan& unsavedScan() const { return m_scan; }
    bool recording() const;
    int32_t pointCount() const { return m_pointCount; }
    // The arguments SetupScan gets, in order.
    std::vector<vb::Variant> setupScanArguments();

    com::Ref<com::IUnknown> Tofd1, Timer1, Quillon1;
    com::Ref<yarrow::_DYarrow> fDlg;
    com::Ref<corvex2006::_Corvex2006> Veltimer;

public slots:
    void cmdStart_Click();
    void CmdStop_Click();
    void cmdSave_Click();
    void cmdBack_Click();
    void cmdExit_Click();
    void Command1_Click() override;
    void Command2_Click() override;
    void m_chimet_HotKeyPressed(int16_t KeyIndex) override;
    void Timer1_Tick();

protected:
    void design() override;
    void Form_Load() override;
    void Form_Paint() override;
    void Form_Resize() override;
    void WriteBack() override;

private:
    forms::Control& window(const char* name);
    com::Ref<brantle06::_CmdButton> button(const char* name);
    void setupScan();
    void setTimer(bool on);
    void showRecording(bool on);
    void focusMap();
    // The map's scan into the data file at fileName; a failure is told.
    void writeScan(const QString& fileName);
    // Before Exit, Back or a new scan (Start) drop an unsaved scan: the
    // question, a running recording held meanwhile; No (false) goes on.
    bool ConfirmDiscard();

    tmpl::UnsavedScan m_scan;
    bool m_busy = false;
    int32_t m_pointCount = 0;
    float m_regionLength = 0;
    vb::Array<int16_t> m_trace{0, 1599};
    vb::Array<int16_t> m_attachTrace{0, 1599};
    QHash<QString, com::Ref<brantle06::_CmdButton>> m_commands;
};

} // namespace pesko06
