// The Windows tests of VendorLibrary, run under Wine by scripts/wine-tests.sh (or on Windows by
// hand). One line per check, "PASS what" or "FAIL what: why", and last "N passed, M failed".
//
// The build lays out (tests/wine/CMakeLists.txt):
//   program\WineTests.exe, program\MCP2221DLL-UM_x86.dll   the full stand-in beside this program
//   lacking\MCP2221DLL-UM_x86.dll                          the stand-in without one function
//   decorated\MCP2221DLL-UM_x86.dll                        the stand-in with decorated names only
// Where the DLL is looked for is tried with copies of this program in folders of their own
// under program\placements, each run as a child ("WineTests.exe --load") that loads the DLL, or
// fails to, and prints one line saying which.

#include "RecordingLibrary.h"
#include "StandInClock.h"
#include "simulator/SimulatedChip.h"
#include "vendor/VendorLibrary.h"
#include "wrapper/DeviceWrapper.h"

#include <windows.h>

#include <array>
#include <cctype>
#include <climits>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#ifndef STAND_IN_LEFT_OUT_NAME
#error "STAND_IN_LEFT_OUT_NAME must name the function the lacking stand-in leaves out"
#endif

namespace fs = std::filesystem;

namespace {

int passed = 0;
int failed = 0;

void check(const std::string& what, bool ok, const std::string& why = {})
{
    if (ok) {
        ++passed;
        std::printf("PASS %s\n", what.c_str());
    } else {
        ++failed;
        std::printf("FAIL %s: %s\n", what.c_str(), why.c_str());
    }
    std::fflush(stdout);
}

std::string utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr, nullptr);
    return result;
}

