// The simulated chip's USB settings: defaults, read-back of what was set, refused values, and
// strings and versions that stay inside the caller's buffers.

#include "simulator/SimulatedChip.h"
#include "wrapper/DeviceWrapper.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with a chip at its defaults.
struct UsbSettingsTest : testing::Test
{
    SimulatedChip chip;
    // Must be declared after chip: members are initialized in declaration order, and the wrapper
    // is built on the chip.
    DeviceWrapper wrapper{chip};
    std::string Response1, Response2, vidText, pidText;

    // Returns void because ASSERT_EQ needs it. A failed assertion leaves only this helper; the
    // calling test goes on.
    void readAll()
    {
        // Cleared so that the "0" checked below can't be left over from an earlier call.
        Response1.clear();
        wrapper.Get_VID_PID(vidText, pidText, Response1);
        ASSERT_EQ(Response1, "0");
    }
    // Serves the getters that take just the two response texts, in that order, and joins them so
    // that one comparison covers both.
    std::string statusOf(void (DeviceWrapper::*read)(std::string&, std::string&))
    {
        std::string r1, r2;
        (wrapper.*read)(r1, r2);
        return r1 + " " + r2;
    }
    std::string powerSource()
    {
        std::string r1, r2;
        // This getter takes its texts in the opposite order, description first and value second,
        // so it can't go through statusOf.
        wrapper.Get_Power_Source(r2, r1);
        return r1 + " " + r2;
    }
};

TEST_F(UsbSettingsTest, StartsWithTheDefaults)
{
    readAll();
    // The IDs are four hexadecimal digits without a prefix, and the leading zero is kept.
    EXPECT_EQ(vidText, "04D8");
    EXPECT_EQ(pidText, "00DD");
    EXPECT_EQ(powerSource(), "0 Bus-powered");
    EXPECT_EQ(statusOf(&DeviceWrapper::Get_Rem_Wakeup_Enable), "0 Disabled");
    // The current getter answers with the number in the first text and the unit in the second.
    EXPECT_EQ(statusOf(&DeviceWrapper::Get_Current_Requirement), "100 mA");
    EXPECT_EQ(statusOf(&DeviceWrapper::Get_Ser_Num_En_Enable), "0 Disabled");
}

TEST_F(UsbSettingsTest, GettersReadBackWhatWasSet)
{
    wrapper.Set_VID_PID("1234", "abcd", Response1, Response2);
    EXPECT_EQ(Response1 + " " + Response2, "0 OK");
    wrapper.Set_Power_Source("1", Response1, Response2);
    EXPECT_EQ(Response1 + " " + Response2, "0 Self-Powered");
    wrapper.Set_Rem_Wakeup_Enable("1", Response1, Response2);
    EXPECT_EQ(Response1 + " " + Response2, "0 Enabled");
    wrapper.Set_Current_Requirement("500", Response1, Response2);
    // A setter's first text is the result code, so this is 0 for success followed by the unit, not
    // a current of 0 mA.
    EXPECT_EQ(Response1 + " " + Response2, "0 mA");
    wrapper.Set_Ser_Num_En_Enable("1", Response1, Response2);
    EXPECT_EQ(Response1 + " " + Response2, "0 Enabled");

    readAll();
    EXPECT_EQ(vidText, "1234");
    // Set as "abcd": digits are accepted in lower case and come back in upper case.
    EXPECT_EQ(pidText, "ABCD");
    EXPECT_EQ(powerSource(), "1 Self-powered");
    EXPECT_EQ(statusOf(&DeviceWrapper::Get_Rem_Wakeup_Enable), "1 Enabled");
    EXPECT_EQ(statusOf(&DeviceWrapper::Get_Current_Requirement), "500 mA");
    EXPECT_EQ(statusOf(&DeviceWrapper::Get_Ser_Num_En_Enable), "1 Enabled");

    // and back again
    wrapper.Set_Power_Source("0", Response1, Response2);
    wrapper.Set_Rem_Wakeup_Enable("0", Response1, Response2);
    EXPECT_EQ(powerSource(), "0 Bus-powered");
    EXPECT_EQ(statusOf(&DeviceWrapper::Get_Rem_Wakeup_Enable), "0 Disabled");
}

TEST_F(UsbSettingsTest, RefusedValuesChangeNothing)
{
    // One above the highest accepted current, 500, which the test before this one sets.
    wrapper.Set_Current_Requirement("501", Response1, Response2);
    EXPECT_EQ(Response1 + " " + Response2, "-2 FAIL");
    // All 32 bits set, which is -1 as a signed 32-bit number; it has to be refused just like 501.
    wrapper.Set_Current_Requirement("$FFFFFFFF", Response1, Response2);
    EXPECT_EQ(Response1 + " " + Response2, "-2 FAIL");
    EXPECT_EQ(statusOf(&DeviceWrapper::Get_Current_Requirement), "100 mA");

    // Values the wrapper never passes, straight to the chip.
    EXPECT_EQ(chip.SetUsbPowerSource(2), simulated::kInvalidArgument);
    EXPECT_EQ(chip.SetUsbPowerSource(-1), simulated::kInvalidArgument);
    EXPECT_EQ(chip.SetUsbRemoteWakeupEnable(2), simulated::kInvalidArgument);
    EXPECT_EQ(chip.SetSerialNumberEnumerationEnable(255), simulated::kInvalidArgument);
    // One more than 16 bits can hold; cut to 16 bits it would become 0, which is a valid ID. This
    // setter refuses with kWriteRefused, unlike the others here.
    EXPECT_EQ(chip.SetUsbVidPid(0x10000, 1), simulated::kWriteRefused);
    // The vendor ID 1 is valid, so the check of GetUsbVid below also shows that a pair with one
    // bad half is refused whole.
    EXPECT_EQ(chip.SetUsbVidPid(1, -1), simulated::kWriteRefused);
    EXPECT_EQ(chip.GetUsbPowerSource(), 0);
    EXPECT_EQ(chip.GetUsbRemoteWakeupEnable(), 0);
    EXPECT_EQ(chip.GetSerialNumberEnumerationEnable(), 0);
    EXPECT_EQ(chip.GetUsbVid(), 0x04D8);
    EXPECT_EQ(chip.GetUsbPid(), 0x00DD);

    EXPECT_EQ(chip.SetUsbVidPid(0, 0xFFFF), 0); // both ends of the range are taken
    EXPECT_EQ(chip.GetUsbPid(), 0xFFFF);
}

