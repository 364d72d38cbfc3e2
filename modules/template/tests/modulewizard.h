#pragma once
// The checks the modules' wizard tests make alike on top of the module
// wizard fixture: what each Next and Back row hands the stand-in pages, and
// the large window's answers from either step that opens it.
#include "wizard_fixture.h"

#include <initializer_list>

namespace tmpl::test {

template <class Obj, class InspData>
class ModuleWizardChecks : public ModuleWizardTest<Obj, InspData> {
protected:
    using Base = ModuleWizardTest<Obj, InspData>;
    using typename Base::StepRow;

    // After a row: the large window's notify object is set exactly where no
    // page is loaded, and a stand-in page had the instrument only where it
    // drives it (the probe and set-up pages and the on-line window, at
    // onlineStep), and always the notifier.
    void expectHandOver(const StepRow& row, int16_t onlineStep)
    {
        EXPECT_EQ(this->recordingInstrument().log.contains(QStringLiteral("NotifyObject set")), row.loaded == 0)
            << "the large window";
        if (auto* page = qobject_cast<StandInPage*>(this->back().currentForm())) {
            const bool drives = page->step == wsProbe || page->step == wsSetup || page->step == onlineStep;
            EXPECT_EQ(page->hadInstrument, drives);
            EXPECT_TRUE(page->hadNotifier);
        }
    }

    // The large window opened by Next from the inspection data or Back from
    // the probe page, then each answer: 100 goes back to the inspection data,
    // 101 on to the probe page, both hiding the window and calling no Fire;
    // any other code does nothing.
    void expectLargeWindowAnswers(std::initializer_list<int16_t> codes)
    {
        for (int16_t opener : {int16_t(wsInspData), int16_t(wsProbe)}) {
            for (int16_t code : codes) {
                SCOPED_TRACE(QStringLiteral("%1 after step %2").arg(code).arg(opener).toStdString());
                this->start();
                this->walkTo(opener);
                if (opener == wsInspData)
                    this->next();
                else
                    this->backStep();
                ASSERT_EQ(this->loadedStep(), 0);
                RecordingInstrument& instrument = this->recordingInstrument();
                instrument.log.clear();
                this->answer(code);
                if (code != 100 && code != 101) {
                    EXPECT_EQ(this->loadedStep(), 0) << "another message does nothing";
                    EXPECT_TRUE(instrument.log.isEmpty());
                } else {
                    const int16_t expected = code == 100 ? wsInspData : wsProbe;
                    EXPECT_EQ(this->back().step(), expected);
                    EXPECT_EQ(this->loadedStep(), expected);
                    EXPECT_TRUE(instrument.log.contains(QStringLiteral("HidePRWindow")));
                    EXPECT_TRUE(instrument.log.contains(QStringLiteral("NotifyObject Nothing")));
                    EXPECT_TRUE(this->fires().isEmpty()) << this->fires().join(u", ").toStdString();
                }
                this->closeWizard();
            }
        }
    }
};

} // namespace tmpl::test
