/*
 * Checks through the wrapper that a simulated chip is reported as unconnected until DLLStart runs,
 * then as connected and as the one device counted.
 */
#include "simulator/SimulatedChip.h"
#include "wrapper/DeviceWrapper.h"

#include <gtest/gtest.h>

TEST(SimulatedChipConnection, OneChipReadyAndConnectedOnceStarted)
{
    // Declared before the wrapper built on it, so it is destroyed after it.
    SimulatedChip chip;
    DeviceWrapper wrapper(chip);
    std::string Response1, Response2, status, code, count;
    wrapper.Get_Connection_Status(status, code);
    EXPECT_EQ(status, "NO CON") << "the library holds no connection before DLLStart";
    EXPECT_EQ(code, "-66");
    status.clear();
    code.clear();
    wrapper.DLLStart(Response1, Response2);
    wrapper.Get_Connection_Status(status, code);
    wrapper.Get_Device_Count(count);
    EXPECT_EQ(Response1, "0");
    EXPECT_EQ(Response2, "OK");
    EXPECT_EQ(status, "CON");
    EXPECT_EQ(code, "0");
    EXPECT_EQ(count, "1");
}
