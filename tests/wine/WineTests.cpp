// The Windows tests of DllLibrary (GoogleTest), run under Wine by scripts/wine-tests.sh or on
// Windows by hand.
//
// The build lays out (tests/wine/CMakeLists.txt):
//   program\WineTests.exe, program\MCP2221DLL-UM_x86.dll   the full stand-in beside this program
//   cdecl\WineTests.exe, cdecl\MCP2221DLL-UM_x86.dll       the same with the C calling convention
//   lacking\, decorated\, needs-missing\, refusing\        stand-ins that cannot serve, each
//                                                         MCP2221DLL-UM_x86.dll
// Where the DLL is looked for, and what is said when it cannot be used, is tried with copies of
// this program in folders of their own under placements\, each run as a child
// ("WineTests.exe --load") that loads the DLL, or fails to, and prints one line saying which.

#include "StandInClock.h"
#include "dll/DllLibrary.h"
#include "dll/WindowsText.h"
#include "simulator/SimulatedChip.h"
#include "doubles/RecordingLibrary.h"
#include "wrapper/BridgeFunctions.h"
#include "wrapper/DeviceWrapper.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cctype>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#ifndef STAND_IN_LEFT_OUT_NAME
#error "STAND_IN_LEFT_OUT_NAME must name the function the lacking stand-in leaves out"
#endif

namespace fs = std::filesystem;
using windowstext::narrow;

