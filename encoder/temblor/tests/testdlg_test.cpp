// The encoder test dialog: the coordinate's format, the count from where the
// encoder stands, Reset, and the end when the encoder is unplugged.
#include "encoderlistdlg.h"
#include "encodertestdlg.h"

#include <forms/testing.h>
#include <ports/simulation.h>

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

using namespace temblor;

namespace {

using forms::test::waitFor;

// Smaller steps need more decimals: 0.05 gets two, about 0.00197 gets three, and 0.5 and above get
// one. The factor is given in the unit shown, so the inch case is converted before the call.
TEST(EncoderTestFormat, WidthAndPrecisionFollowTheFactor)
{
    struct Case {
        float factor;
        bool inch;
        const char* format;
        double value;
        const char* shown;
    };
    for (const Case c : {Case{0.05f, false, "%4.2f mm", 50.0, "50.00 mm"},
                         Case{0.05f * 0.03937008f, true, "%5.3f in", 1000 * 0.05 * 0.03937008, "1.969 in"},
                         Case{1.5f, false, "%3.1f mm", -4.5, "-4.5 mm"}, Case{0.5f, false, "%3.1f mm", 1.5, "1.5 mm"},
                         Case{2.0f, true, "%3.1f in", 2, "2.0 in"}}) {
        const QString f = CoordinateFormat(c.factor, c.inch);
        EXPECT_EQ(f, QString::fromLatin1(c.format)) << c.factor;
        // The result is itself a printf format, so it is tried on a value too: 1000 steps of 0.05
        // mm are 1.9685 in, shown as 1.969.
        EXPECT_EQ(QString::asprintf(qPrintable(f), c.value), QString::fromLatin1(c.shown));
    }
}

// Runs on the real clock: the polling thread paces itself by it.
class EncoderTestDialog : public ::testing::Test {
protected:
    ports::PulserReceiverBoard& board() { return bus.backend<ports::Simulation>().pulserReceiver(); }
    ports::ScopedBus bus{std::make_unique<ports::Simulation>()};
    forms::test::ModalForms modal;
};

TEST_F(EncoderTestDialog, CountsFromTheStartAndResets)
{
    struct Case {
        float factor;
        bool inch;
        int steps;
        const char* start;
        const char* shown;
    };
    for (const Case c : {Case{0.05f, false, 1000, "0.00 mm", "50.00 mm"}, Case{0.05f, true, 1000, "0.000 in", "1.969 in"},
                         Case{1.5f, false, -3, "0.0 mm", "-4.5 mm"}}) {
        board().turnEncoder(77); // where it stands does not count
        CEncoderTestDlg dlg;
        // The fields are set before DoModal, since the caption and the first coordinate are
        // already expected to reflect them when the form appears.
        dlg.m_factor = c.factor;
        dlg.m_inch = c.inch;
        dlg.m_name = QStringLiteral("Wheel");
        modal.whenModal([&](forms::Form&) {
            EXPECT_EQ(dlg.Caption(), u"Encoder Test - Wheel");
            EXPECT_EQ(dlg.m_coordinate->Caption(), QString::fromLatin1(c.start));
            board().turnEncoder(c.steps);
            // The count arrives from the polling thread, so the caption is waited for and not read
            // at once.
            EXPECT_TRUE(waitFor([&] { return dlg.m_coordinate->Caption() == QString::fromLatin1(c.shown); }))
                << dlg.m_coordinate->Caption().toStdString();
            // After Reset the display returns to its start text although the encoder has not
            // moved.
            dlg.m_reset->setValue(true);
            EXPECT_TRUE(waitFor([&] { return dlg.m_coordinate->Caption() == QString::fromLatin1(c.start); }));
            dlg.m_yes->setValue(true);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
}

// The dialog closes by itself here, with no button pressed, and the caller sees the same IDCANCEL
// as for a No.
TEST_F(EncoderTestDialog, UnpluggingEndsItAsNo)
{
    CEncoderTestDlg dlg;
    dlg.m_factor = 0.1f;
    modal.whenModal([&](forms::Form&) {
        board().setEncoderConnected(false);
        EXPECT_TRUE(waitFor([&] { return !dlg.isLoaded(); }));
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    board().setEncoderConnected(true);
}

} // namespace
