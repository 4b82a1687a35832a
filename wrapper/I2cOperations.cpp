#include "DeviceWrapper.h"

#include "OperationFrame.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>

// I2C transfers carry their bytes as texts, one per byte. The byte buffer is each call's own.
// A length outside 0 to 1024 is refused with the rejection pair: neither the 1024 texts nor the
// 1024 bytes may be passed, and the library is never handed a count that would let it do so.

namespace {

using mcp2221::kMaxI2cTransfer;
using ByteBuffer = std::array<uint8_t, kMaxI2cTransfer>;

struct Transfer
{
    int32_t address;
    int32_t count;
    int32_t speed;
};

// The address, length and speed texts of a transfer: all three tested, then converted in that
// order. A rejected text, or a count outside 0 to 1024 that would take the library past the
// 1024 bytes, gives the rejection pair and nothing.
std::optional<Transfer> acceptTransfer(const std::string& address, const std::string& length, const std::string& speed,
                                       std::string& Response1, std::string& Response2)
{
    const auto values = frame::acceptConvert(Response1, Response2, address, length, speed);
    if (!values)
        return std::nullopt;
    const auto [addressValue, count, speedValue] = *values;
    if (count < 0 || count > kMaxI2cTransfer) {
        frame::writeRejection(Response1, Response2);
        return std::nullopt;
    }
    return Transfer{addressValue, count, speedValue};
}

} // namespace

void DeviceWrapper::Write_I2C_Data(const std::string& address, const I2cDataTexts& data, const std::string& length,
                                   const std::string& speed, std::string& Response1, std::string& Response2)
{
    frame::clear(Response1, Response2);
    const auto transfer = acceptTransfer(address, length, speed, Response1, Response2);
    if (!transfer)
        return;

    // The byte texts are tested only now, after the other three converted; those past the
    // length are never looked at.
    const auto n = static_cast<std::size_t>(transfer->count);
    if (!std::all_of(data.begin(), data.begin() + n, frame::isAccepted)) {
        frame::writeRejection(Response1, Response2);
        return;
    }

    ByteBuffer bytes{};
    for (std::size_t k = 0; k < n; ++k)
        bytes[k] = static_cast<uint8_t>(ParseIntText(data[k])); // low 8 bits: "256" is 0
    const int32_t result =
        library_.WriteI2cData(static_cast<uint8_t>(transfer->address), bytes.data(), transfer->count, transfer->speed);
    frame::writeResult(result, Response1, Response2, frame::signStatus);
}

void DeviceWrapper::Read_I2C_Data(const std::string& address, const std::string& length, const std::string& speed,
                                  I2cDataTexts& data, std::string& Response1, std::string& Response2)
{
    for (std::string& text : data)
        text.clear();
    frame::clear(Response1, Response2);
    const auto transfer = acceptTransfer(address, length, speed, Response1, Response2);
    if (!transfer)
        return;

    ByteBuffer bytes{};
    const int32_t result = library_.ReadI2cData(transfer->address, bytes.data(), transfer->count, transfer->speed);
    frame::writeResult(result, Response1, Response2, frame::signStatus);
    if (result < 0)
        return; // a failed read gives no bytes, not even some
    for (std::size_t k = 0; k < static_cast<std::size_t>(transfer->count); ++k)
        data[k] = std::to_string(bytes[k]);
}

void DeviceWrapper::Stop_I2C_DataTransfer(std::string& Response1, std::string& Response2)
{
    frame::runOut(library_, Response1, Response2, frame::signStatus, &BridgeLibrary::StopI2cDataTransfer);
}
