#include "Script.h"

#include <cctype>
#include <charconv>
#include <cstdio>

namespace script {

namespace {

using calls::Function;
using calls::Kind;

// An argument or an output as written: a number, an array, or `_`.
struct Token
{
    enum Type
    {
        Number,
        Array,
        Blank
    } type = Blank;
    int64_t number = 0;
    std::vector<uint32_t> elements;
};

class Reader
{
public:
    explicit Reader(std::string_view text) : text_(text) {}

    void skipSpace()
    {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r'))
            ++pos_;
    }
    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }
    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++pos_;
        return true;
    }
    bool take(std::string_view word)
    {
        if (text_.substr(pos_, word.size()) != word)
            return false;
        pos_ += word.size();
        return true;
    }

    std::string_view name()
    {
        const std::size_t start = pos_;
        while (!atEnd() && (std::isalnum(static_cast<unsigned char>(peek())) || peek() == '_'))
            ++pos_;
        return text_.substr(start, pos_ - start);
    }

    // What stands here, for a message: the next few characters or "the end of the line".
    std::string here() const
    {
        if (atEnd())
            return "the end of the line";
        std::size_t end = pos_;
        while (end < text_.size() && end - pos_ < 12 && text_[end] != ' ' && text_[end] != '\t')
            ++end;
        std::string quoted(1, '\'');
        quoted.append(text_.substr(pos_, std::max<std::size_t>(end - pos_, 1)));
        quoted += '\'';
        return quoted;
    }

    // A number: decimal, or hexadecimal after $ or 0x, with an optional sign.
    bool number(int64_t& value, std::string& error)
    {
        const bool negative = take('-');
        if (!negative)
            take('+');
        int base = 10;
        if (take('$') || take("0x") || take("0X"))
            base = 16;
        const char* first = text_.data() + pos_;
        const char* last = text_.data() + text_.size();
        uint64_t magnitude = 0;
        const auto [end, status] = std::from_chars(first, last, magnitude, base);
        if (end == first) {
            error = "expected a number at " + here();
            return false;
        }
        pos_ += static_cast<std::size_t>(end - first);
        if (status == std::errc::result_out_of_range || magnitude > (uint64_t(1) << 32)) {
            error = "the number " + std::string(first, end) + " is far too large";
            return false;
        }
        if (!atEnd() && (std::isalnum(static_cast<unsigned char>(peek())) || peek() == '_')) {
            error = "unexpected " + here() + " in a number";
            return false;
        }
        value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
        return true;
    }

