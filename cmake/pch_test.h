// Precompiled for the test programs: the windows set plus GoogleTest. The few
// tests that use GoogleMock's matchers include it themselves, so that the
// header every test compile loads stays small.
#pragma once
#include "pch_widgets.h"
#ifdef __cplusplus
#include <gtest/gtest.h>
#endif
