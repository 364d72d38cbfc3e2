// What a module varies in the template's pages: handlers of its own reached
// by name on the monitors and the probe page, the swivel angle taken raw, the
// probe page's bounds, its choice in DGS mode and the long-weld variants as
// identity data.
#include "couplingform.h"
#include <module.h>
#include "locationform.h"
#include "monitorfixture.h"
#include "probefixture.h"
#include "sviwform.h"

#include <forms/picturebox.h>

namespace tmpl::test {
namespace {

// The widget library's button raising its Click, as a mouse click does.
void click(const com::Ref<brantle06::_CmdButton>& button)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(com::qobjectOf(button.get()), "Click"));
}

class OwnCoupling : public CouplingForm {
    Q_OBJECT

public:
    using CouplingForm::CouplingForm;
    QStringList own;

public slots:
    void CmdButton4_Click() override { own << QStringLiteral("CmdButton4"); }
};

class OwnLocation : public LocationForm {
    Q_OBJECT

public:
    using LocationForm::LocationForm;
    QStringList own;

public slots:
    void btnSetZero_Click() override { own << QStringLiteral("btnSetZero"); }
};

class OwnSviw : public SviwForm {
    Q_OBJECT

public:
    using SviwForm::SviwForm;
    QStringList own;

public slots:
    void Picture3_Paint() override { own << QStringLiteral("Picture3"); }
    void CmdButton5_Click() override { own << QStringLiteral("CmdButton5"); }

protected:
    bool correctsForWeldSide() const override { return false; }
};

class MonitorVariants : public MonitorFixture {
protected:
    MonitorVariants() { start(); }
};

TEST_F(MonitorVariants, AModulesHandlersAreReachedByName)
{
    {
        OwnCoupling form;
        open(form);
        click(form.CmdButton4);
        EXPECT_EQ(form.own, QStringList{QStringLiteral("CmdButton4")});
        EXPECT_TRUE(steps.empty()) << "the template's Exit did not run";
        form.Unload();
    }
    {
        OwnLocation form;
        open(form);
        form.btnSetZero->setEnabled(vb::True);
        click(form.btnSetZero);
        EXPECT_EQ(form.own, QStringList{QStringLiteral("btnSetZero")});
        form.Unload();
    }
    {
        OwnSviw form;
        open(form);
        form.own.clear();
        form.Picture3->Refresh();
        forms::DoEvents();
        click(form.CmdButton5);
        EXPECT_EQ(form.own, (QStringList{QStringLiteral("Picture3"), QStringLiteral("CmdButton5")}));
        form.Unload();
    }
}

TEST_F(MonitorVariants, TheSwivelAngleTakenRawOnEitherSideAndOverTheWeld)
{
    inspector->SetX1(100);
    inspector->SetX2(140);
    inspector->SviwCheck()->setValue(int16_t(1));
    inspector->SviwThreshold()->setValue(int16_t(10));
    OwnSviw form;
    open(form);
    form.Veltimer->setAngleEnabled(vb::True);
    // The simulated arm reads the probe's swivel 45 degrees up before its weld
    // middle and down beyond it; the page shows that reading as it comes.
    const float middle = probe->WeldMiddle();
    struct Case {
        float x;
        int16_t raw;
    };
    for (const Case c : {Case{middle - 60, 7}, Case{middle + 90, -12}, Case{middle + 10, 3}}) {
        probe->MoveTo(c.x, 100);
        probe->setAngle(int16_t(c.x < middle ? c.raw - 45 : c.raw + 45));
        forms::test::advance(50);
        EXPECT_EQ(form.Veltimer->Angle(), c.raw) << c.x;
        EXPECT_EQ(form.angle(), c.raw) << c.x;
    }
    EXPECT_EQ(form.Picture2->BackColor(), gdi::RGB(228, 240, 255)) << "3 lies within the limit";
    form.Unload();
}

