/*
 * Takes in bytes through a callback, stops them at a limit and turns them into UTF-8 in the same
 * string. readScriptFile opens the file or takes stdin and wraps fread in a ReadSome for readAll;
 * decode then goes by the byte-order mark and leaves UTF-16 to fromUtf16, which builds its result
 * with appendUtf8. A failure comes back as false with a phrase that lacks its subject, so a caller
 * can put the script's name before it.
 */
#include "ScriptInput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace script {

namespace {

std::string sizeText(std::size_t bytes)
{
    if (bytes >= (std::size_t(1) << 20) && bytes % (std::size_t(1) << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

bool fromUtf16(std::string& bytes, bool bigEndian, std::string& error)
{
    if (bytes.size() % 2 != 0) {
        error = "is UTF-16 (by its byte-order mark) but ends in half a character";
        return false;
    }
    const auto unitAt = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<uint32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    std::string text;
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 2; i < bytes.size(); i += 2) {
        uint32_t point = unitAt(i);
        if (point >= 0xD800 && point < 0xE000) {
            // A low half that comes first, or a high half with no unit after it, leaves `low` at
            // 0, which the next test refuses.
            const uint32_t low = point < 0xDC00 && i + 3 < bytes.size() ? unitAt(i + 2) : 0;
            if (low < 0xDC00 || low >= 0xE000) {
                error = "is UTF-16 (by its byte-order mark) but holds half a character at byte " + std::to_string(i);
                return false;
            }
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the extra step of `i` then
            // skips the low half.
            point = 0x10000 + ((point - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        appendUtf8(text, point);
    }
    // Swapped in after the whole text has converted, so a refused text leaves `bytes` as it was.
    bytes.swap(text);
    return true;
}

} // namespace

// The lead byte tells the length and holds the top bits, the others hold 6 bits apiece: 0xE9
// becomes C3 A9. `point` must be no surrogate and at most 0x10FFFF, which fromUtf16 ensures.
void appendUtf8(std::string& text, uint32_t point)
{
    if (point < 0x80) {
        text += static_cast<char>(point);
    } else if (point < 0x800) {
        text += static_cast<char>(0xC0 | (point >> 6));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        text += static_cast<char>(0xE0 | (point >> 12));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (point >> 18));
        text += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    }
}

bool readAll(const ReadSome& source, std::size_t expected, std::size_t limit, std::string& bytes, std::string& error)
{
    bytes.clear();
    // Room for the expected size and one byte more, to see the end without growing; beyond it
    // by half again each time, so that growing never holds more than 2.5 times the text.
    bytes.reserve(std::min(expected, limit) + 1);
    std::size_t size = 0;
    for (;;) {
        // `size` is at most `limit` here, so the new capacity is larger than `size` and the source
        // is not asked for 0 bytes, whose answer would look like the end.
        if (size == bytes.capacity())
            bytes.reserve(std::min(limit + 1, size + size / 2 + 65536));
        bytes.resize(bytes.capacity());
        const std::ptrdiff_t got = source(bytes.data() + size, bytes.size() - size, error);
        if (got < 0) {
            bytes.clear();
            return false;
        }
        size += static_cast<std::size_t>(got);
        bytes.resize(size);
        // The string may have more capacity than was reserved, so one read can go past the limit;
        // exactly `limit` bytes are still accepted.
        if (size > limit) {
            bytes.clear();
            bytes.shrink_to_fit();
            error = "is longer than " + sizeText(limit) + ", the most a script may hold";
            return false;
        }
        if (got == 0)
            return true;
    }
}

bool decode(std::string& bytes, std::string& error)
{
    const auto starts = [&](std::string_view mark) { return std::string_view(bytes).substr(0, mark.size()) == mark; };
    if (starts("\xEF\xBB\xBF")) {
        bytes.erase(0, 3);
        return true;
    }
    if (starts("\xFF\xFE"))
        return fromUtf16(bytes, false, error);
    if (starts("\xFE\xFF"))
        return fromUtf16(bytes, true, error);
    return true;
}

bool readScriptFile(std::string_view name, std::string& text, std::string& error, std::size_t limit)
{
    std::FILE* file = stdin;
    // Stays empty for stdin, which is therefore not closed here.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> owned(nullptr, &std::fclose);
    std::size_t expected = 0;
    if (name == "-") {
#ifdef _WIN32
        // Text mode would turn CRLF into LF and upset UTF-16, where the bytes 0D and 0A are halves
        // of units.
        _setmode(_fileno(stdin), _O_BINARY);
#endif
    } else {
        const std::filesystem::path path{std::string(name)}; // as fopen takes it
        std::error_code failure;
        // Asked before fopen, which on POSIX systems can open a folder for reading, so that the
        // failure would come at the read.
        if (std::filesystem::is_directory(path, failure)) {
            error = "is a folder, not a script";
            return false;
        }
        errno = 0;
        owned.reset(std::fopen(std::string(name).c_str(), "rb"));
        if (!owned) {
            error = std::string("cannot be opened: ") + std::strerror(errno);
            return false;
        }
        file = owned.get();
        // The size is a hint: a pipe leaves it at 0, and a file that has grown is still read to
        // its end.
        if (std::filesystem::is_regular_file(path, failure)) {
            const std::uintmax_t size = std::filesystem::file_size(path, failure);
            if (!failure)
                expected = static_cast<std::size_t>(std::min<std::uintmax_t>(size, limit));
        }
    }
    const ReadSome source = [file](char* into, std::size_t most, std::string& message) -> std::ptrdiff_t {
        errno = 0;
        const std::size_t got = std::fread(into, 1, most, file);
        // fread returns 0 at the end and on a failure alike; ferror tells them apart.
        if (got == 0 && std::ferror(file)) {
            message = std::string("cannot be read: ") + (errno != 0 ? std::strerror(errno) : "a read failed");
            return -1;
        }
        return static_cast<std::ptrdiff_t>(got);
    };
    return readAll(source, expected, limit, text, error) && decode(text, error);
}

} // namespace script
