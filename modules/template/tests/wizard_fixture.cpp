// The wizard fixture's members that reach the recording instrument, so that
// a test that does not touch the instrument does not compile its interface.
#include "wizard_fixture.h"

#include "recordinginstrument.h"

namespace tmpl::test {

RecordingInstrument& WizardTest::recordingInstrument()
{
    auto* r = dynamic_cast<RecordingInstrument*>(back().instrument().get());
    EXPECT_NE(r, nullptr);
    return *r;
}

QStringList& WizardTest::instrumentLog()
{
    return recordingInstrument().log;
}

void WizardTest::answer(int16_t code)
{
    notifierOf(recordingInstrument())->raise(code);
}

} // namespace tmpl::test
