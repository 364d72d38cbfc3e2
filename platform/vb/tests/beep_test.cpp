// The Beep statement: counted, and sounded through the installed sound.
#include <vb/beep.h>

#include <gtest/gtest.h>

TEST(Beep, CountsEveryBeepAndPlaysTheInstalledSound)
{
    vb::resetBeepCount();
    int played = 0;
    // The lambda holds the local `played` by reference, so it must be uninstalled before the test
    // returns; the sound that was there before is put back last.
    auto previous = vb::setBeepSound([&] { ++played; });
    vb::Beep();
    vb::Beep();
    EXPECT_EQ(vb::BeepCount(), 2);
    EXPECT_EQ(played, 2);

    vb::setBeepSound(nullptr);
    vb::Beep();
    EXPECT_EQ(vb::BeepCount(), 3) << "counted without a sound too";
    EXPECT_EQ(played, 2);
    vb::resetBeepCount();
    EXPECT_EQ(vb::BeepCount(), 0);
    vb::setBeepSound(previous);
}
