/*
 * Turns bench lines of a script into BenchAction values and back into text, with one table giving
 * each kind its name and its number of arguments. Reading cuts off the comment, looks the name up,
 * splits the bracketed text at commas and checks the count before a switch fills the action's
 * fields. Writing runs a matching switch the other way, so a kind with arguments needs a table row
 * and a case in both switches, or its lines no longer read back as the same action. The small
 * readers return false and put a message in `error`, and the first failure ends the reading.
 */
#include "BenchAction.h"

#include "Calls.h"
#include "Script.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

namespace script {

namespace {

struct KindInfo
{
    BenchKind kind;
    std::string_view name; // with its @
    // Compared with the number of arguments found before readArguments indexes them, so it must
    // cover the highest index used there.
    std::size_t arity;
};

// Lookups search by kind or by name, so the order of rows shows only in the list of names in an
// error message. The size must equal the number of rows: a larger one would add a blank row, whose
// empty name would match a line such as "()".
constexpr std::array<KindInfo, 11> kKinds{{
    {BenchKind::Unplug, "@Unplug", 0},
    {BenchKind::PlugIn, "@PlugIn", 0},
    {BenchKind::FromOutside, "@FromOutside", 2},
    {BenchKind::Edge, "@Edge", 1},
    {BenchKind::AdcInput, "@AdcInput", 2},
    {BenchKind::NothingAcknowledges, "@NothingAcknowledges", 1},
    {BenchKind::RealBusTime, "@RealBusTime", 1},
    {BenchKind::PlanFault, "@PlanFault", 3},
    {BenchKind::ClearFaults, "@ClearFaults", 0},
    {BenchKind::FactorySettings, "@FactorySettings", 0},
    {BenchKind::EepromByte, "@EepromByte", 2},
}};

// The place in this array is the stored level, so the order must stay that of kSignal (0), kLow
// (1) and kHigh (2).
constexpr std::array<std::string_view, 3> kLevels{"Signal", "Low", "High"};

const KindInfo* kindInfo(BenchKind kind)
{
    for (const KindInfo& info : kKinds)
        if (info.kind == kind)
            return &info;
    // BenchKind::None has no row and ends here; benchName turns that into an empty name.
    return nullptr;
}

// The result is a view into the caller's characters, not a copy, so the text must outlive it.
// Dropping '\r' lets a line with a Windows ending read like any other.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// A piece of a line as a message quotes it, never more than 40 characters of it: a message,
// however many of its characters must be written as \xNN, stays short.
std::string quoteShort(std::string_view text)
{
    constexpr std::size_t kMost = 40;
    // Cut before quoting, so that an escaped character is never split in the middle.
    std::string quoted = quote(text.substr(0, kMost));
    // The dots go in before the last character of the quoted text, which keeps the closing quote
    // at the end. A text of exactly 40 characters gets none.
    if (text.size() > kMost)
        quoted.insert(quoted.size() - 1, "...");
    return quoted;
}

// Only the low eight bits are written, so a value or a range end outside 0 to 255 would show as
// another number.
std::string hexByte(int32_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "$%02X", static_cast<unsigned>(value) & 0xFFu);
    return text;
}

// For values of 0 and up: 50 gives "0.050 V". kAdcWave is negative and has to be handled before
// this is called.
std::string volts(int32_t millivolts)
{
    char text[24];
    std::snprintf(text, sizeof text, "%d.%03d V", millivolts / 1000, millivolts % 1000);
    return text;
}

// A whole argument as a number: decimal, or hexadecimal after $ or 0x, with an optional sign.
// `hex`: the range is named in hexadecimal, as the log writes such numbers.
bool number(std::string_view text, int64_t min, int64_t max, const std::string& what, int32_t& value,
            std::string& error, bool hex = false)
{
    // `min` and `max` must lie within 32 bits, because the result is narrowed after the range
    // check. `value` is written only on success.
    std::string_view digits = text;
    const bool negative = !digits.empty() && digits.front() == '-';
    // The sign comes before the base prefix, so "-$10" is -16. A second sign, or one after the
    // prefix, is refused below, since from_chars takes no sign for an unsigned type.
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
        digits.remove_prefix(1);
    int base = 10;
    if (!digits.empty() && digits.front() == '$') {
        digits.remove_prefix(1);
        base = 16;
    } else if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
        base = 16;
    }
    uint64_t magnitude = 0;
    // The whole text must be used up: "12a" stops at the "a" and is refused. A number too large
    // for 64 bits fails here too, as does a prefix with no digits after it.
    const auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    if (digits.empty() || end != digits.data() + digits.size() || status != std::errc()) {
        error = what + " is a number, not " + quoteShort(text);
        return false;
    }
    // Huge magnitudes are clamped before the conversion to a signed type, which could not hold all
    // of them. Anything above 2^40 is outside every 32-bit range anyway, so the check below still
    // refuses it.
    const int64_t signedValue = magnitude > (uint64_t(1) << 40)
                                    ? (negative ? INT64_MIN : INT64_MAX)
                                    : (negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude));
    if (signedValue < min || signedValue > max) {
        // As written, unless it is a long run of digits.
        const std::string shown = text.size() <= 24 ? std::string(text) : std::to_string(signedValue);
        error = what + " is " + shown + ", outside " +
                (hex ? hexByte(static_cast<int32_t>(min)) + " to " + hexByte(static_cast<int32_t>(max))
                     : std::to_string(min) + " to " + std::to_string(max));
        return false;
    }
    value = static_cast<int32_t>(signedValue);
    return true;
}