namespace {

fs::path modulePath(HMODULE module)
{
    return windowstext::modulePath(module);
}

std::string utf8(const fs::path& path)
{
    return narrow(path.wstring());
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

const std::string kDllName = narrow(DllLibrary::kDefaultDllName);

// --- Every function through the DLL, compared with the same call in this process ---------------

// The buffers of one call, at the same addresses for the call through the DLL and the call in
// this process, so that both note the same addresses.
struct Buffers
{
    std::array<uint8_t, 1024> filled1, filled2, filled3; // the library writes these
    std::array<uint16_t, 4> readings;
    std::array<uint8_t, 1024> given1, given2, given3; // the library only reads these

    void resetFilled()
    {
        filled1.fill(0xA5);
        filled2.fill(0xA5);
        filled3.fill(0xA5);
        readings.fill(0xA5A5);
    }
    bool sameFilled(const Buffers& other) const
    {
        return filled1 == other.filled1 && filled2 == other.filled2 && filled3 == other.filled3 &&
               readings == other.readings;
    }
};

struct LibraryCall
{
    std::string what;
    std::function<int32_t(BridgeLibrary&, Buffers&)> run;
};

using L = BridgeLibrary;
using B = Buffers;

// Each of the 53 functions at least once, setters before their getters so that what was set
// comes back; extreme numbers and every kind of byte where a function takes them.
std::vector<LibraryCall> libraryCalls()
{
    return {
        {"DllInit()", [](L& l, B&) { return l.DllInit(); }},
        {"GetDevCount()", [](L& l, B&) { return l.GetDevCount(); }},
        {"GetConnectionStatus()", [](L& l, B&) { return l.GetConnectionStatus(); }},
        {"SetUsbVidPid(0x1234, 0xABCD)", [](L& l, B&) { return l.SetUsbVidPid(0x1234, 0xABCD); }},
        {"SetUsbVidPid(INT32_MIN, INT32_MAX)", [](L& l, B&) { return l.SetUsbVidPid(INT32_MIN, INT32_MAX); }},
        {"GetUsbVid()", [](L& l, B&) { return l.GetUsbVid(); }},
        {"GetUsbPid()", [](L& l, B&) { return l.GetUsbPid(); }},
        {"SetUsbPowerSource(1)", [](L& l, B&) { return l.SetUsbPowerSource(1); }},
        {"SetUsbPowerSource(-7)", [](L& l, B&) { return l.SetUsbPowerSource(-7); }},
        {"GetUsbPowerSource()", [](L& l, B&) { return l.GetUsbPowerSource(); }},
        {"SetUsbRemoteWakeupEnable(1)", [](L& l, B&) { return l.SetUsbRemoteWakeupEnable(1); }},
        {"SetUsbRemoteWakeupEnable(255)", [](L& l, B&) { return l.SetUsbRemoteWakeupEnable(255); }},
        {"GetUsbRemoteWakeupEnable()", [](L& l, B&) { return l.GetUsbRemoteWakeupEnable(); }},
        {"SetSerialNumberEnumerationEnable(1)", [](L& l, B&) { return l.SetSerialNumberEnumerationEnable(1); }},
        {"SetSerialNumberEnumerationEnable(128)", [](L& l, B&) { return l.SetSerialNumberEnumerationEnable(128); }},
        {"GetSerialNumberEnumerationEnable()", [](L& l, B&) { return l.GetSerialNumberEnumerationEnable(); }},
        {"SetUsbCurrentRequirement(250)", [](L& l, B&) { return l.SetUsbCurrentRequirement(250); }},
        {"SetUsbCurrentRequirement(-1)", [](L& l, B&) { return l.SetUsbCurrentRequirement(-1); }},
        {"GetUsbCurrentRequirement()", [](L& l, B&) { return l.GetUsbCurrentRequirement(); }},
        {"GetUsbStringManufacturer(buffer)", [](L& l, B& b) { return l.GetUsbStringManufacturer(b.filled1.data()); }},
        {"GetUsbStringDescriptor(buffer)", [](L& l, B& b) { return l.GetUsbStringDescriptor(b.filled1.data()); }},
        {"GetSerialNumber(buffer)", [](L& l, B& b) { return l.GetSerialNumber(b.filled1.data()); }},
        {"GetFactorySerialNumber(buffer)", [](L& l, B& b) { return l.GetFactorySerialNumber(b.filled1.data()); }},
        {"GetFirmwareVersion(buffer)", [](L& l, B& b) { return l.GetFirmwareVersion(b.filled1.data()); }},
        {"GetHardwareVersion(buffer)", [](L& l, B& b) { return l.GetHardwareVersion(b.filled1.data()); }},
        {"SetInterruptPinMode(1, 3)", [](L& l, B&) { return l.SetInterruptPinMode(1, 3); }},
        {"SetInterruptPinMode(-2, 99)", [](L& l, B&) { return l.SetInterruptPinMode(-2, 99); }},
        {"GetInterruptPinMode(1)", [](L& l, B&) { return l.GetInterruptPinMode(1); }},
        {"SetClockPinConfiguration(1, 4, 2)", [](L& l, B&) { return l.SetClockPinConfiguration(1, 4, 2); }},
        {"SetClockPinConfiguration(INT32_MAX, -1, INT32_MIN)",
         [](L& l, B&) { return l.SetClockPinConfiguration(INT32_MAX, -1, INT32_MIN); }},
        {"GetClockPinDividerValue(1)", [](L& l, B&) { return l.GetClockPinDividerValue(1); }},
        {"GetClockPinDutyCycle(1)", [](L& l, B&) { return l.GetClockPinDutyCycle(1); }},
        {"SetGpPinConfiguration(1, arrays)",
         [](L& l, B& b) { return l.SetGpPinConfiguration(1, b.given1.data(), b.given2.data(), b.given3.data()); }},
        {"SetGpPinConfiguration(255, arrays)",
         [](L& l, B& b) { return l.SetGpPinConfiguration(255, b.given1.data(), b.given2.data(), b.given3.data()); }},
        {"GetGpPinConfiguration(1, arrays)",
         [](L& l, B& b) { return l.GetGpPinConfiguration(1, b.filled1.data(), b.filled2.data(), b.filled3.data()); }},
        {"SetGpPinDirection(1, 2, 0)", [](L& l, B&) { return l.SetGpPinDirection(1, 2, 0); }},
        {"GetGpPinDirection(1, 2)", [](L& l, B&) { return l.GetGpPinDirection(1, 2); }},
        {"SetDacVoltageReference(1, 2)", [](L& l, B&) { return l.SetDacVoltageReference(1, 2); }},
        {"SetAdcVoltageReference(1, 3)", [](L& l, B&) { return l.SetAdcVoltageReference(1, 3); }},
        {"SetDacValue(1, 17)", [](L& l, B&) { return l.SetDacValue(1, 17); }},
        {"SetDacValue(1, 100000)", [](L& l, B&) { return l.SetDacValue(1, 100000); }},
        {"GetDacVoltageReference()", [](L& l, B&) { return l.GetDacVoltageReference(); }},
        {"GetAdcVoltageReference()", [](L& l, B&) { return l.GetAdcVoltageReference(); }},
        {"GetDacValue()", [](L& l, B&) { return l.GetDacValue(); }},
        {"SetInitialPinValueLedUartTx(1)", [](L& l, B&) { return l.SetInitialPinValueLedUartTx(1); }},
        {"SetInitialPinValueLedUartRx(0)", [](L& l, B&) { return l.SetInitialPinValueLedUartRx(0); }},
        {"SetInitialPinValueLedI2c(1)", [](L& l, B&) { return l.SetInitialPinValueLedI2c(1); }},
        {"SetInitialPinValueSspnd(0)", [](L& l, B&) { return l.SetInitialPinValueSspnd(0); }},
        {"SetInitialPinValueUsbcfg(-5)", [](L& l, B&) { return l.SetInitialPinValueUsbcfg(-5); }},
        {"GetInitialPinValueLedUartTx()", [](L& l, B&) { return l.GetInitialPinValueLedUartTx(); }},
        {"GetInitialPinValueLedUartRx()", [](L& l, B&) { return l.GetInitialPinValueLedUartRx(); }},
        {"GetInitialPinValueLedI2c()", [](L& l, B&) { return l.GetInitialPinValueLedI2c(); }},
        {"GetInitialPinValueSspnd()", [](L& l, B&) { return l.GetInitialPinValueSspnd(); }},
        {"GetInitialPinValueUsbcfg()", [](L& l, B&) { return l.GetInitialPinValueUsbcfg(); }},
        {"WriteGpioPinValue(2, 1)", [](L& l, B&) { return l.WriteGpioPinValue(2, 1); }},
        {"ReadGpioPinValue(2)", [](L& l, B&) { return l.ReadGpioPinValue(2); }},
        {"ReadGpioPinValue(-1)", [](L& l, B&) { return l.ReadGpioPinValue(-1); }},
        {"GetAdcData(readings)", [](L& l, B& b) { return l.GetAdcData(b.readings.data()); }},
        {"ClearInterruptPinState()", [](L& l, B&) { return l.ClearInterruptPinState(); }},
        {"WriteI2cData(0x50, 257 bytes, 100000)",
         [](L& l, B& b) { return l.WriteI2cData(0x50, b.given1.data(), 257, 100000); }},
        {"WriteI2cData(255, 3 bytes, -1)", [](L& l, B& b) { return l.WriteI2cData(255, b.given1.data(), 3, -1); }},
        {"ReadI2cData(0x50, 256 bytes, 400000)",
         [](L& l, B& b) { return l.ReadI2cData(0x50, b.filled1.data(), 256, 400000); }},
        {"ReadI2cData(0x48, 1024 bytes, 50000)",
         [](L& l, B& b) { return l.ReadI2cData(0x48, b.filled1.data(), 1024, 50000); }},
        {"ReadI2cData(INT32_MIN, 0 bytes, INT32_MAX)",
         [](L& l, B& b) { return l.ReadI2cData(INT32_MIN, b.filled1.data(), 0, INT32_MAX); }},
        {"StopI2cDataTransfer()", [](L& l, B&) { return l.StopI2cDataTransfer(); }},
        {"ResetDevice()", [](L& l, B&) { return l.ResetDevice(); }},
        {"GetGpPinConfiguration(1, arrays) after the reset",
         [](L& l, B& b) { return l.GetGpPinConfiguration(1, b.filled1.data(), b.filled2.data(), b.filled3.data()); }},
    };
}

// --- Wrapper operations through the DLL give the texts they give on the chip directly -----------

struct WrapperCall
{
    std::string what;
    std::function<std::vector<std::string>(DeviceWrapper&)> run;
};

std::vector<std::string> texts(std::initializer_list<std::string> items)
{
    return items;
}

template <size_t N> std::vector<std::string> texts(const std::array<std::string, N>& items)
{
    return {items.begin(), items.end()};
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string bytesText(const uint8_t* bytes, size_t count)
{
    std::string text;
    for (size_t k = 0; k < count; ++k)
        text += std::to_string(bytes[k]) + " ";
    return text;
}

std::vector<WrapperCall> wrapperCalls()
{
    using W = DeviceWrapper;
    using S = std::string;
    return {
        {"DLLStart",
         [](W& w) {
             S r1, r2;
             w.DLLStart(r1, r2);
             return texts({r1, r2});
         }},
        {"Get_Connection_Status",
         [](W& w) {
             S status, code;
             w.Get_Connection_Status(status, code);
             return texts({status, code});
         }},
        {"Get_Device_Count",
         [](W& w) {
             S count;
             w.Get_Device_Count(count);
             return texts({count});
         }},
        {"Set_VID_PID $04D8 $00DF",
         [](W& w) {
             S r1, r2;
             w.Set_VID_PID("$04D8", "$00DF", r1, r2);
             return texts({r1, r2});
         }},
        {"Get_VID_PID",
         [](W& w) {
             S vid, pid, r1;
             w.Get_VID_PID(vid, pid, r1);
             return texts({vid, pid, r1});
         }},
        {"Get_Manufacturer",
         [](W& w) {
             std::array<uint8_t, 64> buffer{};
             S r1;
             w.Get_Manufacturer(buffer.data(), r1);
             return texts({r1, bytesText(buffer.data(), buffer.size())});
         }},
        {"Set_Int_Pin_Mode untouched",
         [](W& w) {
             S r1, r2;
             w.Set_Int_Pin_Mode("Which_To_Set", "Mode_To_Set", r1, r2);
             return texts({r1, r2});
         }},
        {"Set_Current_Requirement 1A",
         [](W& w) {
             S r1, r2;
             w.Set_Current_Requirement("1A", r1, r2);
             return texts({r1, r2});
         }},
        {"Set_GP_Pin_Config 1",
         [](W& w) {
             S r1, r2;
             w.Set_GP_Pin_Config("1", {"0", "1", "2", "3"}, {"1", "0", "1", "0"}, {"0", "1", "1", "0"}, r1, r2);
             return texts({r1, r2});
         }},
        {"Get_GP_Pin_Config 1",
         [](W& w) {
             std::array<S, 4> designations, directions, latches;
             S r1, r2;
             w.Get_GP_Pin_Config("1", designations, directions, latches, r1, r2);
             return texts(designations) + texts(directions) + texts(latches) + texts({r1, r2});
         }},
        {"Write_I2C_Data $50",
         [](W& w) {
             auto data = std::make_unique<I2cDataTexts>();
             (*data)[0] = "$10";
             (*data)[1] = "$FF";
             (*data)[2] = "128";
             (*data)[3] = "0";
             S r1, r2;
             w.Write_I2C_Data("$50", *data, "4", "100000", r1, r2);
             return texts({r1, r2});
         }},
        {"Read_I2C_Data $50",
         [](W& w) {
             S r1, r2;
             w.Write_I2C_Data("$50", {"$10"}, "1", "100000", r1, r2);
             auto data = std::make_unique<I2cDataTexts>();
             w.Read_I2C_Data("$50", "3", "100000", *data, r1, r2);
             return texts(*data) + texts({r1, r2});
         }},
        {"Read_I2C_Data $33 (no target)",
         [](W& w) {
             auto data = std::make_unique<I2cDataTexts>();
             S r1, r2;
             w.Read_I2C_Data("$33", "2", "100000", *data, r1, r2);
             return texts({(*data)[0], r1, r2});
         }},
    };
}

// The names that the stand-in's log shows as called, from lines "Name(...)".
void collectNames(const std::string& log, std::set<std::string>& names)
{
    size_t start = 0;
    while (start < log.size()) {
        const size_t end = log.find('\n', start);
        names.insert(log.substr(start, log.find('(', start) - start));
        start = end == std::string::npos ? log.size() : end + 1;
    }
}

struct StandInControls
{
    const char* (*takeLog)() = nullptr;
    void (*answerWith)(int32_t enabled, int32_t value) = nullptr;
};

std::vector<std::string> runWrapperCall(const WrapperCall& call, DeviceWrapper& wrapper)
{
    try {
        return call.run(wrapper);
    } catch (const ConversionError& error) {
        return {std::string("ConversionError: ") + error.what()};
    }
}

std::string joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        if (!item.empty())
            text += "\"" + item + "\" ";
    return text;
}

// --- The stand-in beside this program, through DllLibrary ------------------------------------

// One DllLibrary over the stand-in beside this program for the whole suite, and one chip in
// this process kept in the same state as the one inside the DLL: every call made to the DLL's
// chip is made to it too.
class StandIn : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        try {
            vendor = std::make_unique<DllLibrary>();
        } catch (const DllLibraryError& error) {
            loadError = error.what();
            return;
        }
        const HMODULE module = GetModuleHandleW(DllLibrary::kDefaultDllName);
        controls.takeLog = reinterpret_cast<decltype(controls.takeLog)>(
            reinterpret_cast<void (*)()>(GetProcAddress(module, "StandInTakeLog")));
        controls.answerWith = reinterpret_cast<decltype(controls.answerWith)>(
            reinterpret_cast<void (*)()>(GetProcAddress(module, "StandInAnswerWith")));
        sameChip = std::make_unique<SimulatedChip>(standInClock());
    }
    static void TearDownTestSuite()
    {
        vendor.reset();
        sameChip.reset();
    }
    void SetUp() override
    {
        ASSERT_TRUE(vendor) << loadError;
        ASSERT_TRUE(controls.takeLog && controls.answerWith) << "the stand-in lacks its test exports";
        controls.takeLog();
    }

