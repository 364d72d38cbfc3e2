#pragma once
// Makes a one-byte file at a Windows path of the data root.
#include <system/paths.h>
#include <testsupport/hostfiles.h>

#include <gtest/gtest.h>

inline void touch(const QString& windowsPath)
{
    ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(windowsPath), "x"));
}