// One of `words`, by its place.
template <std::size_t N>
bool word(std::string_view text, const std::array<std::string_view, N>& words, const std::string& what, int32_t& value,
          std::string& error)
{
    // The match is exact, capitals included.
    for (std::size_t i = 0; i < N; ++i)
        if (text == words[i]) {
            value = static_cast<int32_t>(i);
            return true;
        }
    std::string choices;
    // Three words read "Signal, Low or High", two read "Rising or Falling".
    for (std::size_t i = 0; i < N; ++i)
        choices += (i == 0 ? "" : i + 1 == N ? " or " : ", ") + std::string(words[i]);
    error = what + " is " + choices + ", not " + quoteShort(text);
    return false;
}

// "GP2" or "ADC1": the prefix and a number from `first` up to `first + count - 1`; the place
// counts from 0.
bool numbered(std::string_view text, std::string_view prefix, int32_t first, int32_t count, const std::string& what,
              int32_t& place, std::string& error)
{
    // Exactly one digit may follow the prefix, so "GP10" is refused and the highest number must
    // not exceed 9. With `first` 1, "ADC3" gives place 2. Another character in the digit's place
    // gives an `n` out of range.
    if (text.size() == prefix.size() + 1 && text.substr(0, prefix.size()) == prefix) {
        const int32_t n = text.back() - '0';
        if (n >= first && n < first + count) {
            place = n - first;
            return true;
        }
    }
    error = what + " is " + std::string(prefix) + std::to_string(first) + " to " + std::string(prefix) +
            std::to_string(first + count - 1) + ", not " + quoteShort(text);
    return false;
}

// "1.200 V", "1.2V", "0 V" or "1200 mV": whole millivolts, 0 to Vdd.
bool millivolts(std::string_view text, int32_t& value, std::string& error)
{
    const std::string what = "the voltage";
    std::string_view rest = text;
    std::size_t at = 0;
    int64_t whole = 0;
    // At most nine digits are taken, which keeps the sums far from overflow. A tenth stays in the
    // text and is then refused as part of the unit.
    while (at < rest.size() && rest[at] >= '0' && rest[at] <= '9' && at < 9)
        whole = whole * 10 + (rest[at++] - '0');
    const bool hasWhole = at > 0;
    int64_t thousandths = 0;
    std::size_t decimals = 0;
    if (at < rest.size() && rest[at] == '.') {
        ++at;
        while (at < rest.size() && rest[at] >= '0' && rest[at] <= '9') {
            // A fourth decimal is refused rather than rounded, even if it is a zero.
            if (++decimals > 3) {
                error = what + " " + quoteShort(text) + " has more than three decimals";
                return false;
            }
            thousandths = thousandths * 10 + (rest[at++] - '0');
        }
    }
    // Pads the decimals to thousandths: "1.2" has read 2 with one decimal, and two more steps make
    // it 200.
    for (std::size_t d = decimals; d < 3; ++d)
        thousandths *= 10;
    const std::string_view unit = trimmed(rest.substr(at));
    int64_t total = 0;
    // Digits on either side of the point are enough, so ".5 V" is 500 mV. A sign is not a digit,
    // so a negative voltage ends here.
    if (!hasWhole && decimals == 0) {
        error = what + " is in volts (1.200 V) or millivolts (1200 mV), or Wave, not " + quoteShort(text);
        return false;
    }
    if (unit == "V") {
        // The unit is required, a bare "0" being refused, while the space before it is optional.
        // Here "1.2V" gives 1 * 1000 + 200 = 1200.
        total = whole * 1000 + thousandths;
    } else if (unit == "mV" && decimals == 0 && rest.find('.') == std::string_view::npos) {
        total = whole;
    } else {
        error = what + " is in volts (1.200 V) or whole millivolts (1200 mV), not " + quoteShort(text);
        return false;
    }
    // The supply voltage itself, 3300 mV, is still allowed.
    if (total > kMaxMillivolts) {
        error = what + " " + quoteShort(text) + " is above the supply, " + volts(kMaxMillivolts);
        return false;
    }
    value = static_cast<int32_t>(total);
    return true;
}

