#pragma once
// The check the tests of the modules' windows make of a logged call's
// numbers: each against the expected value within a tolerance.
#include "imagingfixture.h"

#include <QString>

#include <gtest/gtest.h>
#include <vector>

namespace tmpl::test {

inline void expectNumbersNear(const std::vector<double>& got, const std::vector<double>& want, double tolerance,
                              const char* what = "")
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], tolerance) << what << " value " << i;
}

// The numbers of the log line after its member's name.
inline void expectNumbersNear(const QString& line, const std::vector<double>& want, double tolerance,
                              const char* what = "")
{
    SCOPED_TRACE(line.toStdString());
    expectNumbersNear(numbersOf(line), want, tolerance, what);
}

} // namespace tmpl::test