    static inline std::unique_ptr<DllLibrary> vendor;
    static inline std::unique_ptr<SimulatedChip> sameChip;
    static inline StandInControls controls;
    static inline std::string loadError;
};

TEST_F(StandIn, IsTheOneBesideTheProgram)
{
    const fs::path loaded = modulePath(GetModuleHandleW(DllLibrary::kDefaultDllName));
    EXPECT_EQ(loaded, modulePath(nullptr).parent_path() / kDllName);
}

TEST_F(StandIn, WrapperOperationsGiveTheTextsTheyGiveOnTheChip)
{
    DeviceWrapper throughDll(*vendor);
    DeviceWrapper direct(*sameChip);
    for (const WrapperCall& call : wrapperCalls()) {
        const auto viaDll = runWrapperCall(call, throughDll);
        const auto onChip = runWrapperCall(call, direct);
        EXPECT_EQ(viaDll, onChip) << call.what << ": through the DLL " << joined(viaDll) << "; directly "
                                  << joined(onChip);
    }
}

// Calls through DllLibrary arrive at the DLL with the same arguments, and give the same
// result and bytes, as the same calls made in this process to the chip kept in the same state;
// fixed answers chosen by the test come back unchanged. Every one of the 53 functions is called.
TEST_F(StandIn, EveryFunctionCrossesTheDllUnchanged)
{
    RecordingLibrary reference(*sameChip);
    reference.buffersByAddress = true;
    auto buffers = std::make_unique<Buffers>();
    for (size_t k = 0; k < buffers->given1.size(); ++k) {
        buffers->given1[k] = static_cast<uint8_t>(k); // the EEPROM's pointer 0, then 0 to 255, then 0 ...
        buffers->given2[k] = static_cast<uint8_t>(255 - k);
        buffers->given3[k] = static_cast<uint8_t>(k * 37 + 128);
    }
    std::set<std::string> called;

    for (const LibraryCall& call : libraryCalls()) {
        SCOPED_TRACE(call.what);
        buffers->resetFilled();
        const int32_t viaDll = call.run(*vendor, *buffers);
        const std::string dllLog = controls.takeLog();
        const Buffers afterDll = *buffers;
        buffers->resetFilled();
        const int32_t inProcess = call.run(reference, *buffers);
        const std::string expectedLog = reference.takeLog();
        collectNames(dllLog, called);

        EXPECT_EQ(viaDll, inProcess);
        EXPECT_EQ(dllLog, expectedLog);
        EXPECT_TRUE(afterDll.sameFilled(*buffers)) << "the bytes filled differ from in-process";

        for (const int32_t answer : {INT32_MIN, -66, -1, 0, 1, INT32_MAX}) {
            controls.answerWith(1, answer);
            buffers->resetFilled();
            const int32_t answered = call.run(*vendor, *buffers);
            controls.answerWith(0, 0);
            EXPECT_EQ(answered, answer);
            EXPECT_EQ(controls.takeLog(), expectedLog) << "with the fixed answer " << answer;
        }
    }

    std::string notCalled;
#define WINE_TESTS_EXPECT_CALLED(name, arity, types)                                                                   \
    if (!called.count(#name))                                                                                          \
        notCalled += " " #name;
    BRIDGE_LIBRARY_FUNCTIONS(WINE_TESTS_EXPECT_CALLED)
#undef WINE_TESTS_EXPECT_CALLED
    EXPECT_EQ(notCalled, "") << "not called through DllLibrary";
}

// --- Where the DLL is looked for, and what is said when it cannot be used --------------------

// Runs `program --load` in `workingFolder`, with `pathFolder` first on PATH when given; gives
// what it printed.
std::string runChild(const fs::path& program, const fs::path& workingFolder, const fs::path& pathFolder = {})
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return "(no pipe)";
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process{};
    std::wstring commandLine = L"\"" + program.wstring() + L"\" --load";

    std::wstring oldPath(32768, L'\0');
    oldPath.resize(GetEnvironmentVariableW(L"PATH", oldPath.data(), static_cast<DWORD>(oldPath.size())));
    if (!pathFolder.empty())
        SetEnvironmentVariableW(L"PATH", (pathFolder.wstring() + L";" + oldPath).c_str());
    const BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        workingFolder.c_str(), &startup, &process);
    SetEnvironmentVariableW(L"PATH", oldPath.c_str());
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return "(not started, error " + std::to_string(GetLastError()) + ")";
    }

    std::string output;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(readEnd, chunk, sizeof(chunk), &got, nullptr) && got > 0)
        output.append(chunk, got);
    WaitForSingleObject(process.hProcess, 60000);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(readEnd);
    // The child's stdout is in text mode: its line ends come as \r\n.
    std::erase(output, '\r');
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

