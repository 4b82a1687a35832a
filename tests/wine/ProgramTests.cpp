// Project1.exe started as a user starts it (GoogleTest; needs a display: under Wine, an X server
// such as Xvfb). Each case copies the built program folder (the program, its Qt DLLs, plugins
// and runtime) into a folder of its own, puts a stand-in DLL beside it or not, starts it from
// another working folder with a PATH that holds only the system's folders, and reads what the
// program shows: its top-level windows, their titles, the text of its error box.
//
//   ProgramTests.exe <folder of the built Project1.exe> <folder of WineTests' stand-ins>
//
// With BRIDGE_INSTALLED_FOLDER set, InstalledProgram checks an installed copy the same way; with
// BRIDGE_INSTALLER set too, Installer runs that installer over it as a user would, and cancels.

#include "TopLevelWindows.h"
#include "dll/WindowsText.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using windowstext::narrow;

namespace {

fs::path programFolder; // the built Project1.exe and what it needs
fs::path standIns;      // program\, lacking\ ... each with a MCP2221DLL-UM_x86.dll
const wchar_t* const kDll = L"MCP2221DLL-UM_x86.dll";

// A path given on the command line: under Wine a Unix path is turned into its Windows form.
fs::path argumentPath(const char* text)
{
    using ToDos = wchar_t*(CDECL*)(const char*);
    const auto toDos = reinterpret_cast<ToDos>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    if (text[0] == '/' && toDos) {
        wchar_t* dos = toDos(text);
        const fs::path path(dos);
        HeapFree(GetProcessHeap(), 0, dos);
        return path;
    }
    return fs::path(text);
}

using toplevel::Shown;
using toplevel::windowsOf;
using toplevel::windowText;

// A started Project1.exe; ended when the object goes.
class RunningProgram
{
public:
    explicit RunningProgram(const fs::path& exe)
    {
        const fs::path elsewhere = fs::temp_directory_path() / "bridge-program-tests-elsewhere";
        fs::create_directories(elsewhere);
        // The environment of this process, but a PATH of the system's folders only: the program
        // must find its DLLs beside itself.
        std::wstring environment;
        for (const wchar_t* entry = GetEnvironmentStringsW(); *entry; entry += wcslen(entry) + 1) {
            if (_wcsnicmp(entry, L"PATH=", 5) != 0)
                environment.append(entry).push_back(L'\0');
        }
        const std::wstring system = windowstext::systemFolder();
        environment += L"PATH=" + system + L";" + fs::path(system).parent_path().wstring();
        environment.push_back(L'\0');
        environment.push_back(L'\0');

        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        std::wstring commandLine = L"\"" + exe.wstring() + L"\"";
        started_ = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                                  environment.data(), elsewhere.c_str(), &startup, &process_);
    }
    ~RunningProgram()
    {
        if (started_) {
            if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(process_.hProcess, 99);
            CloseHandle(process_.hProcess);
            CloseHandle(process_.hThread);
        }
    }
    bool started() const { return started_; }
    std::vector<Shown> windows() const { return windowsOf(process_.dwProcessId); }

    // The first visible top-level window whose class is `windowClass` (empty: any), within 60 s.
    std::optional<Shown> waitForWindow(const std::wstring& windowClass = {}) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            for (const Shown& shown : windowsOf(process_.dwProcessId))
                if (windowClass.empty() || shown.className == windowClass)
                    return shown;
            if (WaitForSingleObject(process_.hProcess, 50) == WAIT_OBJECT_0)
                return std::nullopt; // ended without showing one
        }
        return std::nullopt;
    }
    // The exit code once the program has ended, within 30 s.
    std::optional<DWORD> exitCode() const
    {
        if (WaitForSingleObject(process_.hProcess, 30000) != WAIT_OBJECT_0)
            return std::nullopt;
        DWORD code = 0;
        GetExitCodeProcess(process_.hProcess, &code);
        return code;
    }

private:
    bool started_ = false;
    PROCESS_INFORMATION process_{};
};

