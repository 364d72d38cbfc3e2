// Shared main() of the test executables.
#include "testsupport/testroot.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every test executable gets a data root of its own, so that the
    // registry, drive C: and printer output never touch a real one.
    testsupport::TempRoot root;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