// The child's part: load the DLL as the program does and say what came of it.
int loadAndReport()
{
    try {
        DllLibrary library;
        const fs::path loaded = modulePath(GetModuleHandleW(DllLibrary::kDefaultDllName));
        std::printf("loaded %s GetDevCount %d\n", utf8(loaded).c_str(), library.GetDevCount());
        return 0;
    } catch (const DllLibraryError& error) {
        std::printf("error %s\n", error.what());
        return 1;
    }
}

// A 64-bit DLL's headers (PE32+, machine AMD64): enough for the loader to see what it is.
std::string sixtyFourBitDll()
{
    std::string image(1024, '\0');
    auto put16 = [&](size_t at, uint16_t value) { image.replace(at, 2, reinterpret_cast<const char*>(&value), 2); };
    auto put32 = [&](size_t at, uint32_t value) { image.replace(at, 4, reinterpret_cast<const char*>(&value), 4); };
    auto put64 = [&](size_t at, uint64_t value) { image.replace(at, 8, reinterpret_cast<const char*>(&value), 8); };
    put16(0, 0x5A4D);    // "MZ"
    put32(0x3C, 0x40);   // the PE header's offset
    put32(0x40, 0x4550); // "PE\0\0"
    const size_t coff = 0x44;
    put16(coff + 0, 0x8664);  // AMD64
    put16(coff + 2, 0);       // no sections
    put16(coff + 16, 0xF0);   // size of the optional header
    put16(coff + 18, 0x2022); // executable, large-address aware, DLL
    const size_t optional = coff + 20;
    put16(optional + 0, 0x20B);           // PE32+
    put64(optional + 24, 0x180000000ull); // image base
    put32(optional + 32, 0x1000);         // section alignment
    put32(optional + 36, 0x200);          // file alignment
    put16(optional + 40, 6);              // operating system version 6.0
    put16(optional + 48, 6);              // subsystem version 6.0
    put32(optional + 56, 0x1000);         // size of the image
    put32(optional + 60, 0x200);          // size of the headers
    put16(optional + 68, 2);              // Windows GUI subsystem
    put64(optional + 72, 0x100000);       // stack reserve
    put64(optional + 80, 0x1000);         // stack commit
    put64(optional + 88, 0x100000);       // heap reserve
    put64(optional + 96, 0x1000);         // heap commit
    put32(optional + 108, 16);            // data directories
    return image;
}

