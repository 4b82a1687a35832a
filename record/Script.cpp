/*
 * Turns lines of text into calls or bench actions and back, and compares a call that was made with
 * what its line expects. Each line gets its own Reader: readAnyLine hands a line that starts with
 * @ to readBenchAction and any other to readCall, which checks the tokens against the function's
 * parameters and fills a Line. The append functions write the forms the Reader takes. Expected
 * outputs are kept in the order of outputPlaces, and reading, writing and comparing all depend on
 * that order. A step that fails leaves its message in `error`.
 */
#include "Script.h"
#include "ScriptInput.h"

#include "wrapper/ChipFacts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace script {

namespace {

using calls::Function;
using calls::Kind;

constexpr std::size_t kQuotedMost = 100; // characters of a line a message quotes

bool isNameCharacter(char c)
{
    // The cast matters for bytes from 0x80 up: as a negative char they would be outside what
    // std::isalnum accepts.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Writes at least `digits` digits, and more when the value needs them: 5 with 2 digits gives 05,
// and 0x12345 with 4 digits gives 12345.
void appendHex(std::string& text, uint64_t value, int digits)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    int needed = 1;
    // The bound of 16 digits keeps the shift below 64 bits, beyond which it would be undefined.
    // Zero still needs one digit.
    while (needed < 16 && (value >> (needed * 4)) != 0)
        ++needed;
    for (int shift = (std::max(digits, needed) - 1) * 4; shift >= 0; shift -= 4)
        text += kDigits[(value >> shift) & 0xF];
}

// The window's form of a number: hexadecimal after `$` with at least `digits` digits where its
// field takes hex (digits > 0), decimal elsewhere and for a negative number.
void appendNumber(std::string& text, int64_t value, int digits)
{
    if (digits > 0 && value >= 0) {
        text += '$';
        appendHex(text, static_cast<uint64_t>(value), digits);
    } else {
        text += std::to_string(value);
    }
}

// How the window writes the argument at `place`: the digits of its hexadecimal form, or 0 for
// decimal. The USB page shows the VID and PID in hex, the I2C page takes the address in hex.
int argumentDigits(Function function, std::size_t place)
{
    switch (function) {
    case Function::SetUsbVidPid:
        return 4;
    case Function::WriteI2cData:
    case Function::ReadI2cData:
        return place == 0 ? 2 : 0;
    default:
        return 0;
    }
}

int resultDigits(Function function)
{
    // Matters for results from 0 up. appendNumber writes a negative one in decimal, so a failed
    // GetUsbVid reads as -1 and not as a hexadecimal number.
    return function == Function::GetUsbVid || function == Function::GetUsbPid ? 4 : 0;
}

// The byte arrays that hold a USB string: 16-bit characters, low byte first.
bool holdsText(Function function)
{
    return function == Function::GetUsbStringManufacturer || function == Function::GetUsbStringDescriptor ||
           function == Function::GetSerialNumber;
}

// A string array as quoted text, when it is one: 16-bit characters, none of them 0, then only
// zero bytes. Returns false, writing nothing, for any other content.
bool appendText(std::string& text, const std::vector<uint8_t>& bytes)
{
    // The text ends at the first zero unit: 48 00 69 00 00 00 00 00 gives a length of 2, and the
    // bytes from index 4 on must then be zero. Anything behind the end would be lost in the quoted
    // form. An array of zeros gives the empty text.
    const std::size_t units = bytes.size() / 2;
    std::size_t length = 0;
    while (length < units && (bytes[2 * length] | bytes[2 * length + 1]) != 0)
        ++length;
    for (std::size_t i = 2 * length; i < bytes.size(); ++i)
        if (bytes[i] != 0)
            return false;
    std::string quoted = "\"";
    for (std::size_t i = 0; i < length; ++i) {
        uint32_t point = bytes[2 * i] | (bytes[2 * i + 1] << 8);
        // A surrogate pair becomes one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
        // = 0x1F600. A low half on its own, or a high half with no low half behind it, has no
        // UTF-8 form, so the array is then not written as a text.
        if (point >= 0xD800 && point < 0xE000) {
            if (point >= 0xDC00 || i + 1 == length)
                return false;
            const uint32_t low = bytes[2 * i + 2] | (bytes[2 * i + 3] << 8);
            if (low < 0xDC00 || low >= 0xE000)
                return false;
            point = 0x10000 + ((point - 0xD800) << 10) + (low - 0xDC00);
            ++i;
        }
        // Reader::text takes a bare quote as the end and a backslash as the start of an escape, so
        // both need a backslash before them. Control characters, 0x7F to 0x9F included, go out as
        // \xNN, which also keeps a line break from splitting the line.
        if (point == '"' || point == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(point);
        } else if (point < 0x20 || (point >= 0x7F && point < 0xA0)) {
            quoted += "\\x";
            appendHex(quoted, point, 2);
        } else {
            appendUtf8(quoted, point);
        }
    }
    text += quoted;
    text += '"';
    return true;
}

void appendArray(std::string& text, Kind kind, const std::vector<uint8_t>& array)
{
    text += '[';
    if (kind == Kind::Words) {
        // An odd last byte is left out instead of being paired with one beyond the end. The low
        // byte comes first in the array, so 74 01 is written as 0174.
        for (std::size_t i = 0; i + 1 < array.size(); i += 2) {
            if (i != 0)
                text += ' ';
            appendHex(text, array[i] | (array[i + 1] << 8), 4);
        }
    } else {
        for (std::size_t i = 0; i < array.size(); ++i) {
            if (i != 0)
                text += ' ';
            appendHex(text, array[i], 2);
        }
    }
    text += ']';
}

void appendOutput(std::string& text, Function function, Kind kind, const std::vector<uint8_t>& array)
{
    // The fallback can simply go on writing because appendText adds nothing to `text` when it
    // returns false.
    if (!holdsText(function) || !appendText(text, array))
        appendArray(text, kind, array);
}

void appendExpected(std::string& text, const Expected& expected, int digits, bool hexOnly)
{
    // Array elements are hexadecimal without a `$`, as Reader::array takes them, while a result
    // needs the `$` to be read as hexadecimal. The value 255 is thus FF in a byte array, $00FF as
    // the result of GetUsbVid, and 255 as the result of most other functions.
    const auto one = [&](int64_t value) {
        if (hexOnly)
            appendHex(text, static_cast<uint64_t>(value), digits);
        else
            appendNumber(text, value, digits);
    };
    switch (expected.form) {
    case Expected::Any:
        text += '_';
        break;
    case Expected::Exact:
        one(expected.low);
        break;
    case Expected::Range:
        one(expected.low);
        text += "..";
        one(expected.high);
        break;
    }
}

void appendExpectedArray(std::string& text, Function function, Kind kind, const ExpectedArray& expected)
{
    if (expected.text) {
        // textBytes gives each element of a text one value, so `low` alone is the byte. Going back
        // to bytes lets an expected text be escaped by the same code as a recorded one.
        std::vector<uint8_t> bytes;
        bytes.reserve(expected.elements.size());
        for (const Expected& element : expected.elements)
            bytes.push_back(static_cast<uint8_t>(element.low));
        appendOutput(text, function, kind, bytes);
        return;
    }
    text += '[';
    for (std::size_t i = 0; i < expected.elements.size(); ++i) {
        if (i != 0)
            text += ' ';
        appendExpected(text, expected.elements[i], kind == Kind::Words ? 4 : 2, true);
    }
    text += ']';
}

// An array's elements as the call left them: a byte each, or a 16-bit value each.
uint32_t elementAt(Kind kind, const std::vector<uint8_t>& array, std::size_t i)
{
    // The caller keeps i below elementCount; there is no check here. In a word array element 1 is
    // made of bytes 2 and 3.
    return kind == Kind::Words ? static_cast<uint32_t>(array[2 * i] | (array[2 * i + 1] << 8)) : array[i];
}

std::size_t elementCount(Kind kind, const std::vector<uint8_t>& array)
{
    return array.size() / calls::elementSize(kind);
}

bool arrayMatches(Kind kind, const ExpectedArray& expected, const std::vector<uint8_t>& made)
{
    // The lengths are compared first, which also keeps elementAt inside `made`. An array recorded
    // from a null pointer is empty and so matches only an expectation without elements.
    if (expected.elements.size() != elementCount(kind, made))
        return false;
    for (std::size_t i = 0; i < expected.elements.size(); ++i)
        if (!expected.elements[i].matches(elementAt(kind, made, i)))
            return false;
    return true;
}

// An argument or an output as written: a number (or a range of them), an array, a text, or `_`.
struct Token
{
    enum Type
    {
        Number,
        Array,
        Text,
        Blank
    } type = Blank;
    Expected number;
    std::vector<Expected> elements; // an array's
    std::vector<uint16_t> units;    // a text's characters
};

// Walks one line from left to right; pos_ moves forward only and never passes the end of the text.
// A take() that fails leaves it in place, so a caller can try one form after another. number(),
// array() and text() may stop midway when they fail, and the line is then given up. The text is
// only viewed and must outlive the Reader.
class Reader
{
public:
    explicit Reader(std::string_view text, bool suggest = true) : text_(text), suggest_(suggest) {}

