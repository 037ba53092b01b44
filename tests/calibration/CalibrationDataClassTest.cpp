// Properties of a calibration and their side effects.

#include "calibration/CalibrationDataClass.h"

#include <gtest/gtest.h>

#include <memory>

TEST(CalibrationDataClass, NewObjectHoldsTheDefaultsOfAClearedCalibration)
{
    const auto cal = std::make_shared<CalibrationDataClass>();
    EXPECT_EQ(cal->DeviceType, DeviceUnknown);
    EXPECT_EQ(cal->SourceFile(), QString());
    EXPECT_EQ(cal->Changed, 0);
    for (int chan = 0; chan < CalibrationDataClass::NumCalChannels; ++chan) {
        EXPECT_DOUBLE_EQ(cal->gain(chan, 1), 1);
        EXPECT_DOUBLE_EQ(cal->gain(chan, 5), 10000);
        EXPECT_EQ(cal->MuGain(chan), 1);
        EXPECT_DOUBLE_EQ(cal->bbTilde(chan), 0.015);
    }
}