class Placement : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = programFolder / "placements" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        elsewhere = root / "elsewhere"; // an empty working folder
        fs::create_directories(elsewhere);
    }

    // A folder holding a copy of this program and, when given, a DLL under the vendor's name.
    fs::path place(const char* name, const fs::path& dll = {})
    {
        const fs::path folder = root / name;
        fs::create_directories(folder);
        fs::copy_file(program, folder / program.filename());
        if (!dll.empty())
            fs::copy_file(dll, folder / kDllName);
        return folder;
    }
    std::string run(const fs::path& folder) { return runChild(folder / program.filename(), elsewhere); }
    // The child refused, in the words every refusal to load shares: what it looked for and in
    // which folders, each path once, and last what to do, naming the program's folder.
    static void expectCouldNotLoad(const std::string& said, const fs::path& folder, bool somethingThere)
    {
        const std::string system = narrow(windowstext::systemFolder());
        EXPECT_EQ(said.rfind("error " + kDllName +
                                 " could not be loaded from the program's folder or the system folder (" + system + ")",
                             0),
                  0u)
            << said;
        expectAdvice(said, folder, somethingThere);
        EXPECT_EQ(occurrences(said, system), 1u) << said;
    }
    // The last sentence: the DLL into the program's folder, named; that folder is named only there.
    static void expectAdvice(const std::string& said, const fs::path& folder, bool inPlaceOfOneThere)
    {
        const std::string advice = ".\n\nPut the 32-bit " + kDllName + " into the program's folder, " + utf8(folder) +
                                   (inPlaceOfOneThere ? ", in place of what is there now," : ",") +
                                   " and start the program again";
        EXPECT_TRUE(said.ends_with(advice)) << said;
        EXPECT_EQ(occurrences(said, utf8(folder)), 1u) << said;
    }

    const fs::path program = modulePath(nullptr);
    const fs::path programFolder = program.parent_path();
    const fs::path builds = programFolder.parent_path(); // program\, cdecl\, lacking\ ...
    fs::path root;
    fs::path elsewhere;
};