    // Whether a message is to name the function a wrong name meant (which takes a while).
    bool suggests() const { return suggest_; }

    std::size_t position() const { return pos_; }
    void skipSpace()
    {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t'))
            ++pos_;
    }
    bool atEnd() const { return pos_ >= text_.size(); }
    // Gives a zero character beyond the end, so looking a few places ahead needs no bounds check.
    // A zero byte within the text looks the same; atEnd() tells the two apart.
    char peek(std::size_t ahead = 0) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }
    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++pos_;
        return true;
    }
    bool take(std::string_view word)
    {
        // Near the end substr gives a shorter piece, which compares unequal. It would throw for a
        // position beyond the end, which pos_ does not reach.
        if (text_.substr(pos_, word.size()) != word)
            return false;
        pos_ += word.size();
        return true;
    }

    std::string_view name()
    {
        // Takes nothing and returns an empty view when no name character stands here; readCall
        // tests for that.
        const std::size_t start = pos_;
        while (!atEnd() && isNameCharacter(peek()))
            ++pos_;
        return text_.substr(start, pos_ - start);
    }

    // What stands here, for a message: the next few characters or "the end of the line".
    std::string here() const
    {
        if (atEnd())
            return "the end of the line";
        // Takes up to 12 characters and stops at a blank, but shows at least one, so that a
        // message pointing at a blank still has something to quote.
        std::size_t end = pos_;
        while (end < text_.size() && end - pos_ < 12 && text_[end] != ' ' && text_[end] != '\t')
            ++end;
        return quote(text_.substr(pos_, std::max<std::size_t>(end - pos_, 1)));
    }

    // A number: decimal, or hexadecimal after $ or 0x, with an optional sign.
    bool number(int64_t& value, std::string& error)
    {
        // The sign is taken here because the prefix stands between it and the digits: in -$10 the
        // minus goes first, then the `$`, and digits() makes -16 of the rest.
        const bool negative = take('-');
        if (!negative)
            take('+');
        int base = 10;
        if (take('$') || take("0x") || take("0X"))
            base = 16;
        return digits(value, base, negative, error);
    }

    // A number, or a range of them: LOW..HIGH.
    bool numberOrRange(Expected& expected, std::string& error)
    {
        if (!number(expected.low, error))
            return false;
        // One number is also kept as low and high, so a later check of the bounds need not ask for
        // the form.
        expected.high = expected.low;
        expected.form = Expected::Exact;
        // The digits stop at the first dot, so 3..8 gives 3, the dots and 8. In 3.8 the dots are
        // not found, and the rest is left for the caller to report.
        if (!take(".."))
            return true;
        if (!number(expected.high, error))
            return false;
        return checkRange(expected, false, error);
    }

    // [element element ...]: each hexadecimal, `_`, or LOW..HIGH.
    bool array(std::vector<Expected>& elements, std::string& error)
    {
        // token() has already seen the bracket. An array with nothing in it, [], succeeds with no
        // elements, which is what an I2C write of 0 bytes needs.
        take('[');
        for (;;) {
            skipSpace();
            if (take(']'))
                return true;
            // A # starts a comment, so the array was left open before it. Without this test the
            // message would be about a wrong element.
            if (atEnd() || peek() == '#') {
                error = "the array has no closing ]";
                return false;
            }
            Expected element;
            if (take('_')) {
                element.form = Expected::Any;
            } else {
                if (!hexElement(element.low, error))
                    return false;
                element.high = element.low;
                if (take("..")) {
                    if (!hexElement(element.high, error))
                        return false;
                    element.form = Expected::Range;
                    if (!checkRange(element, true, error))
                        return false;
                }
            }
            // An element must be followed by a blank or the bracket. In [1G] hexElement takes the
            // 1 and stops at the G, which is reported below; otherwise the next round would take
            // it for the start of another element.
            if (atEnd()) {
                error = "the array has no closing ]";
                return false;
            }
            if (peek() != ' ' && peek() != '\t' && peek() != ']') {
                error = "unexpected " + here() + " in an array; its elements are hexadecimal, separated by spaces";
                return false;
            }
            elements.push_back(element);
        }
    }

    // "text": UTF-8 with the escapes \" \\ \xNN, as 16-bit characters.
    bool text(std::vector<uint16_t>& units, std::string& error)
    {
        take('"');
        for (;;) {
            if (atEnd()) {
                error = "the text has no closing \"";
                return false;
            }
            const auto c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"') {
                ++pos_;
                return true;
            }
            uint32_t point = c;
            if (c == '\\') {
                const char escaped = peek(1);
                if (escaped == '"' || escaped == '\\') {
                    point = static_cast<unsigned char>(escaped);
                    pos_ += 2;
                } else if (escaped == 'x' && std::isxdigit(static_cast<unsigned char>(peek(2))) &&
                           std::isxdigit(static_cast<unsigned char>(peek(3)))) {
                    // Exactly two digits are read, so \x41B is an A followed by a B. The value is
                    // a character and not a byte of UTF-8: \xE9 gives the single unit 00E9.
                    std::from_chars(text_.data() + pos_ + 2, text_.data() + pos_ + 4, point, 16);
                    pos_ += 4;
                } else {
                    error = "unexpected " + quote(text_.substr(pos_, 2)) +
                            " in a text: write \\\" for a quote, \\\\ for a backslash, \\xNN for a character";
                    return false;
                }
            } else if (!utf8(point)) {
                error = "the text is not UTF-8 at " + quote(text_.substr(pos_, 1));
                return false;
            }
            // The array is filled with zeros behind its text, so a zero inside the text could not
            // be told from its end.
            if (point == 0) {
                error = "a text ends at its first \\x00; write the array's bytes instead";
                return false;
            }
            // Beyond 16 bits the character becomes a surrogate pair: for 0x1F600, 0xF600 >> 10 is
            // 0x3D and 0xF600 & 0x3FF is 0x200, which gives D83D DE00. Both halves count when
            // textBytes compares the text with the array's size.
            if (point >= 0x10000) {
                units.push_back(static_cast<uint16_t>(0xD800 + ((point - 0x10000) >> 10)));
                units.push_back(static_cast<uint16_t>(0xDC00 + ((point - 0x10000) & 0x3FF)));
            } else {
                units.push_back(static_cast<uint16_t>(point));
            }
        }
    }

    bool token(Token& token, std::string& error)
    {
        // The first character alone decides the type, before anything is known of the parameter
        // the token is for. Whether the type fits is left to readCall, which can then name the
        // argument in its message. What starts like none of the others is read as a number, so a
        // stray letter ends in "expected a number".
        skipSpace();
        if (take('_')) {
            token.type = Token::Blank;
            return true;
        }
        if (peek() == '[') {
            token.type = Token::Array;
            return array(token.elements, error);
        }
        if (peek() == '"') {
            token.type = Token::Text;
            return text(token.units, error);
        }
        token.type = Token::Number;
        return numberOrRange(token.number, error);
    }

    // What is left must be a comment or nothing.
    bool finished()
    {
        skipSpace();
        return atEnd() || peek() == '#';
    }

