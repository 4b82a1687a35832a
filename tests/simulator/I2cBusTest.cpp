// The simulated I2C bus through the library functions: the EEPROM at $50, the read-only counter
// at $48, absent targets, and the refused speeds, addresses and counts.

#include "simulator/SimulatedChip.h"
#include "support/SimulatorTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

class I2cBusTest : public testing::Test
{
protected:
    SimulatedChip chip;

    int32_t write(uint8_t address, const std::vector<uint8_t>& bytes, int32_t speed = kSpeed)
    {
        return chip.WriteI2cData(address, bytes.data(), static_cast<int32_t>(bytes.size()), speed);
    }
    // Reads into a buffer of exactly `count` bytes, so that a byte past it is an ASan error.
    std::vector<uint8_t> read(int32_t address, int32_t count, int32_t expectedResult = 0)
    {
        std::vector<uint8_t> bytes(static_cast<std::size_t>(count), 0xAA);
        EXPECT_EQ(chip.ReadI2cData(address, bytes.data(), count, kSpeed), expectedResult);
        return bytes;
    }
};

TEST_F(I2cBusTest, EepromStoresFromTheFirstByteOnAndReadsFromThePointer)
{
    EXPECT_EQ(write(kEeprom, {0x10, 1, 2, 3}), 0);
    EXPECT_EQ(write(kEeprom, {0x10}), 0); // sets the pointer only
    EXPECT_EQ(read(kEeprom, 2), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(read(kEeprom, 2), (std::vector<uint8_t>{3, 0xFF})); // goes on where it stopped; erased is $FF
    EXPECT_EQ(write(kEeprom, {0x0F}), 0);
    EXPECT_EQ(read(kEeprom, 3), (std::vector<uint8_t>{0xFF, 1, 2})); // nothing before $10 was touched
}

TEST_F(I2cBusTest, EepromPointerWrapsAt256)
{
    EXPECT_EQ(write(kEeprom, {0xFE, 'a', 'b', 'c'}), 0);
    EXPECT_EQ(write(kEeprom, {0xFE}), 0);
    EXPECT_EQ(read(kEeprom, 4), (std::vector<uint8_t>{'a', 'b', 'c', 0xFF}));

    // All 1024 bytes of a transfer go round the 256 cells: the last 256 written win.
    std::vector<uint8_t> bytes(1024);
    bytes[0] = 0;
    for (std::size_t k = 1; k < bytes.size(); ++k)
        bytes[k] = static_cast<uint8_t>(k * 3);
    EXPECT_EQ(write(kEeprom, bytes), 0);
    EXPECT_EQ(write(kEeprom, {0}), 0);
    const std::vector<uint8_t> cells = read(kEeprom, 1024);
    EXPECT_EQ(cells[0], static_cast<uint8_t>(769 * 3));   // byte 769 was the last one stored in cell 0
    EXPECT_EQ(cells[255], static_cast<uint8_t>(768 * 3)); // and byte 768 in cell 255
    EXPECT_EQ(cells[256], cells[0]);
}

TEST_F(I2cBusTest, CounterAnswersChangingValuesAndRefusesData)
{
    EXPECT_EQ(read(kCounter, 3), (std::vector<uint8_t>{0, 1, 2}));
    EXPECT_EQ(read(kCounter, 2), (std::vector<uint8_t>{3, 4}));
    EXPECT_EQ(read(kCounter, 300)[299], static_cast<uint8_t>(304));
    EXPECT_EQ(write(kCounter, {1}), simulated::kNoAcknowledge);
    EXPECT_EQ(write(kCounter, {}), 0); // its address is acknowledged
}

TEST_F(I2cBusTest, AddressWithoutTargetIsNotAcknowledged)
{
    for (const uint8_t address : {0x00, 0x51, 0x7F}) {
        EXPECT_EQ(write(address, {0x10, 1}), simulated::kNoAcknowledge) << int{address};
        EXPECT_EQ(read(address, 2, simulated::kNoAcknowledge), (std::vector<uint8_t>{0xAA, 0xAA}));
        EXPECT_EQ(write(address, {}), simulated::kNoAcknowledge);
    }
}

TEST_F(I2cBusTest, ZeroByteTransferOnlyProbesTheAddress)
{
    EXPECT_EQ(write(kEeprom, {0x20, 9}), 0);
    EXPECT_EQ(chip.WriteI2cData(kEeprom, nullptr, 0, kSpeed), 0);
    EXPECT_EQ(chip.ReadI2cData(kEeprom, nullptr, 0, kSpeed), 0);
    EXPECT_EQ(read(kEeprom, 1), (std::vector<uint8_t>{0xFF})); // the pointer stayed after the 9 at $20
    EXPECT_EQ(chip.ReadI2cData(0x51, nullptr, 0, kSpeed), simulated::kNoAcknowledge);
}

TEST_F(I2cBusTest, BusSpeedIs50000To400000BitPerSecond)
{
    for (const auto& [speed, result] :
         std::vector<std::pair<int32_t, int32_t>>{{50000, 0},
                                                  {400000, 0},
                                                  {49999, simulated::kInvalidArgument},
                                                  {400001, simulated::kInvalidArgument},
                                                  {0, simulated::kInvalidArgument},
                                                  {-100000, simulated::kInvalidArgument}}) {
        EXPECT_EQ(write(kEeprom, {0}, speed), result) << speed;
        uint8_t byte = 0;
        EXPECT_EQ(chip.ReadI2cData(kEeprom, &byte, 1, speed), result) << speed;
    }
}

TEST_F(I2cBusTest, AddressesAreSevenBit)
{
    // The 8-bit form of the EEPROM's address ($A0, read/write bit included) is refused.
    EXPECT_EQ(write(0xA0, {0}), simulated::kInvalidArgument);
    EXPECT_EQ(write(0x80, {0}), simulated::kInvalidArgument);
    for (const int32_t address : {0xA0, 0x150, -1, 0x7FFFFFFF})
        EXPECT_EQ(read(address, 1, simulated::kInvalidArgument)[0], 0xAA) << address;
}

TEST_F(I2cBusTest, CountsOutside0To1024AreRefusedAndTouchNothing)
{
    std::vector<uint8_t> bytes(1024, 0xAA);
    for (const int32_t count : {-1, 1025, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(chip.ReadI2cData(kEeprom, bytes.data(), count, kSpeed), simulated::kInvalidArgument) << count;
        EXPECT_EQ(chip.WriteI2cData(kEeprom, bytes.data(), count, kSpeed), simulated::kInvalidArgument) << count;
    }
    EXPECT_EQ(bytes, std::vector<uint8_t>(1024, 0xAA));
    EXPECT_EQ(chip.ReadI2cData(kEeprom, nullptr, 1, kSpeed), simulated::kInvalidArgument);
    EXPECT_EQ(write(kEeprom, {0}), 0);
    EXPECT_EQ(read(kEeprom, 1)[0], 0xFF); // nothing was stored
}

TEST_F(I2cBusTest, StopAnswersZero)
{
    EXPECT_EQ(chip.StopI2cDataTransfer(), 0);
}

} // namespace
