// Precompiled for the test programs: the windows set plus GoogleTest and GoogleMock.
#pragma once
#include "pch_widgets.h"
#ifdef __cplusplus
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#endif