// A copy of the built program in a folder of the test's own, with `dll` beside it when given.
fs::path placeProgram(const fs::path& dll = {})
{
    const fs::path folder = fs::temp_directory_path() / "bridge-program-tests" /
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
    fs::create_directories(folder.parent_path());
    fs::copy(programFolder, folder, fs::copy_options::recursive);
    fs::remove(folder / kDll);
    if (!dll.empty())
        fs::copy_file(dll, folder / kDll);
    return folder;
}

// The program shows Form1 with the DLL beside it, and ends with 0 when the window is closed;
// `look` sees the window first.
void expectOpensForm1(const fs::path& folder, const std::function<void(HWND)>& look = {})
{
    RunningProgram program(folder / "Project1.exe");
    ASSERT_TRUE(program.started());
    const auto shown = program.waitForWindow();
    ASSERT_TRUE(shown) << "no window came up";
    EXPECT_EQ(narrow(shown->title), "Form1");
    if (look)
        look(shown->window);
    PostMessageW(shown->window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.exitCode(), std::optional<DWORD>(0));
}

// The program shows the system's error box and ends with 1 once it is closed; gives its text.
std::string expectErrorBoxThenExit1(const fs::path& folder)
{
    RunningProgram program(folder / "Project1.exe");
    if (!program.started()) {
        ADD_FAILURE() << "not started";
        return {};
    }
    const auto box = program.waitForWindow(toplevel::kMessageBoxClass);
    if (!box) {
        ADD_FAILURE() << "no error box came up";
        return {};
    }
    EXPECT_EQ(narrow(box->title), "Project1");
    const std::string text = narrow(windowText(GetDlgItem(box->window, toplevel::kMessageBoxText)));
    PostMessageW(box->window, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(program.exitCode(), std::optional<DWORD>(1));
    return text;
}

TEST(Program, OpensForm1WithTheDllBesideIt)
{
    expectOpensForm1(placeProgram(standIns / "program" / kDll));
}

// The box says where the DLL was looked for, each folder once, and what to do; its title stays
// the program's.
TEST(Program, WithoutTheDllSaysWhereItLookedAndWhatToDoThenEnds)
{
    const fs::path folder = placeProgram();
    EXPECT_EQ(expectErrorBoxThenExit1(folder),
              "MCP2221DLL-UM_x86.dll could not be loaded from the program's folder or the system folder (" +
                  narrow(windowstext::systemFolder()) +
                  "): neither holds a file of that name.\n\nPut the 32-bit MCP2221DLL-UM_x86.dll into the program's "
                  "folder, " +
                  narrow(folder.wstring()) + ", and start the program again.");
}

TEST(Program, WithADllLackingAFunctionNamesTheFunctionAndEnds)
{
    const fs::path folder = placeProgram(standIns / "lacking" / kDll);
    EXPECT_EQ(expectErrorBoxThenExit1(folder),
              "The MCP2221DLL-UM_x86.dll in the program's folder has no function GetAdcData.\n\nPut the 32-bit "
              "MCP2221DLL-UM_x86.dll into the program's folder, " +
                  narrow(folder.wstring()) + ", in place of what is there now, and start the program again.");
}

// Form1 at the system's display scaling (tests/wine/at-dpi.sh sets it and names it in
// BRIDGE_EXPECTED_DPI): the program as built, with its manifest, grows as a whole, its client
// area the form's 1085 x 555 times the factor, within 2 %.
TEST(Program, Form1GrowsWithTheDisplay)
{
    SetProcessDPIAware(); // the program's own pixels, not this console program's view of them
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    if (const char* expected = std::getenv("BRIDGE_EXPECTED_DPI")) {
        ASSERT_EQ(dpi, std::atoi(expected)) << "the display's scaling did not take effect";
    }

    const double factor = dpi / 96.0;
    expectOpensForm1(placeProgram(standIns / "program" / kDll), [&](HWND window) {
        RECT client{};
        GetClientRect(window, &client);
        EXPECT_NEAR(client.right - client.left, 1085 * factor, 0.02 * 1085 * factor) << "at " << dpi << " dpi";
        EXPECT_NEAR(client.bottom - client.top, 555 * factor, 0.02 * 555 * factor) << "at " << dpi << " dpi";
    });
}

// The installed program (scripts/wine-tests.sh installs it, then sets BRIDGE_INSTALLED_FOLDER).
TEST(InstalledProgram, OpensForm1WithTheDllBesideIt)
{
    const char* installed = std::getenv("BRIDGE_INSTALLED_FOLDER");
    if (!installed)
        GTEST_SKIP() << "BRIDGE_INSTALLED_FOLDER is not set";
    const fs::path folder = argumentPath(installed);
    ASSERT_TRUE(fs::exists(folder / "Project1.exe")) << narrow(folder.wstring());
    fs::copy_file(standIns / "program" / kDll, folder / kDll, fs::copy_options::overwrite_existing);
    expectOpensForm1(folder);
    fs::remove(folder / kDll); // the user's DLL: the uninstaller leaves it alone
}

// Every file of a folder with its size and time of last change, by its path inside the folder.
std::vector<std::string> filesOf(const fs::path& folder)
{
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(narrow(fs::relative(entry.path(), folder).wstring()) + " " +
                            std::to_string(entry.file_size()) + " " +
                            std::to_string(entry.last_write_time().time_since_epoch().count()));
    std::sort(files.begin(), files.end());
    return files;
}

// A window of `process` of the message boxes' class other than `besides`, within 60 s.
HWND waitForDialog(const RunningProgram& program, HWND besides, const std::function<bool(HWND)>& wanted)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        for (const Shown& shown : program.windows())
            if (shown.className == toplevel::kMessageBoxClass && shown.window != besides && wanted(shown.window))
                return shown.window;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
}