private:
    bool digits(int64_t& value, int base, bool negative, std::string& error)
    {
        const char* first = text_.data() + pos_;
        const char* last = text_.data() + text_.size();
        uint64_t magnitude = 0;
        // For an unsigned type from_chars takes no minus, so a second sign as in --5 finds no
        // digits. On overflow it still moves `end` behind the last digit, and the message can
        // quote the whole number.
        const auto [end, status] = std::from_chars(first, last, magnitude, base);
        if (end == first) {
            error = "expected a number at " + here();
            return false;
        }
        pos_ += static_cast<std::size_t>(end - first);
        // A coarse limit that lets every 32-bit number through and keeps the negation below within
        // int64_t. The exact range depends on the parameter or the result and is checked in
        // readCall.
        if (status == std::errc::result_out_of_range || magnitude > (uint64_t(1) << 32)) {
            error = "the number " + quote(std::string_view(first, static_cast<std::size_t>(end - first))) +
                    " is far too large";
            return false;
        }
        // Catches digits of the wrong base: 1A without a `$` stops at the A, and taking it as 1
        // would hide the mistake.
        if (!atEnd() && isNameCharacter(peek())) {
            error = "unexpected " + here() + " in a number";
            return false;
        }
        value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
        return true;
    }

    bool hexElement(int64_t& value, std::string& error)
    {
        const char* first = text_.data() + pos_;
        const char* last = text_.data() + text_.size();
        uint32_t element = 0;
        // Elements have neither sign nor prefix. In 0x12 only the 0 is taken here, and array()
        // then reports the x.
        const auto [end, status] = std::from_chars(first, last, element, 16);
        if (end == first) {
            error = "expected a hexadecimal element, _ or ] at " + here();
            return false;
        }
        // More than 8 digits are refused even when leading zeros keep the value small. Whether the
        // element fits a byte or 16 bits is checked later by checkElements, once the parameter is
        // known.
        if (status == std::errc::result_out_of_range || end - first > 8) {
            error = "the element " + quote(std::string_view(first, static_cast<std::size_t>(end - first))) +
                    " is far too large";
            return false;
        }
        pos_ += static_cast<std::size_t>(end - first);
        value = element;
        return true;
    }

    static bool checkRange(Expected& expected, bool hex, std::string& error)
    {
        // Set even when both ends are equal, so 5..5 stays a range. readCall refuses it as an
        // argument, where it wants one plain number.
        expected.form = Expected::Range;
        if (expected.low > expected.high) {
            std::string low, high;
            if (hex) {
                appendHex(low, static_cast<uint64_t>(expected.low), 1);
                appendHex(high, static_cast<uint64_t>(expected.high), 1);
            } else {
                low = std::to_string(expected.low);
                high = std::to_string(expected.high);
            }
            error = "the range " + low + ".." + high + " runs backwards; write its lowest value first";
            return false;
        }
        return true;
    }

    // One UTF-8 character, taken when it is well formed (no overlong form, no surrogate).
    bool utf8(uint32_t& point)
    {
        // Beyond the end peek() gives 0, which is no continuation byte, so a character cut off by
        // the end of the line fails in the loop below.
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(peek(i)); };
        const unsigned char lead = byte(0);
        std::size_t length = 0;
        // The lowest code point that needs this many bytes. C0 AF would decode to 0x2F, which is
        // below 0x80, and is refused as an overlong form.
        uint32_t least = 0;
        if (lead < 0x80) {
            length = 1;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, point = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, point = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, point = lead & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (length == 1) {
            point = lead;
            ++pos_;
            return true;
        }
        for (std::size_t i = 1; i < length; ++i) {
            if ((byte(i) & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (byte(i) & 0x3F);
        }
        if (point < least || point > 0x10FFFF || (point >= 0xD800 && point < 0xE000))
            return false;
        // Moved only once the character is accepted, so after a failure the message of text()
        // still quotes its first byte.
        pos_ += length;
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    bool suggest_ = true;
};

std::string ordinal(std::size_t place)
{
    return "argument " + std::to_string(place + 1);
}

std::string kindName(Function function, Kind kind)
{
    if (kind == Kind::Words)
        return "an array of 16-bit values such as [0174 03FF 0000]";
    return holdsText(function) ? "a byte array such as [4D 00 69 00] or a text such as \"Microchip\""
                               : "a byte array such as [00 48 65]";
}

std::string elementsWord(Kind kind, std::size_t count)
{
    return std::to_string(count) +
           (kind == Kind::Words ? (count == 1 ? " value" : " values") : (count == 1 ? " byte" : " bytes"));
}

// Each element of an array against the size of its kind.
bool checkElements(const std::vector<Expected>& elements, Kind kind, std::string& error)
{
    // Looking at `high` is enough: elements are read without a sign, and `low` is not above it.
    // Elements written as `_` have no value to check.
    const int64_t max = kind == Kind::Words ? 0xFFFF : 0xFF;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Expected& element = elements[i];
        if (element.form != Expected::Any && element.high > max) {
            std::string text;
            appendHex(text, static_cast<uint64_t>(element.high), 1);
            error = "element " + std::to_string(i + 1) + " (" + text + ") does not fit in " +
                    (kind == Kind::Words ? "16 bits" : "a byte");
            return false;
        }
    }
    return true;
}

// A quoted text as the bytes of an array of `length` bytes.
bool textBytes(const std::vector<uint16_t>& units, std::size_t length, std::vector<Expected>& elements,
               std::string& error)
{
    // Each unit takes two bytes, and a full array is allowed: 60 bytes hold 30 units with no zero
    // behind them. A character beyond 16 bits counts as two.
    if (units.size() * 2 > length) {
        error = "the text has " + std::to_string(units.size()) + " characters; the array holds " +
                std::to_string(length / 2);
        return false;
    }
    elements.assign(length, Expected{});
    for (std::size_t i = 0; i < units.size(); ++i) {
        // The low byte comes first, the order appendText reads: unit 20AC gives AC and then 20.
        elements[2 * i].low = elements[2 * i].high = units[i] & 0xFF;
        elements[2 * i + 1].low = elements[2 * i + 1].high = units[i] >> 8;
    }
    return true;
}

constexpr std::size_t kFarOff = 2; // letters a name may be off and still be suggested

// The distance between two names, ignoring case: letters put in, left out, changed or swapped;
// kFarOff + 1 for any distance above kFarOff.
std::size_t nameDistance(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    // The names measured are short (nameMeant takes at most 64 characters): rows on the stack.
    std::array<std::array<std::size_t, 80>, 3> rows{};
    std::size_t* before = rows[0].data();
    std::size_t* previous = rows[1].data();
    std::size_t* current = rows[2].data();
    // A row needs one entry more than b has letters, so b may have at most 79. A longer one counts
    // as too far off.
    if (b.size() >= rows[0].size())
        return kFarOff + 1;
    // Row 0: reaching the first j letters of b from an empty name takes j insertions.
    for (std::size_t j = 0; j <= b.size(); ++j)
        previous[j] = j;
    std::size_t previousLeast = 0;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        std::size_t least = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const bool same = lower(a[i - 1]) == lower(b[j - 1]);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
            // Two neighbouring letters swapped cost 1, counted from the row before the previous
            // one. "Vdi" for "Vid" is thus one letter off, where two changes would make it 2.
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
                current[j] = std::min(current[j], before[j - 2] + 1);
            least = std::min(least, current[j]);
        }
        // No later row comes below the least of the last two: far enough, whatever follows.
        if (std::min(least, previousLeast) > kFarOff)
            return kFarOff + 1;
        previousLeast = least;
        // Turns the rows round by their pointers: `before` gets row i - 1, `previous` the row just
        // filled, and `current` the oldest one to write over. That is why the result is read from
        // `previous` after the loop.
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[b.size()];
}