TEST(SimulatedChipUsb, EveryChipStartsFromTheDefaults)
{
    {
        SimulatedChip chip;
        // The first chip is changed and destroyed before the second exists; settings kept in
        // static storage would carry over and fail the checks below.
        chip.SetUsbVidPid(1, 2);
        chip.SetUsbCurrentRequirement(250);
    }
    SimulatedChip chip;
    EXPECT_EQ(chip.GetUsbVid(), 0x04D8);
    EXPECT_EQ(chip.GetUsbCurrentRequirement(), 100);
}

// ---- Strings and versions ----

constexpr uint8_t kSentinel = 0xA5;

// Reads into a larger buffer filled with a sentinel: the bytes written, and whether any byte at
// or after `size` was touched.
template <class Read> std::array<uint8_t, 64> readGuarded(Read read, std::size_t size, bool& overran)
{
    std::array<uint8_t, 64> buffer;
    buffer.fill(kSentinel);
    // A failed read is reported without stopping, so the bytes are still examined and returned.
    EXPECT_EQ(read(buffer.data()), 0);
    overran = false;
    // Starts at the first byte past the allowed size. A stray write of the sentinel value itself
    // would go unnoticed.
    for (std::size_t i = size; i < buffer.size(); ++i)
        overran = overran || buffer[i] != kSentinel;
    return buffer;
}

// 16-bit characters, low byte first, up to a zero character or the end of the buffer; the
// terminator is one zero byte at least.
std::string wideText(const std::array<uint8_t, 64>& bytes, std::size_t size)
{
    std::string text;
    std::size_t i = 0;
    // Requiring i + 1 < size keeps both bytes of a character inside the buffer. The bytes 'A', 0,
    // 'b', 0, 0 give "Ab" and stop at i = 4.
    for (; i + 1 < size && bytes[i] != 0; i += 2) {
        // Only characters that fit in the low byte are expected, so a nonzero high byte means
        // wrong order or wrong alignment.
        EXPECT_EQ(bytes[i + 1], 0) << "high byte at " << i + 1;
        text += static_cast<char>(bytes[i]);
    }
    // Fails when the text fills the buffer: with size 4 and two characters, i ends at 4 and no
    // byte is left for the terminator.
    EXPECT_TRUE(i < size && bytes[i] == 0) << "no terminator";
    return text;
}

TEST(SimulatedChipUsb, StringsComeAsUsbDescriptorsAndStayInTheirBuffers)
{
    SimulatedChip chip;
    struct Case
    {
        const char* name;
        int32_t (SimulatedChip::*read)(uint8_t*);
        // Bounds both the overrun check and the text scan, so a terminator beyond it doesn't
        // count.
        std::size_t size;
        const char* text;
    };
    for (const Case& c :
         {Case{"manufacturer", &SimulatedChip::GetUsbStringManufacturer, mcp2221::kManufacturerSize,
               "Microchip Technology Inc."},
          Case{"descriptor", &SimulatedChip::GetUsbStringDescriptor, mcp2221::kDescriptorSize,
               "MCP2221 USB-I2C/UART Combo"},
          Case{"serial number", &SimulatedChip::GetSerialNumber, mcp2221::kSerialNumberSize, "0001234567"}}) {
        // Starts as true so that the check passes only if readGuarded really cleared it.
        bool overran = true;
        const auto bytes = readGuarded([&](uint8_t* b) { return (chip.*c.read)(b); }, c.size, overran);
        EXPECT_FALSE(overran) << c.name;
        EXPECT_EQ(wideText(bytes, c.size), c.text) << c.name;
    }

    bool overran = true;
    const auto bytes = readGuarded([&](uint8_t* b) { return chip.GetFactorySerialNumber(b); },
                                   mcp2221::kFactorySerialNumberSize, overran);
    EXPECT_FALSE(overran);
    // Unlike the three strings above, this one is plain single-byte text, 16 characters long.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "FS-2221-00012345");
}

TEST(SimulatedChipUsb, VersionsAreFourBytes)
{
    SimulatedChip chip;
    bool overran = true;
    auto bytes = readGuarded([&](uint8_t* b) { return chip.GetFirmwareVersion(b); }, mcp2221::kVersionSize, overran);
    EXPECT_FALSE(overran);
    // All four bytes are compared, so the closing zero after the three characters is part of the
    // expectation.
    EXPECT_EQ((std::array<uint8_t, 4>{bytes[0], bytes[1], bytes[2], bytes[3]}),
              (std::array<uint8_t, 4>{'1', '.', '2', 0}));
    // readGuarded returns a freshly filled buffer, so nothing of the firmware version remains in
    // it.
    bytes = readGuarded([&](uint8_t* b) { return chip.GetHardwareVersion(b); }, mcp2221::kVersionSize, overran);
    EXPECT_FALSE(overran);
    EXPECT_EQ((std::array<uint8_t, 4>{bytes[0], bytes[1], bytes[2], bytes[3]}),
              (std::array<uint8_t, 4>{'A', '.', '6', 0}));
}

} // namespace
