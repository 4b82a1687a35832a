// I2C transfers: the order of the checks, the byte texts of a write, the data texts of a read,
// and the lengths outside 0 to 1024 that are refused before the library is called.

#include "support/WrapperTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using testing::_;
using testing::Invoke;
using testing::Return;

namespace {

class I2cOperationsTest : public WrapperTest
{
protected:
    // On the heap, so that a text written past the 1024 is caught by AddressSanitizer.
    std::unique_ptr<I2cDataTexts> data = std::make_unique<I2cDataTexts>();

    // Marks all texts, so that one which a read neither writes nor empties shows up as "stale".
    void fillData(const std::string& text)
    {
        for (std::string& element : *data)
            element = text;
    }
    // Every data text from `first` on is empty.
    void expectAllDataEmpty(std::size_t first = 0) const
    {
        // The assertion ends this helper at the first text that is not empty instead of reporting
        // up to 1024 failures. It does not end the calling test.
        for (std::size_t k = first; k < data->size(); ++k)
            ASSERT_EQ((*data)[k], "") << "data text " << k;
    }
};

// A library write that keeps the `count` bytes it is handed in `sent` and answers 0.
auto capturingWrite(std::vector<uint8_t>& sent)
{
    // The bytes are copied during the call, so the test does not depend on how long the wrapper
    // keeps its buffer. `sent` is held by reference and must outlive the mock call.
    return Invoke([&sent](uint8_t, const uint8_t* bytes, int32_t count, int32_t) {
        sent.assign(bytes, bytes + count);
        return 0;
    });
}

// A library read that fills `count` bytes with 0, 7, 128, 255, 0, 7, ... and answers `result`.
auto fillingRead(int32_t result)
{
    // `result` is captured by value because the action runs after this function has returned. The
    // bytes are filled even for a negative result, which lets a test check that a failed read
    // ignores them.
    return Invoke([result](int32_t, uint8_t* bytes, int32_t count, int32_t) {
        static constexpr uint8_t pattern[] = {0, 7, 128, 255};
        for (int32_t k = 0; k < count; ++k)
            bytes[k] = pattern[k % 4];
        return result;
    });
}

// ---- Write_I2C_Data

struct WriteCase
{
    // Also becomes the suffix of the test's name, so it must be unique and made of letters, digits
    // or underscores only.
    const char* name;
    const char* address;
    const char* length;
    const char* speed;
    // At most 1024 entries, since the test copies them by index into the data texts without a
    // check.
    std::vector<std::string> texts; // data texts 0 onwards, the rest stay empty
    // The expected call: address, bytes, speed; none when the rejection pair is expected.
    std::optional<uint8_t> sentAddress;
    std::vector<uint8_t> sentBytes;
    int32_t sentSpeed;
    // GoogleTest prints a parameter through this operator, so a failure shows the case's name
    // instead of a dump of its bytes.
    friend std::ostream& operator<<(std::ostream& out, const WriteCase& c) { return out << c.name; }
};

class WriteTest : public I2cOperationsTest, public testing::WithParamInterface<WriteCase>
{
};

TEST_P(WriteTest, SendsTheFirstNBytesOrRejects)
{
    const WriteCase& c = GetParam();
    for (std::size_t k = 0; k < c.texts.size(); ++k)
        (*data)[k] = c.texts[k];
    // A full copy taken before the call, because the comparison at the end covers the texts past
    // the length too.
    const I2cDataTexts before = *data;

    std::vector<uint8_t> sent;
    // With no expectation set, a call to the library fails the test, which is how the rejecting
    // cases prove that nothing was sent.
    if (c.sentAddress) {
        // The matcher checks address, count and speed. The byte pointer is left open and its
        // content is compared afterwards through `sent`.
        EXPECT_CALL(library, WriteI2cData(*c.sentAddress, _, static_cast<int32_t>(c.sentBytes.size()), c.sentSpeed))
            .WillOnce(capturingWrite(sent));
    }
    wrapper.Write_I2C_Data(c.address, *data, c.length, c.speed, Response1, Response2);

    if (c.sentAddress) {
        EXPECT_EQ(sent, c.sentBytes);
        EXPECT_EQ(Response1, "0");
        EXPECT_EQ(Response2, "OK");
    } else {
        EXPECT_EQ(Response1, "-66");
        EXPECT_EQ(Response2, "NoHEX");
    }
    EXPECT_EQ(*data, before); // the caller's texts are read only
}

// Worked values: "$186A0" is 100000, "256" is cut to 0, "511" to 255, and the address "416"
// (0x1A0) to 160 (0xA0). A length of 0 still calls the library, with no bytes. Lengths such as
// 1025, "$FFFFFFFF" (-1) and "$80000000" (the smallest int32_t) are convertible numbers, yet they
// end in the same pair as a rejected text.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteTest,
    testing::Values(WriteCase{"threeBytes", "$50", "3", "100000", {"1", "$10", "255"}, 0x50, {1, 16, 255}, 100000},
                    WriteCase{"lowEightBitsOfEachByte",
                              "80",
                              "4",
                              "$186A0",
                              {"256", "511", "$3", "$FFFFFFFF"},
                              80,
                              {0, 255, 3, 255},
                              100000},
                    WriteCase{"lowEightBitsOfTheAddress", "416", "1", "1", {"7"}, 160, {7}, 1},
                    WriteCase{"textsPastTheLengthAreIgnored", "1", "2", "1", {"1", "2", "zz", "1A"}, 1, {1, 2}, 1},
                    WriteCase{"lengthZeroLooksAtNoText", "1", "0", "1", {"zz"}, 1, {}, 1},
                    WriteCase{"emptyByteTextWithinTheLength", "1", "3", "1", {"1", "2", ""}, std::nullopt, {}, 0},
                    WriteCase{"rejectedByteTextWithinTheLength", "1", "2", "1", {"-1", "2"}, std::nullopt, {}, 0},
                    WriteCase{"untouchedLengthField", "1", "Transm_Length", "1", {"1"}, std::nullopt, {}, 0},
                    WriteCase{"emptyAddress", "", "1", "1", {"1"}, std::nullopt, {}, 0},
                    WriteCase{"rejectedSpeed", "1", "1", "100 kHz", {"1"}, std::nullopt, {}, 0},
                    WriteCase{"lengthAbove1024", "1", "1025", "1", {}, std::nullopt, {}, 0},
                    WriteCase{"negativeLength", "1", "$FFFFFFFF", "1", {"1"}, std::nullopt, {}, 0},
                    WriteCase{"mostNegativeLength", "1", "$80000000", "1", {"1"}, std::nullopt, {}, 0}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST_F(I2cOperationsTest, WriteOfAll1024BytesReachesTheLastOne)
{
    // Text k holds the number k, so the byte sent at position k is k modulo 256.
    for (std::size_t k = 0; k < data->size(); ++k)
        (*data)[k] = std::to_string(k);
    std::vector<uint8_t> sent;
    EXPECT_CALL(library, WriteI2cData(1, _, 1024, 1)).WillOnce(capturingWrite(sent));
    wrapper.Write_I2C_Data("1", *data, "$400", "1", Response1, Response2);
    // Must be an assertion that ends the test, because the next line reads element 1023 and would
    // run past a shorter vector.
    ASSERT_EQ(sent.size(), 1024u);
    EXPECT_EQ(sent[1023], 1023 % 256);
}

TEST_F(I2cOperationsTest, WriteShowsTheLibrarysFailure)
{
    (*data)[0] = "1";
    EXPECT_CALL(library, WriteI2cData(1, _, 1, 1)).WillOnce(Return(-5));
    wrapper.Write_I2C_Data("1", *data, "1", "1", Response1, Response2);
    EXPECT_EQ(Response1, "-5");
    EXPECT_EQ(Response2, "FAIL");
}

// A write has two stages: the three number fields are tested and converted first, the byte texts
// only afterwards. An empty byte text would give the rejection pair if it were looked at earlier.
TEST_F(I2cOperationsTest, WriteConvertsAddressLengthAndSpeedBeforeTestingByteTexts)
{
    // Byte text 0 is empty, yet the unconvertible address is reported first.
    for (const auto& [address, length, speed, named] : std::vector<std::array<const char*, 4>>{
             {"1A", "1", "1", "1A"}, {"1", "FF", "1", "FF"}, {"1", "1", "$", "$"}}) {
        Response1 = Response2 = "stale";
        // Structured bindings are captured through init-captures, which every compiler takes.
        EXPECT_TRUE(raisesConversionError(
            [&, address = address, length = length, speed = speed] {
                wrapper.Write_I2C_Data(address, *data, length, speed, Response1, Response2);
            },
            named));
        EXPECT_EQ(Response1, "");
        EXPECT_EQ(Response2, "");
    }
}

TEST_F(I2cOperationsTest, WriteNamesTheFirstUnconvertibleByteText)
{
    (*data)[0] = "7";
    (*data)[1] = "1A";
    (*data)[2] = "FF";
    // Texts 1 and 2 are both unconvertible, so naming "1A" shows that the byte texts are converted
    // in index order. The valid text before them does not lead to a partial write.
    EXPECT_TRUE(
        raisesConversionError([&] { wrapper.Write_I2C_Data("1", *data, "3", "1", Response1, Response2); }, "1A"));
    EXPECT_EQ(Response1, "");
}

// ---- Read_I2C_Data

TEST_F(I2cOperationsTest, ReadGivesTheFirstNBytesInDecimal)
{
    // Old content in all 1024 texts shows that the read replaces the first four and empties the
    // rest.
    fillData("stale");
    EXPECT_CALL(library, ReadI2cData(0x50, _, 4, 400000)).WillOnce(fillingRead(4));
    wrapper.Read_I2C_Data("$50", "4", "400000", *data, Response1, Response2);
    EXPECT_EQ(Response1, "4");
    EXPECT_EQ(Response2, "OK");
    EXPECT_EQ((*data)[0], "0");
    EXPECT_EQ((*data)[1], "7");
    EXPECT_EQ((*data)[2], "128");
    EXPECT_EQ((*data)[3], "255");
    expectAllDataEmpty(4);
}

TEST_F(I2cOperationsTest, ReadOfAll1024Bytes)
{
    // The library answers 0 but 1024 texts are expected, so the requested length decides how many
    // bytes are shown, not the result. Byte 1023 is the pattern's entry 1023 % 4 = 3, which is
    // 255.
    EXPECT_CALL(library, ReadI2cData(1, _, 1024, 1)).WillOnce(fillingRead(0));
    wrapper.Read_I2C_Data("1", "1024", "1", *data, Response1, Response2);
    EXPECT_EQ((*data)[1023], "255");
}

TEST_F(I2cOperationsTest, ReadPassesTheWholeAddress)
{
    // The address of a read goes out as a full int32_t, whereas a write cuts the same "416" down
    // to 160. The length 0 keeps data bytes out of this test.
    EXPECT_CALL(library, ReadI2cData(416, _, 0, 1)).WillOnce(Return(0));
    EXPECT_CALL(library, ReadI2cData(-1, _, 0, 1)).WillOnce(Return(0));
    wrapper.Read_I2C_Data("416", "0", "1", *data, Response1, Response2);
    wrapper.Read_I2C_Data("$FFFFFFFF", "0", "1", *data, Response1, Response2);
}

TEST_F(I2cOperationsTest, FailedReadGivesNoDataTextsAtAll)
{
    for (const int32_t result : {-1, -5}) { // -1: every negative result is a failure
        SCOPED_TRACE(result);
        fillData("stale");
        // Each round adds an expectation with the same arguments. gMock tries the newest one
        // first, so the second round gets its own result although the used-up one still matches.
        EXPECT_CALL(library, ReadI2cData(1, _, 4, 1)).WillOnce(fillingRead(result)); // bytes were filled nonetheless
        wrapper.Read_I2C_Data("1", "4", "1", *data, Response1, Response2);
        EXPECT_EQ(Response1, std::to_string(result));
        EXPECT_EQ(Response2, "FAIL");
        expectAllDataEmpty();
    }
}

TEST_F(I2cOperationsTest, ReadOfZeroBytesCallsTheLibrary)
{
    // With a length of 0 there is nothing to show, but the old texts must still be emptied.
    fillData("stale");
    EXPECT_CALL(library, ReadI2cData(1, _, 0, 1)).WillOnce(Return(0));
    wrapper.Read_I2C_Data("1", "0", "1", *data, Response1, Response2);
    EXPECT_EQ(Response1, "0");
    EXPECT_EQ(Response2, "OK");
    expectAllDataEmpty();
}

TEST_F(I2cOperationsTest, ReadRejectsWithoutACall)
{
    // The first three rows each spoil a different field. The other four have a valid number
    // outside 0 to 1024: one above the limit, -1, the smallest and the largest int32_t.
    for (const auto& [address, length, speed] : std::vector<std::array<const char*, 3>>{{"1", "4", ""},
                                                                                        {"Ri2c_Addr", "4", "1"},
                                                                                        {"1", "Receive_Length", "1"},
                                                                                        {"1", "1025", "1"},
                                                                                        {"1", "$FFFFFFFF", "1"},
                                                                                        {"1", "$80000000", "1"},
                                                                                        {"1", "2147483647", "1"}}) {
        // Both the data texts and the response pair are reset in each round, since the previous
        // round left them in exactly the expected state.
        fillData("stale");
        Response1 = Response2 = "stale";
        wrapper.Read_I2C_Data(address, length, speed, *data, Response1, Response2);
        EXPECT_EQ(Response1, "-66") << address << " " << length << " " << speed;
        EXPECT_EQ(Response2, "NoHEX");
        expectAllDataEmpty();
    }
}

TEST_F(I2cOperationsTest, ReadConversionErrorLeavesEveryOutputEmpty)
{
    fillData("stale");
    // Address and length are fine and only the speed fails, yet the outputs and all data texts are
    // empty afterwards. The emptying therefore cannot wait until the conversion has succeeded.
    EXPECT_TRUE(
        raisesConversionError([&] { wrapper.Read_I2C_Data("1", "4", "1A", *data, Response1, Response2); }, "1A"));
    EXPECT_EQ(Response1, "");
    EXPECT_EQ(Response2, "");
    expectAllDataEmpty();
}

// ---- Stop_I2C_DataTransfer

TEST_F(I2cOperationsTest, StopAlwaysCallsTheLibrary)
{
    // One expectation serves both calls below, first with 0 and then with -1. The operation takes
    // no input text, so there is nothing that could be rejected.
    EXPECT_CALL(library, StopI2cDataTransfer()).WillOnce(Return(0)).WillOnce(Return(-1));
    wrapper.Stop_I2C_DataTransfer(Response1, Response2);
    EXPECT_EQ(Response1, "0");
    EXPECT_EQ(Response2, "OK");
    wrapper.Stop_I2C_DataTransfer(Response1, Response2);
    EXPECT_EQ(Response1, "-1");
    EXPECT_EQ(Response2, "FAIL");
}

} // namespace