// The call a line names, with its arguments and what it expects.
std::optional<Line> readCall(Reader& reader, Line& line, std::string& error, LineParts* parts)
{
    // The order of the steps is fixed: the name gives the parameters, the number arguments give
    // the length of the arrays, and that length is needed to check the input arrays and the
    // expected outputs.
    const std::string_view name = reader.name();
    if (name.empty()) {
        error = "expected a function name at " + reader.here();
        return std::nullopt;
    }
    const std::optional<Function> function = calls::functionNamed(name);
    if (!function) {
        error = "no library function is called " + quote(name);
        // nameMeant goes through the whole list of functions, so it is asked only when the Reader
        // is to suggest. read() and check() turn that off once their list of errors is full.
        if (const std::optional<Function> meant = reader.suggests() ? nameMeant(name) : std::nullopt)
            error += "; did you mean " + std::string(calls::info(*meant).name) + "?";
        return std::nullopt;
    }
    line.function = *function;
    const calls::FunctionInfo& info = calls::info(*function);
    reader.skipSpace();
    if (!reader.take('(')) {
        error = "expected ( after " + std::string(name);
        return std::nullopt;
    }

    // The arguments, each checked against its parameter.
    std::vector<Token> tokens;
    reader.skipSpace();
    // An empty argument list is taken here because the loop starts with a token. For the same
    // reason a comma right before the ) is an error.
    if (!reader.take(')')) {
        for (;;) {
            Token token;
            if (!reader.token(token, error))
                return std::nullopt;
            tokens.push_back(std::move(token));
            reader.skipSpace();
            if (reader.take(')'))
                break;
            if (!reader.take(',')) {
                error = "expected , or ) at " + reader.here();
                return std::nullopt;
            }
        }
    }
    const std::size_t callEnd = reader.position();
    // Must come before the loops below, which use a token's place as an index into
    // info.parameters. A line may hold more tokens than there are places.
    if (tokens.size() != info.arity) {
        error = std::string(name) + " takes " + std::to_string(info.arity) +
                (info.arity == 1 ? " argument" : " arguments") + ", not " + std::to_string(tokens.size());
        return std::nullopt;
    }
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const calls::Parameter& parameter = info.parameters[i];
        const Token& token = tokens[i];
        const std::string which = ordinal(i) + " of " + std::string(name);
        if (parameter.kind == Kind::Number) {
            if (token.type != Token::Number || token.number.form != Expected::Exact) {
                error = which + (token.type == Token::Number ? " is one number, not a range" : " is a number");
                return std::nullopt;
            }
            const int64_t value = token.number.low;
            // Compared in 64 bits before the value is narrowed: 256 for a uint8_t parameter is
            // refused against 0 to 255, and the cast below cannot change a value that passed.
            if (value < parameter.min || value > parameter.max) {
                error = which + " is " + std::to_string(value) + ", outside " + std::to_string(parameter.min) + " to " +
                        std::to_string(parameter.max);
                return std::nullopt;
            }
            line.arguments.numbers[i] = static_cast<int32_t>(value);
        } else if (parameter.output) {
            if (token.type != Token::Blank) {
                error = which + " is filled by the function: write _";
                return std::nullopt;
            }
        } else if (token.type != Token::Array) {
            error = which + " is " + kindName(*function, parameter.kind);
            return std::nullopt;
        }
    }
    // An I2C transfer's count as the window could pass it: the grid has 1024 rows.
    if ((*function == Function::WriteI2cData || *function == Function::ReadI2cData) &&
        line.arguments.numbers[2] > mcp2221::kMaxI2cTransfer) {
        // arrayLength would cut such a count down to the most a transfer takes, and the array
        // would then be measured against a length the line does not give.
        error = "argument 3 of " + std::string(name) + " is " + std::to_string(line.arguments.numbers[2]) +
                ", more than the " + std::to_string(mcp2221::kMaxI2cTransfer) + " bytes an I2C transfer takes";
        return std::nullopt;
    }
    // Arrays once all numbers are known: their length may be one of them.
    const std::size_t length = calls::arrayLength(*function, line.arguments.numbers);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const calls::Parameter& parameter = info.parameters[i];
        if (parameter.kind == Kind::Number || parameter.output)
            continue;
        const std::string which = ordinal(i) + " of " + std::string(name);
        const std::vector<Expected>& elements = tokens[i].elements;
        if (!checkElements(elements, parameter.kind, error)) {
            error = which + ": " + error;
            return std::nullopt;
        }
        for (const Expected& element : elements)
            if (element.form != Expected::Exact) {
                error = which + " is given to the function: each element one value, not _ or a range";
                return std::nullopt;
            }
        // For an I2C write the length is the count argument: a count of 3 needs three bytes, and a
        // count of 0 or below needs [].
        if (elements.size() != length) {
            error = which + " holds " + elementsWord(parameter.kind, elements.size()) + "; the function takes " +
                    elementsWord(parameter.kind, length);
            return std::nullopt;
        }
        std::vector<uint8_t>& into = line.arguments.arrays[i];
        into.reserve(length * calls::elementSize(parameter.kind));
        for (const Expected& element : elements) {
            into.push_back(static_cast<uint8_t>(element.low & 0xFF));
            if (parameter.kind == Kind::Words)
                into.push_back(static_cast<uint8_t>(element.low >> 8));
        }
    }

    // What it must give back.
    reader.skipSpace();
    std::size_t answerEnd = callEnd;
    // A line without an arrow expects nothing: its result stays empty, and matches() then has
    // nothing to compare.
    if (reader.take("->")) {
        reader.skipSpace();
        Expected result;
        if (reader.take('_')) {
            result.form = Expected::Any;
        } else if (!reader.numberOrRange(result, error)) {
            error = "after -> " + error;
            return std::nullopt;
        }
        // Numbers up to 2^32 have passed the Reader, but a result is an int32_t. An expectation
        // outside that range could not be met by any call.
        if (result.form != Expected::Any && (result.low < INT32_MIN || result.high > INT32_MAX)) {
            error = "the result " + std::to_string(result.low < INT32_MIN ? result.low : result.high) +
                    " does not fit in 32 bits";
            return std::nullopt;
        }
        line.result = result;
        answerEnd = reader.position();
        const std::vector<std::size_t> places = outputPlaces(*function);
        while (!reader.finished()) {
            const char next = reader.peek();
            const bool arrayOrBlank = next == '[' || next == '_' || next == '"';
            // Tested before `places` is indexed. For a function that fills no arrays it is empty,
            // so whatever follows the result ends here.
            if (line.outputs.size() == places.size()) {
                error = arrayOrBlank ? std::string(name) + " fills " + std::to_string(places.size()) +
                                           (places.size() == 1 ? " array" : " arrays") + "; the line gives more"
                                     : "unexpected " + reader.here() + " after the result";
                return std::nullopt;
            }
            const calls::Parameter& parameter = info.parameters[places[line.outputs.size()]];
            const std::string which = "output " + std::to_string(line.outputs.size() + 1) + " of " + std::string(name);
            // A number is refused before it is read as a token, and a quoted text is taken only
            // for functions whose arrays hold one.
            if (!arrayOrBlank || (next == '"' && !holdsText(*function))) {
                error = which + " is " + kindName(*function, parameter.kind) + " or _";
                return std::nullopt;
            }
            Token token;
            if (!reader.token(token, error))
                return std::nullopt;
            answerEnd = reader.position();
            if (token.type == Token::Blank) {
                // An empty entry stands for `_`. It keeps its place in the order, so the outputs
                // behind it still belong to the right arrays.
                line.outputs.emplace_back();
                continue;
            }
            ExpectedArray expected;
            if (token.type == Token::Text) {
                expected.text = true;
                if (!textBytes(token.units, length, expected.elements, error)) {
                    error = which + ": " + error;
                    return std::nullopt;
                }
            } else {
                if (!checkElements(token.elements, parameter.kind, error)) {
                    error = which + ": " + error;
                    return std::nullopt;
                }
                if (token.elements.size() != length) {
                    error = which + " holds " + elementsWord(parameter.kind, token.elements.size()) +
                            "; the function fills " + elementsWord(parameter.kind, length);
                    return std::nullopt;
                }
                expected.elements = std::move(token.elements);
            }
            line.outputs.emplace_back(std::move(expected));
        }
        // Outputs come all or not at all: for a function that fills three arrays, one or two are
        // an error, and `_` marks those that do not matter. formatUpdatedAnswer relies on this
        // when it takes missing outputs for a line that gave none.
        if (!line.outputs.empty() && line.outputs.size() != places.size()) {
            error = std::string(name) + " fills " + std::to_string(places.size()) + " arrays; the line gives " +
                    std::to_string(line.outputs.size());
            return std::nullopt;
        }
    }
    // After an arrow the loop above has already reached the end or a comment, so this catches text
    // behind a call without one, as in a line where the arrow was forgotten.
    if (!reader.finished()) {
        error = "unexpected " + reader.here() + " after the call";
        return std::nullopt;
    }
    // Written only for a line that could be read. Both positions are counted in the line's text:
    // behind the ) and behind the last part of the answer. Without an arrow they are equal; a
    // comment lies beyond both.
    if (parts != nullptr)
        *parts = LineParts{callEnd, answerEnd};
    // Empties the caller's `line`, which must not be used after a success.
    return std::move(line);
}

