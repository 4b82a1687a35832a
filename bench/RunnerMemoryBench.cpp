// The runner's memory: a script of a million lines read from a file, checked and run as
// mcp2221-run does it, on the simulated chip. Every allocation of the program is counted; the
// figure is the most heap held at once, beside the script's size on disk (target: at most 3
// times). Once as UTF-8 and once as UTF-16, which is turned into UTF-8 after reading.
//
//   RunnerMemoryBench [LINES]

#include "record/CallRecorder.h"
#include "record/ScriptInput.h"
#include "record/ScriptRunner.h"
#include "simulator/SimulatedChip.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <string>

namespace {

std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};

// Each block carries its size before it, so that a delete knows what it gives back.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* allocate(std::size_t size)
{
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (block == nullptr)
        throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(block) = size;
    const std::size_t now = live.fetch_add(size) + size;
    std::size_t seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
    return block + kHeader;
}

void release(void* pointer)
{
    if (pointer == nullptr)
        return;
    auto* block = static_cast<unsigned char*>(pointer) - kHeader;
    live.fetch_sub(*reinterpret_cast<std::size_t*>(block));
    std::free(block);
}

class NullBuffer : public std::streambuf
{
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// A board's set-up and check, line after line, with comments and blank lines among them.
std::string scriptOf(std::size_t lines)
{
    const char* const kinds[] = {
        "SetUsbVidPid($04D8, $00DD) -> 0",
        "GetUsbVid() -> $04D8",
        "SetGpPinConfiguration(1, [00 00 00 00], [01 01 01 01], [00 00 00 00]) -> 0",
        "GetGpPinConfiguration(1, _, _, _) -> 0 [00 00 00 00] [01 01 01 01] [00 00 00 00]",
        "WriteI2cData($50, [00 48 65 6C 6C 6F], 6, 100000) -> 0",
        "WriteI2cData($50, [00], 1, 100000) -> 0",
        "ReadI2cData($50, _, 5, 100000) -> 0 [48 _ 6C..6F 6C _]",
        "GetUsbStringManufacturer(_) -> 0 \"Microchip Technology Inc.\"",
        "# the DAC",
        "SetDacValue(1, 20) -> 0   # a fifth of the way",
        "",
        "GetAdcData(_)",
    };
    std::string text = "DllInit() -> 0\n";
    for (std::size_t i = 1; i < lines; ++i)
        text += std::string(kinds[i % std::size(kinds)]) + '\n';
    return text;
}

std::string utf16(const std::string& text)
{
    std::string bytes = "\xFF\xFE";
    for (const char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// The most heap held at once while the file is read, checked and run, over what was held before.
bool measure(const std::filesystem::path& file, std::size_t& most)
{
    SimulatedChip chip;
    CallRecorder recorder(chip, 1);
    NullBuffer nowhere;
    std::ostream out(&nowhere);
    const std::size_t before = live.load();
    peak.store(before);
    std::string text, error;
    if (!script::readScriptFile(file.string(), text, error)) {
        std::fprintf(stderr, "%s: %s\n", file.string().c_str(), error.c_str());
        return false;
    }
    if (!script::check(text).empty() || runScript(text, "bench", &recorder, {}, out, out) != 0) {
        std::fprintf(stderr, "%s did not run through\n", file.string().c_str());
        return false;
    }
    most = peak.load() - before;
    return true;
}

} // namespace

void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* pointer) noexcept
{
    release(pointer);
}
void operator delete[](void* pointer) noexcept
{
    release(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept
{
    release(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept
{
    release(pointer);
}

int main(int argc, char** argv)
{
    const std::size_t lines = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1000000;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("runner-memory-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder);
    const std::string text = scriptOf(lines);
    bool missed = false, failed = false;
    std::printf("%-58s %12s %12s %8s %8s\n", "figure", "script", "peak heap", "ratio", "target");
    for (const bool wide : {false, true}) {
        const std::filesystem::path file = folder / (wide ? "utf16.txt" : "utf8.txt");
        std::ofstream(file, std::ios::binary) << (wide ? utf16(text) : text);
        const std::size_t size = std::filesystem::file_size(file);
        std::size_t most = 0;
        if (!measure(file, most)) {
            failed = true;
            continue;
        }
        const std::string label = std::string("runner: memory for a ") + std::to_string(lines) + "-line script, " +
                                  (wide ? "UTF-16" : "UTF-8");
        const double ratio = double(most) / double(size);
        std::printf("%-58s %9.1f MB %9.1f MB %8.2f %8s\n", label.c_str(), size / 1e6, most / 1e6, ratio, "<= 3");
        if (ratio > 3) {
            std::printf("missed target: %s\n", label.c_str());
            missed = true;
        }
    }
    std::filesystem::remove_all(folder);
    return failed ? 2 : missed ? 1 : 0;
}