// Needs `action.kind` set and the argument count already checked. On failure some fields may have
// been filled, so the caller must drop the action.
bool readArguments(BenchAction& action, const std::vector<std::string_view>& arguments, std::string& error)
{
    const std::string name(benchName(action.kind));
    const auto of = [&](const char* what) { return std::string(what) + " of " + name; };
    switch (action.kind) {
    case BenchKind::FromOutside:
        // && stops at the first bad argument, so its message is not overwritten by the next one's.
        return numbered(arguments[0], "GP", 0, kPins, of("the pin"), action.target, error) &&
               word(arguments[1], kLevels, of("the level"), action.value, error);
    case BenchKind::Edge: {
        int32_t falling = 0;
        if (!word(arguments[0], std::array<std::string_view, 2>{"Rising", "Falling"}, of("the edge"), falling, error))
            return false;
        // word gives the place in the list, where Rising is 0, while the action stores 1 for
        // rising; hence the swap. RealBusTime does the same with On and Off.
        action.value = falling == 0 ? 1 : 0;
        return true;
    }
    case BenchKind::AdcInput:
        if (!numbered(arguments[0], "ADC", 1, kAdcChannels, of("the input"), action.target, error))
            return false;
        if (arguments[1] == "Wave") {
            action.value = kAdcWave;
            return true;
        }
        if (!millivolts(arguments[1], action.value, error)) {
            // millivolts does not know the action's name, so it is added to the message here.
            error = error + " (" + name + ")";
            return false;
        }
        return true;
    case BenchKind::NothingAcknowledges:
        if (arguments[0] == "None") {
            action.target = kNoAddress;
            return true;
        }
        if (!number(arguments[0], 0, kMaxAddress, of("the address"), action.target, error, true)) {
            // Recognises number's message by its wording, to offer None as well; the two texts
            // must change together. A message about the range is left as it is.
            if (error.find(" is a number,") != std::string::npos)
                error = of("the address") + " is a number or None, not " + quoteShort(arguments[0]);
            return false;
        }
        return true;
    case BenchKind::RealBusTime: {
        int32_t off = 0;
        if (!word(arguments[0], std::array<std::string_view, 2>{"On", "Off"}, of("the setting"), off, error))
            return false;
        action.value = off == 0 ? 1 : 0;
        return true;
    }
    case BenchKind::PlanFault: {
        const std::optional<calls::Function> function = calls::functionNamed(arguments[0]);
        if (!function) {
            error = "no library function is called " + quoteShort(arguments[0]) + " (" + name + ")";
            return false;
        }
        action.function = *function;
        return number(arguments[1], INT32_MIN, INT32_MAX, of("the code"), action.value, error) &&
               number(arguments[2], 0, INT32_MAX, of("the number of calls"), action.times, error);
    }
    case BenchKind::EepromByte:
        return number(arguments[0], 0, 255, of("the cell"), action.target, error, true) &&
               number(arguments[1], 0, 255, of("the byte"), action.value, error, true);
    // Only kinds without arguments come here, and their fields keep their zeros.
    default:
        return true;
    }
}

} // namespace

std::string_view benchName(BenchKind kind)
{
    const KindInfo* info = kindInfo(kind);
    return info ? info->name : std::string_view();
}