// A line of any kind. Beyond the lines a message names, only whether it can be read counts.
std::optional<Line> readAnyLine(std::string_view text, std::size_t number, std::string& error, LineParts* parts,
                                bool named)
{
    Reader reader(text, named);
    // A blank line or a comment gives nullopt and leaves `error` as it was, while a line that
    // cannot be read gives nullopt with a message. A caller must pass an empty `error` to tell the
    // two apart.
    if (reader.finished())
        return std::nullopt;
    Line line;
    line.number = number;
    // The test above has ruled out a line of blanks, so a character is found and text[at] is
    // valid.
    if (const std::size_t at = text.find_first_not_of(" \t"); text[at] == '@') {
        const std::optional<BenchAction> action = readBenchAction(text.substr(at), error);
        if (!action)
            return std::nullopt;
        line.kind = Line::Bench;
        line.bench = *action;
        // A bench action gives no answer, so both positions lie at the end of the text, behind any
        // comment.
        if (parts)
            parts->callEnd = parts->answerEnd = text.size();
        return line;
    }
    return readCall(reader, line, error, parts);
}

} // namespace

std::string quote(std::string_view text)
{
    // At most kQuotedMost characters between the quotes, escapes counted as they are shown, so a
    // line of unprintable bytes is not quoted four times as long.
    std::string quoted = "'";
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::string piece;
        if (c == '\r') {
            piece = "\\r";
        } else if (c == '\n') {
            piece = "\\n";
        } else if (c == '\t') {
            piece = "\\t";
        } else if (c < 0x20 || c >= 0x7F) {
            // Bytes from 0x7F up are escaped one by one, so a UTF-8 character appears as its bytes
            // and the cut below does not leave half of one unescaped.
            piece = "\\x";
            appendHex(piece, c, 2);
        } else {
            piece = static_cast<char>(c);
        }
        // The 1 taken off is the opening quote. A piece goes in whole or not at all: with 98
        // characters written, an escape of four no longer fits and the text ends in dots.
        if (quoted.size() - 1 + piece.size() > kQuotedMost)
            break;
        quoted += piece;
    }
    if (i < text.size())
        quoted += "...";
    quoted += '\'';
    return quoted;
}

