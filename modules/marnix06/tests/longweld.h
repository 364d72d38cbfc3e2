#pragma once
// The long weld the window tests record on: R 200 mm, a 60 degree probe, four
// legs through a 10 mm wall of a 20 mm weld fixed between 67 and 113.
#include "marnix.h"
#include "module_marnix.h"
#include "weldgeometry.h"

#include <QString>

#include <gtest/gtest.h>
#include <memory>

namespace marnix06::longweld {

inline void fixTheWeld()
{
    Marnix06Context& c = marnixModule().marnix();
    c.UnitText = QStringLiteral("mm");
    c.Geometry = std::make_shared<WeldGeometry>(c);
    c.Geometry->setGeoInchFactor(1);
    c.Geometry->setXValue(13);
    c.Geometry->SetGeometry(100, 20, 10, 400, 60, 4, 80, 0);
    c.Geometry->ConfirmMicrophones();
    EXPECT_EQ(c.Geometry->SetWeldPos(67, 113), 0);
}

} // namespace marnix06::longweld
