#pragma once

// The simulated chip's I2C master and the targets on its bus. Addresses are 7-bit ($00 to $7F,
// without the read/write bit); the bus runs at 50000 to 400000 bit/s; a transfer moves 0 to
// 1024 bytes. Targets:
//   $50  a 256-byte EEPROM: a write sets its address pointer from the first byte and stores the
//        rest from there; a read returns bytes from the pointer on. The pointer wraps at 256.
//   $48  a read-only counter: every byte read is the next value of an 8-bit counter.
// A transfer of 0 bytes only sends the address and reports whether a target acknowledged it.

#include "wrapper/ChipFacts.h"

#include <array>
#include <cstdint>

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
    Eeprom256() { cells_.fill(0xFF); } // erased
    bool receive(const uint8_t* bytes, int32_t count) override;
    void send(uint8_t* bytes, int32_t count) override;

private:
    std::array<uint8_t, 256> cells_{};
    uint8_t pointer_ = 0; // uint8_t: wraps at 256 by itself
};

class ReadOnlyCounter : public Target
{
public:
    bool receive(const uint8_t*, int32_t) override { return false; }
    void send(uint8_t* bytes, int32_t count) override;

private:
    uint8_t next_ = 0;
};

// Results: 0 done; simulated::kInvalidArgument for a count, speed or address out of range (or
// no buffer for a count above 0); simulated::kNoAcknowledge when no target answers.
class I2cBus
{
public:
    int32_t write(int32_t address, const uint8_t* bytes, int32_t count, int32_t speed);
    int32_t read(int32_t address, uint8_t* bytes, int32_t count, int32_t speed);

private:
    // The target at a valid 7-bit address, or nullptr.
    Target* targetAt(int32_t address);
    static int32_t checkTransfer(int32_t address, const void* bytes, int32_t count, int32_t speed);

    Eeprom256 eeprom_;
    ReadOnlyCounter counter_;
};

} // namespace i2c