std::optional<Function> nameMeant(std::string_view name)
{
    if (name.empty() || name.size() > 64)
        return std::nullopt;
    std::optional<Function> best;
    std::size_t bestDistance = kFarOff + 1;
    for (std::size_t i = 0; i < calls::kFunctions.size(); ++i) {
        const std::string_view candidate = calls::kFunctions[i].name;
        // A difference in length of more than kFarOff already means more letters put in or left
        // out than are allowed, so the slower measuring is spared. The sizes are added because an
        // unsigned subtraction could wrap round.
        if (candidate.size() + kFarOff < name.size() || name.size() + kFarOff < candidate.size())
            continue;
        const bool sameLetters =
            std::equal(name.begin(), name.end(), candidate.begin(), candidate.end(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            });
        // nameDistance ignores case as well and would give 0 here; returning at once spares the
        // rest of the search.
        if (sameLetters)
            return static_cast<Function>(i);
        const std::size_t distance = nameDistance(name, candidate);
        // Strictly nearer, so of two equally near names the earlier one in the library's order
        // wins. The starting value of kFarOff + 1 keeps farther names out, and the result stays
        // empty when no name is near enough.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<Function>(i);
        }
    }
    return best;
}

// Ties a line's outputs to the arguments: with a number first and two output buffers behind it
// this gives 1 and 2, and the line's first output then belongs to argument place 1.
std::vector<std::size_t> outputPlaces(Function function)
{
    const calls::FunctionInfo& info = calls::info(function);
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < info.arity; ++i)
        if (info.parameters[i].output)
            places.push_back(i);
    return places;
}