std::string formatBenchArguments(const BenchAction& action)
{
    switch (action.kind) {
    case BenchKind::FromOutside:
        // The remainder keeps the index inside the array whatever `value` holds.
        return "GP" + std::to_string(action.target) + ", " +
               std::string(kLevels[static_cast<std::size_t>(action.value) % kLevels.size()]);
    case BenchKind::Edge:
        return action.value != 0 ? "Rising" : "Falling";
    case BenchKind::AdcInput:
        // Channels are stored from 0 but written from 1, the reverse of what numbered does on
        // reading.
        return "ADC" + std::to_string(action.target + 1) + ", " +
               (action.value == kAdcWave ? std::string("Wave") : volts(action.value));
    case BenchKind::NothingAcknowledges:
        return action.target == kNoAddress ? "None" : hexByte(action.target);
    case BenchKind::RealBusTime:
        return action.value != 0 ? "On" : "Off";
    case BenchKind::PlanFault:
        return std::string(calls::info(action.function).name) + ", " + std::to_string(action.value) + ", " +
               std::to_string(action.times);
    case BenchKind::EepromByte:
        return hexByte(action.target) + ", " + hexByte(action.value);
    default:
        return {};
    }
}

std::string formatBenchAction(const BenchAction& action)
{
    return std::string(benchName(action.kind)) + '(' + formatBenchArguments(action) + ')';
}

std::optional<BenchAction> readBenchAction(std::string_view text, std::string& error)
{
    // The comment goes first: nothing in a bench line's arguments is a #.
    const std::size_t comment = text.find('#');
    std::string_view line = trimmed(text.substr(0, comment));
    const std::size_t open = line.find('(');
    // Without a "(" this is the whole line, so "@Unplug" alone is still recognised and gets the
    // message about the missing brackets.
    const std::string_view name = trimmed(line.substr(0, open));
    const KindInfo* info = nullptr;
    for (const KindInfo& candidate : kKinds)
        if (candidate.name == name)
            info = &candidate;
    if (!info) {
        std::string names;
        for (const KindInfo& candidate : kKinds)
            names += (names.empty() ? "" : ", ") + std::string(candidate.name);
        error = "no bench action is called " + quoteShort(name);
        if (name.size() <= 30) // a misspelt one: the right spelling is among them
            error += "; they are " + names;
        return std::nullopt;
    }
    const std::size_t close = line.find(')');
    // Has to come before the substr calls below, which compute their start and length from both
    // positions.
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        error = "expected (...) after " + std::string(name);
        return std::nullopt;
    }
    const std::string_view after = trimmed(line.substr(close + 1));
    if (!after.empty()) {
        error = after.substr(0, 2) == "->"
                    ? std::string(name) + " gives nothing back: a bench line takes no -> ..."
                    : "unexpected " + quoteShort(after) + " after " + std::string(name) + "(...)";
        return std::nullopt;
    }
    std::vector<std::string_view> arguments;
    const std::string_view inside = trimmed(line.substr(open + 1, close - open - 1));
    // An empty inside gives no arguments, so "@Unplug( )" is accepted. `start` may equal the size,
    // so a trailing comma adds an empty argument: "GP2," counts as two.
    for (std::size_t start = 0; !inside.empty() && start <= inside.size();) {
        std::size_t comma = inside.find(',', start);
        if (comma == std::string_view::npos)
            comma = inside.size();
        arguments.push_back(trimmed(inside.substr(start, comma - start)));
        start = comma + 1;
    }
    if (arguments.size() != info->arity) {
        error = std::string(name) + " takes " + std::to_string(info->arity) +
                (info->arity == 1 ? " argument" : " arguments") + ", not " + std::to_string(arguments.size());
        return std::nullopt;
    }
    BenchAction action;
    action.kind = info->kind;
    if (!readArguments(action, arguments, error))
        return std::nullopt;
    return action;
}

bool replaces(const BenchAction& newer, const BenchAction& older)
{
    if (newer.kind != older.kind)
        return false;
    switch (newer.kind) {
    case BenchKind::AdcInput:
    case BenchKind::EepromByte:
        // Only the same input or cell counts; settings of two different ones must both stay in the
        // log.
        return newer.target == older.target;
    case BenchKind::PlanFault:
        // The code and the number of calls are not compared: a new plan for a function takes the
        // place of its old one, even with other numbers.
        return newer.function == older.function;
    case BenchKind::NothingAcknowledges:
    case BenchKind::RealBusTime:
        return true;
    default:
        // These are all kept, even when repeated: two Rising edges in a row are two events, not
        // one setting made twice.
        return false;
    }
}

} // namespace script
