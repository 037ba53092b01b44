/*
 * Checks how port numbers are matched to device paths. The numbers come either from a text list of
 * number=path items or from counting the system's devices in order, and a list from the
 * environment takes the place of the system's.
 */
#include "util/SerialPortTable.h"
#include "support/SimulatedSensor.h"

#include <gtest/gtest.h>

namespace {

TEST(SerialPortTableTest, PortListFromTheEnvironmentText)
{
    struct Case {
        QString text;
        QMap<int, QString> expected;
    };
    // When a number appears twice the later path wins. 32767 is the highest number taken, so 32768
    // is skipped.
    const Case cases[] = {
        {"1=/dev/pts/7,3=/dev/ttyUSB0", {{1, "/dev/pts/7"}, {3, "/dev/ttyUSB0"}}},
        {" 2 = /dev/ttyS1 ,", {{2, "/dev/ttyS1"}}},
        {"", {}},
        // Items without a usable number or path are skipped, the rest stay.
        {"0=/dev/a,-1=/dev/b,x=/dev/c,4=,=/dev/d,5/dev/e,32768=/dev/f,6=/dev/g", {{6, "/dev/g"}}},
        {"1=/dev/first,1=/dev/second", {{1, "/dev/second"}}},
        {"32767=/dev/last", {{32767, "/dev/last"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParsePortTableText(c.text), c.expected) << c.text.toStdString();
}

TEST(SerialPortTableTest, SystemDevicesAreNumberedInAStableOrder)
{
    // Whatever order the system lists them in, numbers count by value.
    const QMap<int, QString> expected{
        {1, "/dev/ttyACM0"}, {2, "/dev/ttyS2"}, {3, "/dev/ttyS10"}, {4, "/dev/ttyUSB0"}, {5, "/dev/ttyUSB1"}};
    // ttyS2 is listed twice but gets one number, and it precedes ttyS10 because 2 is less than 10.
    EXPECT_EQ(NumberDevicesInOrder({"/dev/ttyUSB1", "/dev/ttyS10", "/dev/ttyS2", "/dev/ttyACM0",
                                    "/dev/ttyUSB0", "/dev/ttyS2"}),
              expected);
    // 02 counts as 2 and follows 1, yet the path keeps its zero.
    EXPECT_EQ(NumberDevicesInOrder({"/dev/ttyS02", "/dev/ttyS1"}),
              (QMap<int, QString>{{1, "/dev/ttyS1"}, {2, "/dev/ttyS02"}}));
    EXPECT_TRUE(NumberDevicesInOrder({}).isEmpty());
}

TEST(SerialPortTableTest, TheEnvironmentReplacesTheSystemList)
{
    ScopedPortTable ports({{3, "/dev/pts/42"}});
    EXPECT_EQ(SerialPortDevice(3), "/dev/pts/42");
    EXPECT_EQ(SerialPortDevice(1), "");
    EXPECT_EQ(SerialPortTable().size(), 1);
}

} // namespace