std::optional<Line> readLine(std::string_view text, std::size_t number, std::string& error, LineParts* parts)
{
    // Passes true so that a wrong function name always comes with a suggestion; with a single line
    // its cost does not add up.
    return readAnyLine(text, number, error, parts, true);
}

Script read(std::string_view text)
{
    Script script;
    forEachLine(text, [&](std::size_t number, std::string_view content) {
        std::string error;
        // Once kNamed errors are listed, later ones are only counted and their messages thrown
        // away, so looking for a suggestion would be wasted.
        std::optional<Line> line =
            readAnyLine(content, number, error, nullptr, script.errors.first.size() < ReadErrors::kNamed);
        if (!error.empty()) {
            if (script.errors.first.size() < ReadErrors::kNamed)
                script.errors.first.push_back(ReadError{number, std::move(error)});
            ++script.errors.count;
        } else if (line) {
            // Lines that can be read are kept even when others have errors, so a caller must look
            // at the errors before using them. Blank lines and comments are left out, and each
            // Line carries its own number in the text.
            script.lines.push_back(std::move(*line));
        }
        return true;
    });
    return script;
}

ReadErrors check(std::string_view text)
{
    ReadErrors errors;
    std::string error;
    forEachLine(text, [&](std::size_t number, std::string_view content) {
        // One string serves all lines, so it must be emptied each time: a message left from an
        // earlier line would make the next blank one count as an error.
        error.clear();
        readAnyLine(content, number, error, nullptr, errors.first.size() < ReadErrors::kNamed);
        if (!error.empty()) {
            if (errors.first.size() < ReadErrors::kNamed)
                errors.first.push_back(ReadError{number, error});
            ++errors.count;
        }
        return true;
    });
    return errors;
}

std::string formatArguments(Function function, const calls::Arguments& arguments)
{
    // Output arrays are written as `_` whatever they hold, because that is what readCall demands
    // in their place; their content belongs to the answer. SetUsbVidPid with 18 and 255 gives
    // $0012, $00FF.
    const calls::FunctionInfo& info = calls::info(function);
    std::string text;
    for (std::size_t i = 0; i < info.arity; ++i) {
        if (i != 0)
            text += ", ";
        const calls::Parameter& parameter = info.parameters[i];
        if (parameter.kind == Kind::Number)
            appendNumber(text, arguments.numbers[i], argumentDigits(function, i));
        else if (parameter.output)
            text += '_';
        else
            appendArray(text, parameter.kind, arguments.arrays[i]);
    }
    return text;
}

std::string formatOutputs(Function function, const calls::Arguments& arguments)
{
    const calls::FunctionInfo& info = calls::info(function);
    std::string text;
    for (const std::size_t place : outputPlaces(function)) {
        if (!text.empty())
            text += ' ';
        appendOutput(text, function, info.parameters[place].kind, arguments.arrays[place]);
    }
    return text;
}

std::string formatResult(Function function, int32_t result)
{
    std::string text;
    appendNumber(text, result, resultDigits(function));
    return text;
}

std::string formatAnswer(Function function, int32_t result, const calls::Arguments& arguments)
{
    std::string text = formatResult(function, result);
    // After a negative result the outputs are left out, so a line written from a failed call
    // expects its result and nothing of the arrays.
    if (result >= 0 && !outputPlaces(function).empty())
        text += ' ' + formatOutputs(function, arguments);
    return text;
}