TEST_F(Placement, TheDllBesideTheProgramIsLoadedFromThere)
{
    const fs::path folder = place("beside", programFolder / kDllName);
    EXPECT_EQ(run(folder),
              "loaded " + utf8(folder / kDllName) + " GetDevCount " + std::to_string(SimulatedChip().GetDevCount()));
}

TEST_F(Placement, ADllOnlyInTheWorkingFolderAndOnPathIsNotLoaded)
{
    const fs::path folder = place("working-folder-only");
    const fs::path planted = root / "planted";
    fs::create_directories(planted);
    fs::copy_file(programFolder / kDllName, planted / kDllName);
    const std::string said = runChild(folder / program.filename(), planted, planted);
    expectCouldNotLoad(said, folder, false);
    EXPECT_TRUE(contains(said, "): neither holds a file of that name.\n\n")) << said;
}

TEST_F(Placement, ADllWithoutAFunctionIsRefusedNamingTheFunction)
{
    const fs::path folder = place("lacking", builds / "lacking" / kDllName);
    const std::string said = run(folder);
    EXPECT_EQ(
        said.rfind("error The " + kDllName + " in the program's folder has no function " STAND_IN_LEFT_OUT_NAME ".", 0),
        0u)
        << said;
    expectAdvice(said, folder, true);
}

