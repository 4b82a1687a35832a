#pragma once

// The simulated chip's I2C master and the targets on its bus. Addresses are 7-bit ($00 to $7F,
// without the read/write bit); the bus runs at 50000 to 400000 bit/s; a transfer moves 0 to
// 1024 bytes. Targets:
//   $50  a 256-byte EEPROM: a write sets its address pointer from the first byte and stores the
//        rest from there; a read returns bytes from the pointer on. The pointer wraps at 256.
//   $48  a read-only counter: every byte read is the next value of an 8-bit counter.
// A transfer of 0 bytes only sends the address and reports whether a target acknowledged it.
//
// On the bench (ChipBench.h) one address can be made to acknowledge nothing, and transfers can
// take the time they take on a real bus: 9 bit times (8 bits and the acknowledge) for every byte
// that goes over it, the address byte included.

#include "wrapper/ChipFacts.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

namespace i2c {

inline constexpr int32_t kMinBusSpeed = 50000;  // bit/s
inline constexpr int32_t kMaxBusSpeed = 400000; // bit/s
inline constexpr int32_t kMaxAddress = 0x7F;
inline constexpr int32_t kEepromAddress = 0x50;
inline constexpr int32_t kCounterAddress = 0x48;

// A device on the bus, addressed once per transfer.
class Target
{
public:
    virtual ~Target() = default;
    // Takes `count` bytes (1 or more); false when the target does not acknowledge them.
    virtual bool receive(const uint8_t* bytes, int32_t count) = 0;
    // Fills `count` bytes (1 or more).
    virtual void send(uint8_t* bytes, int32_t count) = 0;
};

class Eeprom256 : public Target
{
public:
    using Cells = std::array<uint8_t, 256>;

    Eeprom256() { cells_.fill(0xFF); } // erased
    bool receive(const uint8_t* bytes, int32_t count) override;
    void send(uint8_t* bytes, int32_t count) override;

    const Cells& cells() const { return cells_; }
    uint8_t pointer() const { return pointer_; }
    // Changes one cell from outside the bus (the bench's hex view); the pointer stays.
    void setCell(uint8_t index, uint8_t value) { cells_[index] = value; }

private:
    Cells cells_{};
    uint8_t pointer_ = 0; // uint8_t: wraps at 256 by itself
};

class ReadOnlyCounter : public Target
{
public:
    bool receive(const uint8_t*, int32_t) override { return false; }
    void send(uint8_t* bytes, int32_t count) override;

    uint8_t next() const { return next_; }

private:
    uint8_t next_ = 0;
};

// The targets on the bus, as a person at the bench would label them.
struct TargetLabel
{
    int32_t address;
    std::string_view description;
};
inline constexpr std::array<TargetLabel, 2> kTargetLabels{{
    {kEepromAddress, "EEPROM, 256 bytes"},
    {kCounterAddress, "counter, read only"},
}};

// One transfer as it went over the bus.
struct Transfer
{
    int32_t address = 0;
    bool read = false;
    int32_t count = 0; // the bytes asked for
    int32_t speed = 0; // bit/s
    bool acknowledged = false;
    int32_t bytesOnBus = 0; // the address byte and the data bytes that went over the bus

    friend bool operator==(const Transfer&, const Transfer&) = default;
};

// The time a transfer takes on a real bus: 9 bit times a byte.
inline std::chrono::microseconds busTime(const Transfer& transfer)
{
    return std::chrono::microseconds{int64_t{transfer.bytesOnBus} * 9 * 1'000'000 / transfer.speed};
}

// Waits out a transfer's bus time; empty when transfers take no time.
using BusWait = std::function<void(std::chrono::microseconds)>;

// Results: 0 done; simulated::kInvalidArgument for a count, speed or address out of range (or
// no buffer for a count above 0); simulated::kNoAcknowledge when no target answers.
class I2cBus
{
public:
    int32_t write(int32_t address, const uint8_t* bytes, int32_t count, int32_t speed);
    int32_t read(int32_t address, uint8_t* bytes, int32_t count, int32_t speed);

    // The last transfer that went over the bus; a refused call (a count, speed or address out of
    // range) sends nothing and leaves it as it was.
    const std::optional<Transfer>& lastTransfer() const { return last_; }

    // An address at which nothing acknowledges, whether or not a target is there; none by default.
    void setUnresponsive(std::optional<int32_t> address) { unresponsive_ = address; }
    const std::optional<int32_t>& unresponsive() const { return unresponsive_; }

    // How a transfer waits out its bus time; empty (the default): transfers take no time.
    void setBusWait(BusWait wait) { wait_ = std::move(wait); }
    bool takesBusTime() const { return static_cast<bool>(wait_); }

    Eeprom256& eeprom() { return eeprom_; }
    const Eeprom256& eeprom() const { return eeprom_; }
    const ReadOnlyCounter& counter() const { return counter_; }

private:
    // The target that answers at a valid 7-bit address, or nullptr.
    Target* targetAt(int32_t address);
    static int32_t checkTransfer(int32_t address, const void* bytes, int32_t count, int32_t speed);
    // Notes the transfer, waits out its bus time and gives `result`.
    int32_t finish(const Transfer& transfer, int32_t result);

    Eeprom256 eeprom_;
    ReadOnlyCounter counter_;
    std::optional<Transfer> last_;
    std::optional<int32_t> unresponsive_;
    BusWait wait_;
};

} // namespace i2c