    // [hex hex ...], each element at most `digits` hexadecimal digits.
    bool array(std::vector<uint32_t>& elements, std::string& error)
    {
        take('[');
        for (;;) {
            skipSpace();
            if (take(']'))
                return true;
            const char* first = text_.data() + pos_;
            const char* last = text_.data() + text_.size();
            uint32_t element = 0;
            const auto [end, status] = std::from_chars(first, last, element, 16);
            if (end == first) {
                error = atEnd() || peek() == '#' ? "the array has no closing ]"
                                                 : "expected a hexadecimal element or ] at " + here();
                return false;
            }
            if (status == std::errc::result_out_of_range || end - first > 8) {
                error = "the element " + std::string(first, end) + " is far too large";
                return false;
            }
            pos_ += static_cast<std::size_t>(end - first);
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

    bool token(Token& token, std::string& error)
    {
        skipSpace();
        if (take('_')) {
            token.type = Token::Blank;
            return true;
        }
        if (peek() == '[') {
            token.type = Token::Array;
            return array(token.elements, error);
        }
        token.type = Token::Number;
        return number(token.number, error);
    }

    // What is left must be a comment or nothing.
    bool finished()
    {
        skipSpace();
        return atEnd() || peek() == '#';
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

std::string ordinal(std::size_t place)
{
    return "argument " + std::to_string(place + 1);
}

std::string kindName(Kind kind)
{
    return kind == Kind::Words ? "an array of 16-bit values such as [0174 03FF 0000]"
                               : "a byte array such as [00 48 65]";
}

// The elements of an array token as the array's bytes, checking each against its size.
bool toArray(const Token& token, Kind kind, std::vector<uint8_t>& into, std::string& error)
{
    const uint32_t max = kind == Kind::Words ? 0xFFFF : 0xFF;
    into.clear();
    for (std::size_t i = 0; i < token.elements.size(); ++i) {
        const uint32_t element = token.elements[i];
        if (element > max) {
            char text[16];
            std::snprintf(text, sizeof text, "%X", element);
            error = std::string("element ") + std::to_string(i + 1) + " (" + text + ") does not fit in " +
                    (kind == Kind::Words ? "16 bits" : "a byte");
            return false;
        }
        into.push_back(static_cast<uint8_t>(element & 0xFF));
        if (kind == Kind::Words)
            into.push_back(static_cast<uint8_t>(element >> 8));
    }
    return true;
}

std::string elementsWord(Kind kind, std::size_t count)
{
    return std::to_string(count) +
           (kind == Kind::Words ? (count == 1 ? " value" : " values") : (count == 1 ? " byte" : " bytes"));
}

void appendHex(std::string& text, unsigned value, int digits)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        text += kDigits[(value >> shift) & 0xF];
}

void appendArray(std::string& text, Kind kind, const std::vector<uint8_t>& array)
{
    text += '[';
    if (kind == Kind::Words) {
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

} // namespace

std::vector<std::size_t> outputPlaces(Function function)
{
    const calls::FunctionInfo& info = calls::info(function);
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < info.arity; ++i)
        if (info.parameters[i].output)
            places.push_back(i);
    return places;
}

std::optional<Line> readLine(std::string_view text, std::size_t number, std::string& error)
{
    Reader reader(text);
    if (reader.finished())
        return std::nullopt;
    Line line;
    line.number = number;
    if (const std::size_t at = text.find_first_not_of(" \t\r"); text[at] == '@') {
        const std::optional<BenchAction> action = readBenchAction(text.substr(at), error);
        if (!action)
            return std::nullopt;
        line.bench = *action;
        return line;
    }

    const std::string_view name = reader.name();
    if (name.empty()) {
        error = "expected a function name at " + reader.here();
        return std::nullopt;
    }
    const std::optional<Function> function = calls::functionNamed(name);
    if (!function) {
        error = "no library function is called '" + std::string(name) + "'";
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
            if (token.type != Token::Number) {
                error = which + " is a number";
                return std::nullopt;
            }
            if (token.number < parameter.min || token.number > parameter.max) {
                error = which + " is " + std::to_string(token.number) + ", outside " + std::to_string(parameter.min) +
                        " to " + std::to_string(parameter.max);
                return std::nullopt;
            }
            line.arguments.numbers[i] = static_cast<int32_t>(token.number);
        } else if (parameter.output) {
            if (token.type != Token::Blank) {
                error = which + " is filled by the function: write _";
                return std::nullopt;
            }
        } else if (token.type != Token::Array) {
            error = which + " is " + kindName(parameter.kind);
            return std::nullopt;
        }
    }
    // Arrays once all numbers are known: their length may be one of them.
    const std::size_t length = calls::arrayLength(*function, line.arguments.numbers);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const calls::Parameter& parameter = info.parameters[i];
        if (parameter.kind == Kind::Number || parameter.output)
            continue;
        if (!toArray(tokens[i], parameter.kind, line.arguments.arrays[i], error)) {
            error = ordinal(i) + " of " + std::string(name) + ": " + error;
            return std::nullopt;
        }
        if (tokens[i].elements.size() != length) {
            error = ordinal(i) + " of " + std::string(name) + " holds " +
                    elementsWord(parameter.kind, tokens[i].elements.size()) + "; the function takes " +
                    elementsWord(parameter.kind, length);
            return std::nullopt;
        }
    }

    // What it must give back.
    reader.skipSpace();
    if (reader.take("->")) {
        reader.skipSpace();
        int64_t result = 0;
        if (!reader.number(result, error)) {
            error = "after -> " + error;
            return std::nullopt;
        }
        if (result < INT32_MIN || result > INT32_MAX) {
            error = "the result " + std::to_string(result) + " does not fit in 32 bits";
            return std::nullopt;
        }
        line.result = static_cast<int32_t>(result);
        const std::vector<std::size_t> places = outputPlaces(*function);
        while (!reader.finished()) {
            const bool arrayOrBlank = reader.peek() == '[' || reader.peek() == '_';
            if (line.outputs.size() == places.size()) {
                error = arrayOrBlank ? std::string(name) + " fills " + std::to_string(places.size()) +
                                           (places.size() == 1 ? " array" : " arrays") + "; the line gives more"
                                     : "unexpected " + reader.here() + " after the result";
                return std::nullopt;
            }
            const calls::Parameter& parameter = info.parameters[places[line.outputs.size()]];
            const std::string which = "output " + std::to_string(line.outputs.size() + 1) + " of " + std::string(name);
            if (!arrayOrBlank) {
                error = which + " is " + kindName(parameter.kind) + " or _";
                return std::nullopt;
            }
            Token token;
            if (!reader.token(token, error))
                return std::nullopt;
            if (token.type == Token::Blank) {
                line.outputs.emplace_back();
                continue;
            }
            std::vector<uint8_t> array;
            if (!toArray(token, parameter.kind, array, error)) {
                error = which + ": " + error;
                return std::nullopt;
            }
            if (token.elements.size() != length) {
                error = which + " holds " + elementsWord(parameter.kind, token.elements.size()) +
                        "; the function fills " + elementsWord(parameter.kind, length);
                return std::nullopt;
            }
            line.outputs.emplace_back(std::move(array));
        }
        if (!line.outputs.empty() && line.outputs.size() != places.size()) {
            error = std::string(name) + " fills " + std::to_string(places.size()) + " arrays; the line gives " +
                    std::to_string(line.outputs.size());
            return std::nullopt;
        }
    }
    if (!reader.finished()) {
        error = "unexpected " + reader.here() + " after the call";
        return std::nullopt;
    }
    return line;
}

Script read(std::string_view text)
{
    Script script;
    std::size_t number = 0;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        ++number;
        std::string error;
        std::optional<Line> line = readLine(text.substr(start, end - start), number, error);
        if (!error.empty()) {
            script.error = ReadError{number, std::move(error)};
            return script;
        }
        if (line)
            script.lines.push_back(std::move(*line));
        start = end + 1;
    }
    return script;
}