fs::path modulePath(HMODULE module)
{
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

std::string systemFolder()
{
    wchar_t folder[MAX_PATH] = {};
    return utf8(std::wstring(folder, GetSystemDirectoryW(folder, MAX_PATH)));
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The word stands in the text on its own, not as part of a longer name.
bool containsWord(const std::string& text, const std::string& word)
{
    const auto isNamePart = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const size_t end = at + word.size();
        if ((at == 0 || !isNamePart(text[at - 1])) && (end == text.size() || !isNamePart(text[end])))
            return true;
    }
    return false;
}

const std::string kDllName = utf8(VendorLibrary::kDefaultDllName);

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

// Calls through VendorLibrary must arrive at the DLL with the same arguments, and give the same
// result and bytes, as the same calls made in this process to a simulated chip kept in the same
// state; fixed answers chosen by the test must come back unchanged.
void checkEveryFunction(VendorLibrary& vendor, const StandInControls& standIn, SimulatedChip& sameChip)
{
    RecordingLibrary reference(sameChip);
    auto buffers = std::make_unique<Buffers>();
    for (size_t k = 0; k < buffers->given1.size(); ++k) {
        buffers->given1[k] = static_cast<uint8_t>(k); // the EEPROM's pointer 0, then 0 to 255, then 0 ...
        buffers->given2[k] = static_cast<uint8_t>(255 - k);
        buffers->given3[k] = static_cast<uint8_t>(k * 37 + 128);
    }
    std::set<std::string> called;

    for (const LibraryCall& call : libraryCalls()) {
        std::string why;
        buffers->resetFilled();
        const int32_t viaDll = call.run(vendor, *buffers);
        const std::string dllLog = standIn.takeLog();
        const Buffers afterDll = *buffers;
        buffers->resetFilled();
        const int32_t inProcess = call.run(reference, *buffers);
        const std::string expectedLog = reference.takeLog();
        collectNames(dllLog, called);

        if (viaDll != inProcess)
            why += " result " + std::to_string(viaDll) + ", in-process " + std::to_string(inProcess) + ";";
        if (dllLog != expectedLog)
            why += " the DLL saw \"" + dllLog + "\", in-process \"" + expectedLog + "\";";
        if (!afterDll.sameFilled(*buffers))
            why += " the bytes filled differ from in-process;";

        for (const int32_t answer : {INT32_MIN, -66, -1, 0, 1, INT32_MAX}) {
            standIn.answerWith(1, answer);
            buffers->resetFilled();
            const int32_t answered = call.run(vendor, *buffers);
            standIn.answerWith(0, 0);
            const std::string answeredLog = standIn.takeLog();
            if (answered != answer)
                why += " answer " + std::to_string(answer) + " came back as " + std::to_string(answered) + ";";
            if (answeredLog != expectedLog)
                why += " with answer " + std::to_string(answer) + " the DLL saw \"" + answeredLog + "\";";
        }
        check(call.what + " through the DLL as in-process", why.empty(), why);
    }

    std::string notCalled;
#define WINE_TESTS_EXPECT_CALLED(name, arity, types)                                                                   \
    if (!called.count(#name))                                                                                          \
        notCalled += " " #name;
    BRIDGE_LIBRARY_FUNCTIONS(WINE_TESTS_EXPECT_CALLED)
#undef WINE_TESTS_EXPECT_CALLED
    check("all 53 functions called through VendorLibrary", notCalled.empty(), "not called:" + notCalled);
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

void checkWrapperTexts(VendorLibrary& vendor, SimulatedChip& sameChip)
{
    DeviceWrapper throughDll(vendor);
    DeviceWrapper direct(sameChip);
    for (const WrapperCall& call : wrapperCalls()) {
        const auto viaDll = runWrapperCall(call, throughDll);
        const auto onChip = runWrapperCall(call, direct);
        check(call.what + " gives the same texts through the DLL", viaDll == onChip,
              "through the DLL " + joined(viaDll) + "; directly " + joined(onChip));
    }
}

// --- Where the DLL is looked for ------------------------------------------------------------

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
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output;
}

// The child's part: load the DLL as the program does and say what came of it.
int loadAndReport()
{
    try {
        VendorLibrary library;
        const fs::path loaded = modulePath(GetModuleHandleW(VendorLibrary::kDefaultDllName));
        std::printf("loaded %s GetDevCount %d\n", utf8(loaded.wstring()).c_str(), library.GetDevCount());
        return 0;
    } catch (const VendorLibraryError& error) {
        std::printf("error %s\n", error.what());
        return 1;
    }
}

void checkPlacements(const fs::path& programFolder)
{
    const fs::path program = modulePath(nullptr);
    const fs::path fullDll = programFolder / kDllName;
    const fs::path lackingDll = programFolder.parent_path() / "lacking" / kDllName;
    const fs::path decoratedDll = programFolder.parent_path() / "decorated" / kDllName;
    const fs::path root = programFolder / "placements";
    fs::remove_all(root);

    // A folder holding a copy of this program and, when given, a DLL under the vendor's name.
    auto place = [&](const char* name, const fs::path& dll) {
        const fs::path folder = root / name;
        fs::create_directories(folder);
        fs::copy_file(program, folder / program.filename());
        if (!dll.empty())
            fs::copy_file(dll, folder / kDllName);
        return folder;
    };
    const fs::path elsewhere = root / "elsewhere"; // an empty working folder
    fs::create_directories(elsewhere);
    const std::string devCount = std::to_string(SimulatedChip().GetDevCount());

    // The program placed with `dll` beside it loads that copy and reaches the chip through it.
    auto checkLoaded = [&](const char* what, const char* name, const fs::path& dll) {
        const fs::path folder = place(name, dll);
        const std::string said = runChild(folder / program.filename(), elsewhere);
        const std::string expected = "loaded " + utf8((folder / kDllName).wstring()) + " GetDevCount " + devCount;
        check(what, said == expected, "said \"" + said + "\", expected \"" + expected + "\"");
    };
    // The program refused to start with an error that names the DLL.
    auto isDllError = [](const std::string& said) { return said.rfind("error ", 0) == 0 && contains(said, kDllName); };

    checkLoaded("the DLL beside the program is loaded from there", "beside", fullDll);
    {
        const fs::path folder = place("missing", {});
        const std::string said = runChild(folder / program.filename(), elsewhere);
        check("without the DLL the error names the DLL and where it looked",
              isDllError(said) && contains(said, utf8(folder.wstring())) && contains(said, systemFolder()),
              "said \"" + said + "\"");
    }
    {
        const fs::path folder = place("working-folder-only", {});
        const fs::path planted = root / "planted";
        fs::create_directories(planted);
        fs::copy_file(fullDll, planted / kDllName);
        const std::string said = runChild(folder / program.filename(), planted, planted);
        check("a DLL only in the working folder and on PATH is not loaded", isDllError(said), "said \"" + said + "\"");
    }
    {
        const fs::path folder = place("lacking", lackingDll);
        const std::string said = runChild(folder / program.filename(), elsewhere);
        check("a DLL without " STAND_IN_LEFT_OUT_NAME " gives an error naming the function",
              isDllError(said) && containsWord(said, STAND_IN_LEFT_OUT_NAME) && contains(said, utf8(folder.wstring())),
              "said \"" + said + "\"");
    }
#ifdef STAND_IN_DECORATED_BUILT
    checkLoaded("a DLL with decorated names only is resolved", "decorated", decoratedDll);
#else
    (void)decoratedDll; // decorated names exist for stdcall only
#endif
}

void runAll()
{
    const fs::path programFolder = modulePath(nullptr).parent_path();
    std::unique_ptr<VendorLibrary> vendor;
    try {
        vendor = std::make_unique<VendorLibrary>();
        check("the full stand-in loads with all 53 functions", true);
    } catch (const VendorLibraryError& error) {
        check("the full stand-in loads with all 53 functions", false, error.what());
    }

    if (vendor) {
        const HMODULE module = GetModuleHandleW(VendorLibrary::kDefaultDllName);
        const fs::path loaded = modulePath(module);
        check("it is the one beside the program", loaded == programFolder / kDllName, utf8(loaded.wstring()));

        StandInControls standIn;
        standIn.takeLog = reinterpret_cast<decltype(standIn.takeLog)>(
            reinterpret_cast<void (*)()>(GetProcAddress(module, "StandInTakeLog")));
        standIn.answerWith = reinterpret_cast<decltype(standIn.answerWith)>(
            reinterpret_cast<void (*)()>(GetProcAddress(module, "StandInAnswerWith")));
        check("the stand-in shows its log", standIn.takeLog && standIn.answerWith);

        if (standIn.takeLog && standIn.answerWith) {
            // One chip in this process, kept in the same state as the one inside the DLL: every
            // call made to the DLL's chip is made to it too.
            SimulatedChip sameChip(standInClock());
            checkWrapperTexts(*vendor, sameChip);
            standIn.takeLog();
            checkEveryFunction(*vendor, standIn, sameChip);
        }
    }
    checkPlacements(programFolder);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && std::string(argv[1]) == "--load")
        return loadAndReport();
    try {
        runAll();
    } catch (const std::exception& error) {
        check("the tests ran to their end", false, error.what());
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed ? 1 : 0;
}