#ifdef STAND_IN_DECORATED_BUILT
TEST_F(Placement, ADllWithDecoratedNamesOnlyIsResolved)
{
    const fs::path folder = place("decorated", builds / "decorated" / kDllName);
    EXPECT_EQ(run(folder).rfind("loaded " + utf8(folder / kDllName), 0), 0u);
}
#endif

// Each DLL that is there but cannot serve: the same opening words, then what is in the folder,
// the reason in words and the system's error code and text, then what to do.
TEST_F(Placement, ADllThatCannotBeLoadedIsNamedWithTheReason)
{
    struct Case
    {
        const char* what;
        std::function<void(const fs::path& dll)> make;
        const char* reason;
        int error;
    };
    const std::vector<Case> cases = {
        {"needs-missing", [&](const fs::path& dll) { fs::copy_file(builds / "needs-missing" / kDllName, dll); },
         "needs another DLL that could not be found", 126},
        {"sixty-four-bit", [](const fs::path& dll) { std::ofstream(dll, std::ios::binary) << sixtyFourBitDll(); },
         "is not a 32-bit Windows DLL", 193},
        {"not-a-dll", [](const fs::path& dll) { std::ofstream(dll) << "not a DLL\n"; }, "is not a 32-bit Windows DLL",
         193},
        {"a-folder", [](const fs::path& dll) { fs::create_directory(dll); }, "is a folder, not a DLL", 5},
        {"refusing", [&](const fs::path& dll) { fs::copy_file(builds / "refusing" / kDllName, dll); },
         "refused to start", 1114},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = place(c.what);
        c.make(folder / kDllName);
        const std::string said = run(folder);
        expectCouldNotLoad(said, folder, true);
        EXPECT_TRUE(contains(said, "). In the program's folder, the file of that name " + std::string(c.reason)))
            << said;
        EXPECT_TRUE(contains(said, "(error " + std::to_string(c.error) + ": ")) << said;
        EXPECT_TRUE(contains(said, "The system folder holds no file of that name")) << said;
    }
}

TEST_F(Placement, WithoutTheDllTheErrorNamesTheDllAndWhereItLooked)
{
    const fs::path folder = place("missing");
    const std::string said = run(folder);
    expectCouldNotLoad(said, folder, false);
    EXPECT_TRUE(contains(said, "): neither holds a file of that name.\n\n")) << said;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && std::string(argv[1]) == "--load")
        return loadAndReport();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