std::string formatArguments(Function function, const calls::Arguments& arguments)
{
    const calls::FunctionInfo& info = calls::info(function);
    std::string text;
    for (std::size_t i = 0; i < info.arity; ++i) {
        if (i != 0)
            text += ", ";
        const calls::Parameter& parameter = info.parameters[i];
        if (parameter.kind == Kind::Number)
            text += std::to_string(arguments.numbers[i]);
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
        appendArray(text, info.parameters[place].kind, arguments.arrays[place]);
    }
    return text;
}

std::string formatAnswer(Function function, int32_t result, const calls::Arguments& arguments)
{
    std::string text = std::to_string(result);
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
    if (record.threw)
        text += "  # the library threw instead of answering";
    else
        text += " -> " + formatAnswer(record.function, record.result, record.arguments);
    return text;
}

std::string formatLine(const Line& line)
{
    if (line.isBench())
        return formatBenchAction(line.bench);
    std::string text(calls::info(line.function).name);
    text += '(' + formatArguments(line.function, line.arguments) + ')';
    if (!line.result)
        return text;
    text += " -> " + std::to_string(*line.result);
    const calls::FunctionInfo& info = calls::info(line.function);
    const std::vector<std::size_t> places = outputPlaces(line.function);
    for (std::size_t i = 0; i < line.outputs.size() && i < places.size(); ++i) {
        text += ' ';
        if (line.outputs[i])
            appendArray(text, info.parameters[places[i]].kind, *line.outputs[i]);
        else
            text += '_';
    }
    return text;
}

} // namespace script
