#pragma once

// A script's text as the runner takes it in: read to its end from a file, a pipe or standard
// input, where a failed read is a failure and never the end; at most kLargestScript bytes, so
// that input which never ends (`yes | mcp2221-run -`) is stopped; and in the encodings Windows
// writes (UTF-8 with or without its byte-order mark, UTF-16 LE or BE with it), given on as UTF-8.
// Line ends (LF, CRLF, a lone CR) stay as they are: the script's reader takes all three.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace script {

// The longest script read, in bytes as it is stored.
inline constexpr std::size_t kLargestScript = std::size_t(256) << 20; // 256 MiB

// A source of bytes: fills `into` with up to `most` bytes and returns how many, 0 at the end,
// or -1 after a failure, which it describes in `error`.
using ReadSome = std::function<std::ptrdiff_t(char* into, std::size_t most, std::string& error)>;

// Reads `source` to its end into `bytes`; `expected` (0 when unknown) is the size to make room
// for at once. False with `error` set after a failed read or once more than `limit` bytes came.
bool readAll(const ReadSome& source, std::size_t expected, std::size_t limit, std::string& bytes, std::string& error);

// The bytes of a script as UTF-8: a UTF-8 byte-order mark removed, UTF-16 (by its mark)
// converted. False with `error` set for UTF-16 that is not well formed.
bool decode(std::string& bytes, std::string& error);

// Appends the code point `point` to `text` in UTF-8.
void appendUtf8(std::string& text, uint32_t point);

// Reads and decodes the script `name` ("-" for standard input). False with a message that does
// not repeat the name ("is a folder, not a script", "cannot be read: Input/output error").
bool readScriptFile(std::string_view name, std::string& text, std::string& error, std::size_t limit = kLargestScript);

} // namespace script
