// Taking a script in: a failed read is a failure wherever it happens, endless input is stopped
// at the limit, and the encodings Windows writes arrive as UTF-8.

#include "record/ScriptInput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A source that gives `text` in pieces of at most `piece` bytes and fails after `failAfter`.
script::ReadSome pieces(std::string text, std::size_t piece, std::size_t failAfter, int* reads = nullptr)
{
    auto at = std::make_shared<std::size_t>(0);
    return [=](char* into, std::size_t most, std::string& error) -> std::ptrdiff_t {
        if (reads != nullptr)
            ++*reads;
        if (*at >= failAfter) {
            error = "cannot be read: Input/output error";
            return -1;
        }
        const std::size_t n = std::min({most, piece, text.size() - *at, failAfter - *at});
        std::copy_n(text.data() + *at, n, into);
        *at += n;
        return static_cast<std::ptrdiff_t>(n);
    };
}

class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        path_ = std::filesystem::temp_directory_path() / ("script-input-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(path_);
    }
    ~TemporaryFolder() { std::filesystem::remove_all(path_); }
    std::string file(const std::string& name, const std::string& bytes) const
    {
        const std::filesystem::path path = path_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    std::filesystem::path path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

TEST(ScriptInputTest, AFailedReadIsAFailureWhereverItComes)
{
    const std::string text(200000, 'x');
    for (const std::size_t failAfter : {std::size_t(0), std::size_t(15), std::size_t(65536), std::size_t(150000)}) {
        std::string bytes = "left over", error;
        EXPECT_FALSE(script::readAll(pieces(text, 4096, failAfter), 0, script::kLargestScript, bytes, error))
            << failAfter;
        EXPECT_EQ(error, "cannot be read: Input/output error");
        EXPECT_EQ(bytes, "") << "nothing read is taken for the script";
    }
    std::string bytes, error;
    EXPECT_TRUE(script::readAll(pieces(text, 4096, text.size() + 1), 0, script::kLargestScript, bytes, error));
    EXPECT_EQ(bytes, text);
    EXPECT_TRUE(
        script::readAll(pieces(text, 1 << 20, text.size() + 1), text.size(), script::kLargestScript, bytes, error));
    EXPECT_EQ(bytes, text);
}

TEST(ScriptInputTest, InputLongerThanTheLimitIsStoppedThere)
{
    // Endless input, as `yes` gives it.
    int reads = 0;
    const script::ReadSome endless = [&](char* into, std::size_t most, std::string&) -> std::ptrdiff_t {
        ++reads;
        std::fill_n(into, most, 'y');
        return static_cast<std::ptrdiff_t>(most);
    };
    std::string bytes, error;
    EXPECT_FALSE(script::readAll(endless, 0, 1 << 20, bytes, error));
    EXPECT_EQ(error, "is longer than 1 MiB, the most a script may hold");
    EXPECT_LT(reads, 40);
    EXPECT_TRUE(bytes.empty());
    // Exactly the limit is fine.
    EXPECT_TRUE(script::readAll(pieces(std::string(1000, 'a'), 7, 2000), 0, 1000, bytes, error));
    EXPECT_EQ(bytes.size(), 1000u);
    EXPECT_FALSE(script::readAll(pieces(std::string(1001, 'a'), 7, 2000), 1000, 1000, bytes, error));
}

TEST(ScriptInputTest, TheEncodingsWindowsWritesArriveAsUtf8)
{
    using namespace std::string_literals;
    const struct
    {
        const char* what;
        std::string bytes;
        std::string text; // "" with `error` for one that cannot be read
        const char* error;
    } cases[] = {
        {"UTF-8", "DllInit()\n", "DllInit()\n", ""},
        {"UTF-8 with BOM",
         "\xEF\xBB\xBF"
         "DllInit()\r\n",
         "DllInit()\r\n", ""},
        {"UTF-16 LE",
         "\xFF\xFE"
         "D\0l\0(\0)\0\r\0\n\0"s,
         "Dl()\r\n", ""},
        {"UTF-16 BE",
         "\xFE\xFF"
         "\0D\0l\0(\0)\0\r"s,
         "Dl()\r", ""},
        {"UTF-16 LE beyond ASCII",
         "\xFF\xFE"
         "\xB5\0\xAC\x20\x3D\xD8\x00\xDE"s,
         "\xC2\xB5\xE2\x82\xAC\xF0\x9F\x98\x80", ""},
        {"UTF-16 LE, only its mark", "\xFF\xFE", "", ""},
        {"UTF-16 with half a character",
         "\xFF\xFE"
         "D\0l"s,
         "", "is UTF-16 (by its byte-order mark) but ends in half a character"},
        {"UTF-16 with a lone surrogate",
         "\xFF\xFE"
         "D\0\x00\xD8"
         "D\0"s,
         "", "is UTF-16 (by its byte-order mark) but holds half a character at byte 4"},
        {"empty", "", "", ""},
    };
    for (const auto& c : cases) {
        std::string bytes = c.bytes, error;
        EXPECT_EQ(script::decode(bytes, error), std::string_view(c.error).empty()) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        if (error.empty()) {
            EXPECT_EQ(bytes, c.text) << c.what;
        }
    }
}

TEST(ScriptInputTest, FilesThatCannotBeReadSaySoAndFilesThatCanAreRead)
{
    TemporaryFolder folder;
    std::string text, error;
    EXPECT_FALSE(script::readScriptFile(folder.path().string(), text, error));
    EXPECT_EQ(error, "is a folder, not a script");
    EXPECT_FALSE(script::readScriptFile((folder.path() / "none.txt").string(), text, error));
    EXPECT_EQ(error.rfind("cannot be opened: ", 0), 0u) << error;
    const std::string utf16 = folder.file("utf16.txt", std::string("\xFF\xFE"
                                                                   "G\0e\0t\0\r\0",
                                                                   10));
    EXPECT_TRUE(script::readScriptFile(utf16, text, error)) << error;
    EXPECT_EQ(text, "Get\r");
    EXPECT_FALSE(script::readScriptFile(folder.file("long.txt", std::string(3000, 'a')), text, error, 2999));
    EXPECT_EQ(error, "is longer than 2999 bytes, the most a script may hold");
#ifdef __linux__
    // A read that the system fails: /proc/self/mem has nothing at its first address.
    EXPECT_FALSE(script::readScriptFile("/proc/self/mem", text, error));
    EXPECT_EQ(error, "cannot be read: Input/output error");
#endif
#ifndef _WIN32
    // A pipe with a name: no size beforehand, read to its end.
    const std::string fifo = (folder.path() / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << std::string(100000, 'z'); });
    EXPECT_TRUE(script::readScriptFile(fifo, text, error)) << error;
    writer.join();
    EXPECT_EQ(text, std::string(100000, 'z'));
#endif
}
