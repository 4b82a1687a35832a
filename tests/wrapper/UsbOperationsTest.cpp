// The sixteen USB settings operations: their status words, the identifier texts, the
// four-character hexadecimal VID/PID texts and the 0/1 setters.

#include "doubles/RecordingLibrary.h"
#include "support/WrapperTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using testing::Return;

namespace {

// ---- The status words, one table over every operation ----
//
// Every operation here is in/out style: a result its rules do not name keeps what the caller
// passed in. Each row prepares one library result and states both results; nullptr stands for
// "not written". The table runs on the fake library, whose results are prepared by name.

using Run = std::function<void(DeviceWrapper&, std::string& Response1, std::string& Response2)>;

// One row of the status table. `function` does two jobs: it is the key under which the fake
// library's result is prepared, and the name the recorded call must carry. A row whose `run`
// reaches another library function therefore fails.
struct StatusCase
{
    // Only a label for test output; no check reads it, so it may carry the argument too, as in
    // "Set_Power_Source $1".
    const char* operation;
    Run run;
    const char* function;
    int32_t result;
    const char* response1;
    const char* response2;
    // GoogleTest finds this operator by argument-dependent lookup and prints a failing row with
    // it, for example "Set_VID_PID with SetUsbVidPid = -4". Without it the parameter would be
    // shown as raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const StatusCase& c)
    {
        return out << c.operation << " with " << c.function << " = " << c.result;
    }
};

// Both texts must be convertible: a rejected text makes no library call, and the row would stop at
// the call count.
const Run kSetVidPid = [](DeviceWrapper& w, std::string& r1, std::string& r2) { w.Set_VID_PID("4D8", "DD", r1, r2); };
// Get_Power_Source takes the word first and the number second, so the arguments are crossed here.
// That keeps r1 the number and r2 the word, as in the other rows: a result of 0 gives "0" and
// "Bus-powered".
const Run kGetPowerSource = [](DeviceWrapper& w, std::string& r1, std::string& r2) { w.Get_Power_Source(r2, r1); };
const Run kSetBusPowered = [](DeviceWrapper& w, std::string& r1, std::string& r2) { w.Set_Power_Source("0", r1, r2); };
// With kSetBusPowered this covers both success words: the same library result 0 must give
// "Bus-Powered" after "0" and "Self-Powered" after "$1".
const Run kSetSelfPowered = [](DeviceWrapper& w, std::string& r1, std::string& r2) {
    w.Set_Power_Source("$1", r1, r2);
};
const Run kGetWakeup = [](DeviceWrapper& w, std::string& r1, std::string& r2) { w.Get_Rem_Wakeup_Enable(r1, r2); };
const Run kWakeupOff = [](DeviceWrapper& w, std::string& r1, std::string& r2) { w.Set_Rem_Wakeup_Enable("0", r1, r2); };
const Run kWakeupOn = [](DeviceWrapper& w, std::string& r1, std::string& r2) { w.Set_Rem_Wakeup_Enable("01", r1, r2); };
const Run kGetCurrent = [](DeviceWrapper& w, std::string& r1, std::string& r2) { w.Get_Current_Requirement(r1, r2); };
// The current sent is fixed, so the rows differ only in the library's result. The expected
// Response1 is that result, not the 100 that was set.
const Run kSetCurrent = [](DeviceWrapper& w, std::string& r1, std::string& r2) {
    w.Set_Current_Requirement("100", r1, r2);
};
const Run kGetEnumeration = [](DeviceWrapper& w, std::string& r1, std::string& r2) { w.Get_Ser_Num_En_Enable(r1, r2); };
const Run kEnumerationOff = [](DeviceWrapper& w, std::string& r1, std::string& r2) {
    w.Set_Ser_Num_En_Enable("0", r1, r2);
};
const Run kEnumerationOn = [](DeviceWrapper& w, std::string& r1, std::string& r2) {
    w.Set_Ser_Num_En_Enable("1", r1, r2);
};
// The buffer lives only for the call and its bytes are not looked at; these rows judge the two
// responses alone.
const Run kFirmware = [](DeviceWrapper& w, std::string& r1, std::string& r2) {
    uint8_t buffer[4]{};
    w.Get_Firmware_Version(buffer, r1, r2);
};
const Run kHardware = [](DeviceWrapper& w, std::string& r1, std::string& r2) {
    uint8_t buffer[4]{};
    w.Get_Hardware_Version(buffer, r1, r2);
};
// The string reads have no status word: Response2 is never theirs to write.
const Run kManufacturer = [](DeviceWrapper& w, std::string& r1, std::string&) {
    // Get_Manufacturer takes a single response. The second string of Run stays unnamed, and the
    // row's kUnwritten holds because nothing is handed over that could change it.
    uint8_t buffer[51]{};
    w.Get_Manufacturer(buffer, r1);
};
const Run kDescriptor = [](DeviceWrapper& w, std::string& r1, std::string&) {
    uint8_t buffer[53]{};
    w.Get_Descriptor(buffer, r1);
};
const Run kSerial = [](DeviceWrapper& w, std::string& r1, std::string&) {
    uint8_t buffer[21]{};
    w.Get_Ser_Number(buffer, r1);
};
const Run kFactorySerial = [](DeviceWrapper& w, std::string& r1, std::string&) {
    uint8_t buffer[17]{};
    w.Get_Fac_Ser_Number(buffer, r1);
};

// Holds no state of its own: each row builds its library, wrapper and responses inside the test
// body, so no row sees what another left behind.
class UsbStatusWordTest : public testing::TestWithParam<StatusCase>
{
};

TEST_P(UsbStatusWordTest, WritesWhatTheRulesName)
{
    const StatusCase& c = GetParam();
    RecordingLibrary library;
    // The result has to be in place before the operation runs, since the fake library answers from
    // this map.
    library.results[c.function] = c.result;
    DeviceWrapper wrapper(library);
    // The two starting texts differ, so a response that was left alone can be told from one that
    // was written, and from one that received the other's text.
    std::string Response1 = "stale 1";
    std::string Response2 = "stale 2";
    c.run(wrapper, Response1, Response2);
    // ASSERT rather than EXPECT: the next check indexes calls[0], which must not happen on an
    // empty list. It also fails an operation that calls the library twice.
    ASSERT_EQ(library.calls.size(), 1u);
    // Compares the part before the first '(' of the recorded call, so the arguments play no role
    // here. With no '(' in the text, find gives npos and the whole text is compared.
    EXPECT_EQ(library.calls[0].substr(0, library.calls[0].find('(')), c.function);
    // A null expectation turns into the starting text. For "Set_Rem_Wakeup_Enable 0" with result 1
    // both fields are null, so "stale 1" and "stale 2" must still be there.
    EXPECT_EQ(Response1, c.response1 ? c.response1 : "stale 1");
    EXPECT_EQ(Response2, c.response2 ? c.response2 : "stale 2");
}

constexpr const char* kUnwritten = nullptr;

// Where Response1 is written, its expected text is the library's result in decimal. The rows sit
// at the edges where the operations part: -1 leaves Response2 alone in Set_VID_PID but gives
// "FAIL" in Get_Power_Source, and 2 is unwritten in Get_Rem_Wakeup_Enable but "FAIL" in
// Get_Ser_Num_En_Enable. Check both neighbours of an edge when changing a rule.
INSTANTIATE_TEST_SUITE_P(
    Table, UsbStatusWordTest,
    testing::Values(
        // Set_VID_PID: "OK" on 0, "FAIL" on -4 only
        StatusCase{"Set_VID_PID", kSetVidPid, "SetUsbVidPid", 0, "0", "OK"},
        StatusCase{"Set_VID_PID", kSetVidPid, "SetUsbVidPid", 1, "1", kUnwritten},
        StatusCase{"Set_VID_PID", kSetVidPid, "SetUsbVidPid", 2, "2", kUnwritten},
        StatusCase{"Set_VID_PID", kSetVidPid, "SetUsbVidPid", -4, "-4", "FAIL"},
        StatusCase{"Set_VID_PID", kSetVidPid, "SetUsbVidPid", -1, "-1", kUnwritten},
        // Get_Power_Source: lower-case p
        StatusCase{"Get_Power_Source", kGetPowerSource, "GetUsbPowerSource", 0, "0", "Bus-powered"},
        StatusCase{"Get_Power_Source", kGetPowerSource, "GetUsbPowerSource", 1, "1", "Self-powered"},
        StatusCase{"Get_Power_Source", kGetPowerSource, "GetUsbPowerSource", 2, "2", kUnwritten},
        StatusCase{"Get_Power_Source", kGetPowerSource, "GetUsbPowerSource", -1, "-1", "FAIL"},
        // Set_Power_Source: capital P, word chosen by the value set
        StatusCase{"Set_Power_Source 0", kSetBusPowered, "SetUsbPowerSource", 0, "0", "Bus-Powered"},
        StatusCase{"Set_Power_Source $1", kSetSelfPowered, "SetUsbPowerSource", 0, "0", "Self-Powered"},
        StatusCase{"Set_Power_Source 0", kSetBusPowered, "SetUsbPowerSource", 1, "1", "FAIL"},
        StatusCase{"Set_Power_Source $1", kSetSelfPowered, "SetUsbPowerSource", 2, "2", "FAIL"},
        StatusCase{"Set_Power_Source 0", kSetBusPowered, "SetUsbPowerSource", -2, "-2", "FAIL"},
        // Get_Rem_Wakeup_Enable: above 1 leaves Response2 alone
        StatusCase{"Get_Rem_Wakeup_Enable", kGetWakeup, "GetUsbRemoteWakeupEnable", 0, "0", "Disabled"},
        StatusCase{"Get_Rem_Wakeup_Enable", kGetWakeup, "GetUsbRemoteWakeupEnable", 1, "1", "Enabled"},
        StatusCase{"Get_Rem_Wakeup_Enable", kGetWakeup, "GetUsbRemoteWakeupEnable", 2, "2", kUnwritten},
        StatusCase{"Get_Rem_Wakeup_Enable", kGetWakeup, "GetUsbRemoteWakeupEnable", -1, "-1", "FAIL"},
        // the two enable setters: a result above 0 writes neither result
        StatusCase{"Set_Rem_Wakeup_Enable 0", kWakeupOff, "SetUsbRemoteWakeupEnable", 0, "0", "Disabled"},
        StatusCase{"Set_Rem_Wakeup_Enable 01", kWakeupOn, "SetUsbRemoteWakeupEnable", 0, "0", "Enabled"},
        StatusCase{"Set_Rem_Wakeup_Enable 0", kWakeupOff, "SetUsbRemoteWakeupEnable", 1, kUnwritten, kUnwritten},
        StatusCase{"Set_Rem_Wakeup_Enable 01", kWakeupOn, "SetUsbRemoteWakeupEnable", 3, kUnwritten, kUnwritten},
        StatusCase{"Set_Rem_Wakeup_Enable 0", kWakeupOff, "SetUsbRemoteWakeupEnable", -5, "-5", "FAIL"},
        StatusCase{"Set_Ser_Num_En_Enable 0", kEnumerationOff, "SetSerialNumberEnumerationEnable", 0, "0", "Disabled"},
        StatusCase{"Set_Ser_Num_En_Enable 1", kEnumerationOn, "SetSerialNumberEnumerationEnable", 0, "0", "Enabled"},
        StatusCase{"Set_Ser_Num_En_Enable 1", kEnumerationOn, "SetSerialNumberEnumerationEnable", 1, kUnwritten,
                   kUnwritten},
        StatusCase{"Set_Ser_Num_En_Enable 0", kEnumerationOff, "SetSerialNumberEnumerationEnable", 2, kUnwritten,
                   kUnwritten},
        StatusCase{"Set_Ser_Num_En_Enable 1", kEnumerationOn, "SetSerialNumberEnumerationEnable", -1, "-1", "FAIL"},
        // Get_Current_Requirement: any current of 0 or more is "mA"
        StatusCase{"Get_Current_Requirement", kGetCurrent, "GetUsbCurrentRequirement", 0, "0", "mA"},
        StatusCase{"Get_Current_Requirement", kGetCurrent, "GetUsbCurrentRequirement", 1, "1", "mA"},
        StatusCase{"Get_Current_Requirement", kGetCurrent, "GetUsbCurrentRequirement", 2, "2", "mA"},
        StatusCase{"Get_Current_Requirement", kGetCurrent, "GetUsbCurrentRequirement", 100, "100", "mA"},
        StatusCase{"Get_Current_Requirement", kGetCurrent, "GetUsbCurrentRequirement", -1, "-1", "FAIL"},
        // Set_Current_Requirement: only 0 is "mA"
        StatusCase{"Set_Current_Requirement", kSetCurrent, "SetUsbCurrentRequirement", 0, "0", "mA"},
        StatusCase{"Set_Current_Requirement", kSetCurrent, "SetUsbCurrentRequirement", 1, "1", "FAIL"},
        StatusCase{"Set_Current_Requirement", kSetCurrent, "SetUsbCurrentRequirement", 2, "2", "FAIL"},
        StatusCase{"Set_Current_Requirement", kSetCurrent, "SetUsbCurrentRequirement", -2, "-2", "FAIL"},
        // Get_Ser_Num_En_Enable: always writes Response2, unlike remote wake-up
        StatusCase{"Get_Ser_Num_En_Enable", kGetEnumeration, "GetSerialNumberEnumerationEnable", 0, "0", "Disabled"},
        StatusCase{"Get_Ser_Num_En_Enable", kGetEnumeration, "GetSerialNumberEnumerationEnable", 1, "1", "Enabled"},
        StatusCase{"Get_Ser_Num_En_Enable", kGetEnumeration, "GetSerialNumberEnumerationEnable", 2, "2", "FAIL"},
        StatusCase{"Get_Ser_Num_En_Enable", kGetEnumeration, "GetSerialNumberEnumerationEnable", -1, "-1", "FAIL"},
        // the version reads: only 0 is "OK"
        StatusCase{"Get_Firmware_Version", kFirmware, "GetFirmwareVersion", 0, "0", "OK"},
        StatusCase{"Get_Firmware_Version", kFirmware, "GetFirmwareVersion", 1, "1", "FAIL"},
        StatusCase{"Get_Firmware_Version", kFirmware, "GetFirmwareVersion", 2, "2", "FAIL"},
        StatusCase{"Get_Firmware_Version", kFirmware, "GetFirmwareVersion", -1, "-1", "FAIL"},
        StatusCase{"Get_Hardware_Version", kHardware, "GetHardwareVersion", 0, "0", "OK"},
        StatusCase{"Get_Hardware_Version", kHardware, "GetHardwareVersion", 1, "1", "FAIL"},
        StatusCase{"Get_Hardware_Version", kHardware, "GetHardwareVersion", 2, "2", "FAIL"},
        StatusCase{"Get_Hardware_Version", kHardware, "GetHardwareVersion", -1, "-1", "FAIL"},
        // the string reads: the result as it is, never judged
        StatusCase{"Get_Manufacturer", kManufacturer, "GetUsbStringManufacturer", 0, "0", kUnwritten},
        StatusCase{"Get_Manufacturer", kManufacturer, "GetUsbStringManufacturer", 7, "7", kUnwritten},
        StatusCase{"Get_Descriptor", kDescriptor, "GetUsbStringDescriptor", 1, "1", kUnwritten},
        StatusCase{"Get_Ser_Number", kSerial, "GetSerialNumber", -1, "-1", kUnwritten},
        StatusCase{"Get_Fac_Ser_Number", kFactorySerial, "GetFactorySerialNumber", -3, "-3", kUnwritten}));

// ---- Get_VID_PID ----

struct IdentifierCase
{
    // Signed, as the library returns it: the same number carries an identifier or, when negative,
    // a failure.
    int32_t vid;
    int32_t pid;
    const char* vidText;
    const char* pidText;
};

using GetVidPidTest = WrapperTest;

TEST_F(GetVidPidTest, ShowsIdentifiersAsFourOrMoreUpperCaseHexDigits)
{
    // Four digits is a minimum width, not a cut: 171 is AB and is padded to "00AB", 1240 is 4D8
    // and becomes "04D8", while 0x12345 keeps all five digits. 0 must still give four zeros.
    for (const IdentifierCase& c :
         {IdentifierCase{4660, 171, "1234", "00AB"}, IdentifierCase{1240, 221, "04D8", "00DD"},
          IdentifierCase{0, 65535, "0000", "FFFF"}, IdentifierCase{0x12345, 0x7FFFFFFF, "12345", "7FFFFFFF"}}) {
        SCOPED_TRACE(c.vidText);
        // Set anew in each pass. gMock tries the newest matching expectation first, so the used-up
        // ones of earlier passes do not get in the way.
        EXPECT_CALL(library, GetUsbVid()).WillOnce(Return(c.vid));
        EXPECT_CALL(library, GetUsbPid()).WillOnce(Return(c.pid));
        // Declared inside the loop so that each pass starts from empty texts and cannot succeed on
        // the previous pass's values.
        std::string vidText, pidText;
        Response1 = "stale";
        wrapper.Get_VID_PID(vidText, pidText, Response1);
        EXPECT_EQ(vidText, c.vidText);
        EXPECT_EQ(pidText, c.pidText);
        // Response1 tells only that both reads succeeded; the identifiers do not appear in it.
        EXPECT_EQ(Response1, "0");
    }
}

// One failed read marks both texts as "FAIL", although the PID was never asked for. Response1 gets
// the wrapper's own -66, not the library's -1.
TEST_F(GetVidPidTest, FailingVidReadSkipsThePid)
{
    // No GetUsbPid expected: the strict mock fails on it.
    EXPECT_CALL(library, GetUsbVid()).WillOnce(Return(-1));
    std::string vidText, pidText;
    wrapper.Get_VID_PID(vidText, pidText, Response1);
    EXPECT_EQ(vidText, "FAIL");
    EXPECT_EQ(pidText, "FAIL");
    EXPECT_EQ(Response1, "-66");
}

TEST_F(GetVidPidTest, FailingPidReadIsReportedAsAFailure)
{
    EXPECT_CALL(library, GetUsbVid()).WillOnce(Return(4660));
    EXPECT_CALL(library, GetUsbPid()).WillOnce(Return(-3));
    std::string vidText, pidText;
    wrapper.Get_VID_PID(vidText, pidText, Response1);
    // The VID was read before the PID failed, and its text stays. A caller therefore has to look
    // at Response1, not at the first text, to learn that the operation failed.
    EXPECT_EQ(vidText, "1234");
    EXPECT_EQ(pidText, "FAIL");
    EXPECT_EQ(Response1, "-66");
}

// ---- Set_VID_PID: four characters, always hexadecimal ----

using SetVidPidTest = WrapperTest;

TEST_F(SetVidPidTest, ReadsTheFirstFourCharactersAsHexadecimal)
{
    struct Case
    {
        const char* vid;
        const char* pid;
        int32_t vidValue;
        int32_t pidValue;
    };
    // The cut comes before the conversion: "04D8FF" becomes 04D8 = 1240, the G of "1234G" is the
    // fifth character and never seen, and "99999" becomes 0x9999. Shorter texts are taken whole,
    // in either letter case, and "10" is 16, not ten.
    for (const Case& c : {Case{"04D8FF", "dd", 1240, 221}, Case{"1234G", "1", 4660, 1}, Case{"4d8", "04D8", 1240, 1240},
                          Case{"FFFF", "0000", 65535, 0}, Case{"10", "99999", 16, 0x9999}}) {
        // Both converted numbers are part of the expectation, so a wrong conversion or exchanged
        // arguments match nothing and fail on the strict mock.
        EXPECT_CALL(library, SetUsbVidPid(c.vidValue, c.pidValue)).WillOnce(Return(0));
        wrapper.Set_VID_PID(c.vid, c.pid, Response1, Response2);
        EXPECT_EQ(Response1, "0") << c.vid << " " << c.pid;
        EXPECT_EQ(Response2, "OK") << c.vid << " " << c.pid;
    }
}

TEST_F(SetVidPidTest, RejectsAnEmptyOrNonHexCutTextWithoutACall)
{
    // Either text alone is enough to reject the pair: the first two rows fail on the VID, the
    // third on the PID. "12G4" differs from the accepted "1234G" in that its G lies within the
    // first four characters, and the space of " DD" is not skipped.
    for (const auto& [vid, pid] : std::vector<std::pair<const char*, const char*>>{
             {"", "1"}, {"12G4", "1"}, {"1", ""}, {"New_VID", "New_PID"}, {"04D8", " DD"}}) {
        // Reset in every pass, or the "-66" and "NoHEX" of the previous pair would satisfy the
        // checks.
        Response1 = Response2 = "stale";
        wrapper.Set_VID_PID(vid, pid, Response1, Response2);
        EXPECT_EQ(Response1, "-66") << vid << " " << pid;
        EXPECT_EQ(Response2, "NoHEX") << vid << " " << pid;
    }
}

TEST_F(SetVidPidTest, DollarAmongTheFirstFourNamesTheDoubledText)
{
    // A third outcome beside success and "NoHEX": the text passes the rejection but cannot be
    // converted, so an exception leaves the operation. The text expected in the error has one '$'
    // more than the text passed in.
    EXPECT_TRUE(raisesConversionError([&] { wrapper.Set_VID_PID("$4D8", "DD", Response1, Response2); }, "$$4D8"));
    // The exception comes before either response is written, so both keep their starting texts.
    EXPECT_EQ(Response1, "stale 1");
    EXPECT_EQ(Response2, "stale 2");
}

// ---- The 0/1 setters and the current setter ----

using Setter = void (DeviceWrapper::*)(const std::string&, std::string&, std::string&);

// Lets one loop put the same checks to operations that share a signature. The name is used only in
// failure messages, where the member pointer would tell nothing.
struct ZeroOrOneSetter
{
    const char* name;
    Setter setter;
};

// The tests that loop over this table pick up a new row by themselves, so an operation belongs
// here only if it follows the same rules for rejected, unconvertible and out-of-range texts.
const ZeroOrOneSetter kZeroOrOneSetters[] = {
    {"Set_Power_Source", &DeviceWrapper::Set_Power_Source},
    {"Set_Rem_Wakeup_Enable", &DeviceWrapper::Set_Rem_Wakeup_Enable},
    {"Set_Ser_Num_En_Enable", &DeviceWrapper::Set_Ser_Num_En_Enable},
};

using ZeroOrOneSetterTest = WrapperTest;

// "256" and "$100" are the same number, whose low byte is 0. Two of the library setters are given
// a uint8_t, so the range check must come before the narrowing, or 256 would pass as 0.
// "$FFFFFFFF" converts, but is neither 0 nor 1.
TEST_F(ZeroOrOneSetterTest, OtherValuesGiveMinusOneAndFailWithoutACall)
{
    // No call is expected: the strict mock fails the test on any.
    for (const ZeroOrOneSetter& s : kZeroOrOneSetters)
        for (const char* text : {"2", "$FFFFFFFF", "256", "$100"}) {
            Response1 = Response2 = "stale";
            (wrapper.*s.setter)(text, Response1, Response2);
            // This -1 is the wrapper's own verdict on the value, as no library function has run.
            // It differs from the -66 given for a text that is rejected before conversion.
            EXPECT_EQ(Response1, "-1") << s.name << " " << text;
            EXPECT_EQ(Response2, "FAIL") << s.name << " " << text;
        }
}

// Two ways for a text to fail before its value is judged. An empty text, "-1", letters or a
// leading space give -66 and "NoHEX"; "1A" gets past that and raises the conversion error instead.
// Note that "-1" is refused as text, while "$FFFFFFFF" in the test above reaches the value check.
TEST_F(ZeroOrOneSetterTest, RejectedAndUnconvertibleTexts)
{
    for (const ZeroOrOneSetter& s : kZeroOrOneSetters) {
        for (const char* text : {"", "-1", "New_PS", " 1"}) {
            Response1 = Response2 = "stale";
            (wrapper.*s.setter)(text, Response1, Response2);
            EXPECT_EQ(Response1, "-66") << s.name << " '" << text << "'";
            EXPECT_EQ(Response2, "NoHEX") << s.name << " '" << text << "'";
        }
        // The inner loop left "-66" and "NoHEX" behind; distinct texts are put back so that the
        // checks after the exception can show nothing was written.
        Response1 = "stale 1";
        Response2 = "stale 2";
        EXPECT_TRUE(raisesConversionError([&] { (wrapper.*s.setter)("1A", Response1, Response2); }, "1A")) << s.name;
        EXPECT_EQ(Response1, "stale 1") << s.name;
        EXPECT_EQ(Response2, "stale 2") << s.name;
    }
}

TEST_F(ZeroOrOneSetterTest, EveryWayOfWritingOnePassesOne)
{
    // Three calls, one for each way of writing the number in the loops below. A text converted to
    // anything else would match no expectation.
    EXPECT_CALL(library, SetUsbPowerSource(1)).Times(3).WillRepeatedly(Return(0));
    EXPECT_CALL(library, SetUsbRemoteWakeupEnable(uint8_t{1})).Times(3).WillRepeatedly(Return(0));
    // The enumeration setter gets the zero side instead: "0", "000" and "$0" must all arrive as 0.
    EXPECT_CALL(library, SetSerialNumberEnumerationEnable(uint8_t{0})).Times(3).WillRepeatedly(Return(0));
    for (const char* text : {"1", "01", "$1"}) {
        wrapper.Set_Power_Source(text, Response1, Response2);
        wrapper.Set_Rem_Wakeup_Enable(text, Response1, Response2);
    }
    for (const char* text : {"0", "000", "$0"})
        wrapper.Set_Ser_Num_En_Enable(text, Response1, Response2);
}

using SetCurrentRequirementTest = WrapperTest;

TEST_F(SetCurrentRequirementTest, PassesAnyConvertedValueUnchecked)
{
    // "$64" is hexadecimal, 6 * 16 + 4 = 100, and "5000" is decimal.
    EXPECT_CALL(library, SetUsbCurrentRequirement(100)).WillOnce(Return(0));
    EXPECT_CALL(library, SetUsbCurrentRequirement(5000)).WillOnce(Return(-2));
    // "$FFFFFFFF" fills all 32 bits and arrives as -1. Unlike the 0/1 setters, this operation
    // leaves the judgement to the library, whose -2 comes back as the response.
    EXPECT_CALL(library, SetUsbCurrentRequirement(-1)).WillOnce(Return(-2));
    wrapper.Set_Current_Requirement("$64", Response1, Response2);
    EXPECT_EQ(Response1, "0");
    EXPECT_EQ(Response2, "mA");
    wrapper.Set_Current_Requirement("5000", Response1, Response2);
    wrapper.Set_Current_Requirement("$FFFFFFFF", Response1, Response2);
    // Both calls above were answered with -2; the texts checked are those of the last one.
    EXPECT_EQ(Response1, "-2");
    EXPECT_EQ(Response2, "FAIL");
    // Unchecked refers to the value only: a text that is no number still stops before the library,
    // and a fourth call would fail the test.
    wrapper.Set_Current_Requirement("New_Curr", Response1, Response2);
    EXPECT_EQ(Response1, "-66");
    EXPECT_EQ(Response2, "NoHEX");
}

// ---- The buffers belong to the caller ----

using UsbBufferTest = WrapperTest;

TEST_F(UsbBufferTest, EveryReadHandsTheCallersBufferToTheLibrary)
{
    // One buffer serves all six reads, so it has the largest of the sizes used in this file.
    uint8_t buffer[53]{};
    // The argument is matched as a pointer, by address and not by content. An operation that read
    // into a buffer of its own and copied the bytes over would fail here.
    EXPECT_CALL(library, GetUsbStringManufacturer(buffer)).WillOnce(Return(0));
    EXPECT_CALL(library, GetUsbStringDescriptor(buffer)).WillOnce(Return(0));
    EXPECT_CALL(library, GetSerialNumber(buffer)).WillOnce(Return(0));
    EXPECT_CALL(library, GetFactorySerialNumber(buffer)).WillOnce(Return(0));
    EXPECT_CALL(library, GetFirmwareVersion(buffer)).WillOnce(Return(0));
    EXPECT_CALL(library, GetHardwareVersion(buffer)).WillOnce(Return(0));
    // The expectations are not tied to a sequence, so these calls may stand in a different order;
    // each library function must be reached exactly once.
    wrapper.Get_Manufacturer(buffer, Response1);
    wrapper.Get_Descriptor(buffer, Response1);
    wrapper.Get_Ser_Number(buffer, Response1);
    wrapper.Get_Fac_Ser_Number(buffer, Response1);
    wrapper.Get_Firmware_Version(buffer, Response1, Response2);
    wrapper.Get_Hardware_Version(buffer, Response1, Response2);
}

} // namespace