std::string messageOf(HWND box)
{
    const HWND text = GetDlgItem(box, toplevel::kMessageBoxText);
    return text ? narrow(windowText(text)) : std::string();
}

void press(HWND dialog, int button)
{
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

// Run over the installed copy of the same version, the installer asks to install it again (not
// to replace an "old" version); agreed to, then cancelled on its first page, it leaves the
// installed copy as it was: every file, none changed.
TEST(Installer, AReinstallCancelledLeavesTheInstalledCopyAsItWas)
{
    const char* installed = std::getenv("BRIDGE_INSTALLED_FOLDER");
    const char* installer = std::getenv("BRIDGE_INSTALLER");
    if (!installed || !installer)
        GTEST_SKIP() << "BRIDGE_INSTALLED_FOLDER or BRIDGE_INSTALLER is not set";
    const fs::path folder = argumentPath(installed);
    ASSERT_TRUE(fs::exists(folder / "Project1.exe")) << narrow(folder.wstring());
    const std::vector<std::string> before = filesOf(folder);

    RunningProgram setup(argumentPath(installer));
    ASSERT_TRUE(setup.started());
    const HWND question = waitForDialog(setup, nullptr, [](HWND box) { return !messageOf(box).empty(); });
    ASSERT_TRUE(question) << "the installer asked nothing";
    const std::string asked = messageOf(question);
    EXPECT_NE(asked.find("1.0.0 is already installed"), std::string::npos) << asked;
    EXPECT_NE(asked.find("Install it again?"), std::string::npos) << asked;
    EXPECT_EQ(asked.find("old"), std::string::npos) << asked;
    press(question, IDOK);

    // The wizard's first page, then Cancel and the question whether to quit.
    const HWND wizard = waitForDialog(setup, question, [](HWND window) {
        return IsWindow(window) && GetDlgItem(window, IDCANCEL) && messageOf(window).empty();
    });
    ASSERT_TRUE(wizard) << "the installer showed no page after the question";
    EXPECT_EQ(filesOf(folder), before) << "the installed copy changed before the installation began";
    press(wizard, IDCANCEL);
    const HWND quit = waitForDialog(setup, wizard, [](HWND box) { return !messageOf(box).empty(); });
    ASSERT_TRUE(quit) << "the installer did not ask whether to quit";
    press(quit, IDYES);
    ASSERT_TRUE(setup.exitCode().has_value()) << "the installer did not end";
    EXPECT_EQ(filesOf(folder), before);
}

} // namespace

int main(int argc, char* argv[])
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: ProgramTests <folder of Project1.exe> <folder of the stand-in DLLs>\n");
        return 2;
    }
    programFolder = argumentPath(argv[1]);
    standIns = argumentPath(argv[2]);
    return RUN_ALL_TESTS();
}