// A probe page with bounds, a list handler and a DGS choice of its own.
class OwnProbe : public ProbeForm {
    Q_OBJECT

public:
    using ProbeForm::ProbeForm;
    int ownClicks = 0;
    bool ownHandler = false;

public slots:
    void Combo1_Click() override
    {
        ++ownClicks;
        if (!ownHandler)
            ProbeForm::Combo1_Click();
    }

protected:
    ProbeLimits limits() const override
    {
        ProbeLimits l;
        l.delayMax = 10;
        l.angleMin = 0;
        l.angleMax = 90;
        l.xValueMax = 20;
        return l;
    }
    bool selectsFirstInDgs() const override { return true; }
};

class ProbeVariants : public ProbeFixture<OwnProbe> {};

TEST_F(ProbeVariants, TheModulesBoundsAtAttachFromAFileAndByTheSpinners)
{
    storeProbe("Wide", 30, 60, 5);
    start();
    set("ProbeDelay", 12.0f);
    set("ProbeAngle", int16_t(80));
    set("ProbeXValue", 25.0f);
    set("ProbeName", QStringLiteral("unlisted"));
    open(form);
    // The only probe listed is chosen and brought into the module's bounds.
    EXPECT_GT(form.ownClicks, 0) << "the list's Click reached the module's handler";
    EXPECT_EQ(form.delay(), 10.0f);
    EXPECT_EQ(form.xValue(), 20.0f);
    EXPECT_EQ(form.angle(), 5) << "5 degrees lies inside the module's bounds";
    form.Option1->setValue(true);
    for (int i = 0; i < 10; ++i)
        form.ISpin2_ValueUp();
    EXPECT_EQ(form.angle(), 90);
    form.Unload();

    // At attach: the stored values bounded, with no file chosen.
    QFile::remove(probeHostPath(QStringLiteral("Wide.pr1")));
    set("ProbeDelay", 12.0f);
    set("ProbeAngle", int16_t(80));
    open(form);
    EXPECT_EQ(form.delay(), 10.0f);
    EXPECT_EQ(form.angle(), 80);
}

TEST_F(ProbeVariants, InDgsModeTheFirstListedProbeIsChosen)
{
    storeProbe("Other", 1, 2, 30);
    start();
    instrument->m_dgsMode = vb::True;
    instrument->m_dgsProbName = QStringLiteral("MYPRB");
    open(form);
    EXPECT_EQ(form.Combo1->ListIndex(), 0);
    EXPECT_EQ(form.delay(), 1.0f);
    EXPECT_EQ(form.angle(), 30);
}

// The long-weld module's variants of the probe page, offered as data.
class LongWeldProbe : public ProbeFixture<ProbeForm> {
protected:
    static ModuleIdentity longWeld()
    {
        ModuleIdentity id = templateIdentity();
        id.probeSpinClearsWeldPosition = false;
        id.probeCaptionClickFocuses = false;
        id.answerStopsFiring = false;
        return id;
    }
};

TEST_F(LongWeldProbe, TheSpinnersKeepTheWeldPositionAndTheCaptionTakesNoClick)
{
    struct Case {
        bool longWeld;
        int16_t flagAfterSpin;
        bool captionFocuses;
    };
    for (const Case c : {Case{false, 0, true}, Case{true, -1, false}}) {
        SCOPED_TRACE(c.longWeld ? "long weld" : "template");
        Module m(c.longWeld ? longWeld() : templateIdentity());
        ProbeForm p(m);
        start();
        inspector->SetWeldPositionSet(-1);
        open(p);
        p.ISpin1_ValueUp();
        EXPECT_EQ(weldFlag(), c.flagAfterSpin);
        p.controlNamed(QStringLiteral("EditBox1"))->SetFocus();
        forms::test::click(*p.Label1);
        EXPECT_EQ(p.ActiveControl() == p.Combo1, c.captionFocuses);
        p.Unload();
    }
}

} // namespace
} // namespace tmpl::test

#include "page_variants_test.moc"