std::string formatCall(const calls::CallRecord& record)
{
    if (record.isBench())
        return formatBenchAction(record.bench);
    std::string text(calls::info(record.function).name);
    text += '(' + formatArguments(record.function, record.arguments) + ')';
    // A call that threw gets a comment instead of an arrow. Read back, the line is a call without
    // an expectation, and the 0 kept as its result does not pass for an answer.
    if (record.threw)
        text += "  # the library threw instead of answering";
    else
        text += " -> " + formatAnswer(record.function, record.result, record.arguments);
    return text;
}

std::string formatExpectation(const Line& line)
{
    // The empty text stands for "nothing expected"; formatLine tests the result itself so that no
    // arrow is written before it.
    if (!line.result || line.isBench())
        return {};
    std::string text;
    appendExpected(text, *line.result, resultDigits(line.function), false);
    const calls::FunctionInfo& info = calls::info(line.function);
    const std::vector<std::size_t> places = outputPlaces(line.function);
    // The second bound keeps places[i] valid for a Line that was not filled by readCall and holds
    // more outputs than the function fills.
    for (std::size_t i = 0; i < line.outputs.size() && i < places.size(); ++i) {
        text += ' ';
        if (line.outputs[i])
            appendExpectedArray(text, line.function, info.parameters[places[i]].kind, *line.outputs[i]);
        else
            text += '_';
    }
    return text;
}

std::string formatLine(const Line& line)
{
    if (line.isBench())
        return formatBenchAction(line.bench);
    // The line is built anew from its values: spacing, the way a number was typed and a comment
    // behind the call are not carried over.
    std::string text(calls::info(line.function).name);
    text += '(' + formatArguments(line.function, line.arguments) + ')';
    if (line.result)
        text += " -> " + formatExpectation(line);
    return text;
}

bool matches(const Line& line, const calls::CallRecord& made)
{
    if (line.isBench())
        return true; // a bench action gives nothing back
    // Compares the answer only; that `made` is a call of this line's function is up to the caller.
    // Without an expected result any result passes.
    if (line.result && !line.result->matches(made.result))
        return false;
    const calls::FunctionInfo& info = calls::info(line.function);
    const std::vector<std::size_t> places = outputPlaces(line.function);
    for (std::size_t i = 0; i < line.outputs.size() && i < places.size(); ++i)
        if (line.outputs[i] &&
            !arrayMatches(info.parameters[places[i]].kind, *line.outputs[i], made.arguments.arrays[places[i]]))
            return false;
    return true;
}

std::string formatUpdatedAnswer(const Line& line, const calls::CallRecord& made)
{
    if (!line.result)
        return formatAnswer(line.function, made.result, made.arguments);
    std::string text;
    // An expectation that held keeps its form: with 0..5 a result of 3 leaves the range as it is,
    // while a result of 7 replaces it by 7.
    if (line.result->matches(made.result))
        appendExpected(text, *line.result, resultDigits(line.function), false);
    else
        text += formatResult(line.function, made.result);
    const std::vector<std::size_t> places = outputPlaces(line.function);
    // A failed call gets its result alone; outputs the line expected are dropped from the new
    // answer.
    if (made.result < 0 || places.empty())
        return text;
    const calls::FunctionInfo& info = calls::info(line.function);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Kind kind = info.parameters[places[i]].kind;
        const std::vector<uint8_t>& array = made.arguments.arrays[places[i]];
        text += ' ';
        // The line gave a result but no outputs, so the arrays are added as the call left them.
        if (i >= line.outputs.size()) {
            appendOutput(text, line.function, kind, array);
        } else if (!line.outputs[i]) {
            text += '_';
        } else if (arrayMatches(kind, *line.outputs[i], array)) {
            appendExpectedArray(text, line.function, kind, *line.outputs[i]);
        } else if (line.outputs[i]->text || line.outputs[i]->elements.size() != elementCount(kind, array)) {
            // A text that no longer holds is replaced as a whole, since its single bytes mean
            // little. An array of another length is replaced too, because the loop below needs an
            // element of the call for each one of the line.
            appendOutput(text, line.function, kind, array);
        } else {
            // Element by element: what the author left open or bounded stays, where it held.
            ExpectedArray kept = *line.outputs[i];
            // For example, [10..20 05] against the bytes 15 and 06 becomes [10..20 06]: the range
            // held and stays, the second element takes the new value.
            for (std::size_t j = 0; j < kept.elements.size(); ++j) {
                const int64_t value = elementAt(kind, array, j);
                if (!kept.elements[j].matches(value))
                    kept.elements[j] = Expected{Expected::Exact, value, value};
            }
            appendExpectedArray(text, line.function, kind, kept);
        }
    }
    return text;
}

std::string synopsis(Function function)
{
    const calls::FunctionInfo& info = calls::info(function);
    const std::array<std::string_view, calls::kMaxArguments> names = calls::parameterNames(function);
    // SetUsbVidPid comes out as SetUsbVidPid($vid, $pid) -> result, in the same notation a script
    // line uses, with names in place of values.
    std::string text(info.name);
    text += '(';
    std::string outputs;
    for (std::size_t i = 0; i < info.arity; ++i) {
        if (i != 0)
            text += ", ";
        const calls::Parameter& parameter = info.parameters[i];
        const std::string name(names[i]);
        if (parameter.kind == Kind::Number) {
            text += (argumentDigits(function, i) > 0 ? "$" : "") + name;
        } else if (parameter.output) {
            text += '_';
            // Collected apart because outputs are named behind the result, while their place among
            // the arguments shows `_`. Quotes mark an array that may be given as a text, brackets
            // any other.
            outputs += holdsText(function) ? " \"" + name + "\"" : " [" + name + "]";
        } else {
            text += '[' + name + ']';
        }
    }
    text += ") -> ";
    // The same two functions for which resultDigits gives hexadecimal digits; a change to one
    // place needs the other changed as well.
    if (function == Function::GetUsbVid)
        text += "$vid";
    else if (function == Function::GetUsbPid)
        text += "$pid";
    else
        text += "result";
    return text + outputs;
}

} // namespace script
