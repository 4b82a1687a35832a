/*
 * Carries out I2C writes and reads against simulated targets held in memory. The chip's calls pass
 * straight to the bus, which checks the arguments, looks up the target and lets it take or fill
 * the caller's buffer. Targets keep their position between transfers, so a read depends on those
 * before it.
 */
#include "I2cBus.h"
#include "SimulatedChip.h"

// I2C bus: the master hands each transfer to the target at its 7-bit address (I2cBus.h).
// Every transfer runs to completion inside its call, so there is never one left to stop.

namespace i2c {

bool Eeprom256::receive(const uint8_t* bytes, int32_t count)
{
    // Needs at least one byte, which the bus's write ensures. Bytes $20, 17, 34 store 17 at $20
    // and 34 at $21, leaving the pointer at $22.
    pointer_ = bytes[0];
    for (int32_t k = 1; k < count; ++k)
        cells_[pointer_++] = bytes[k];
    return true;
}

void Eeprom256::send(uint8_t* bytes, int32_t count)
{
    // Starts where the last transfer left the pointer; a one-byte write beforehand chooses the
    // start.
    for (int32_t k = 0; k < count; ++k)
        bytes[k] = cells_[pointer_++];
}

void ReadOnlyCounter::send(uint8_t* bytes, int32_t count)
{
    for (int32_t k = 0; k < count; ++k)
        bytes[k] = next_++;
}

Target* I2cBus::targetAt(int32_t address)
{
    switch (address) {
    case kEepromAddress:
        return &eeprom_;
    case kCounterAddress:
        return &counter_;
    default:
        return nullptr;
    }
}

int32_t I2cBus::checkTransfer(int32_t address, const void* bytes, int32_t count, int32_t speed)
{
    // A null buffer is accepted only with a count of 0.
    if (count < 0 || count > mcp2221::kMaxI2cTransfer || (count > 0 && bytes == nullptr))
        return simulated::kInvalidArgument;
    if (speed < kMinBusSpeed || speed > kMaxBusSpeed)
        return simulated::kInvalidArgument;
    if (address < 0 || address > kMaxAddress)
        return simulated::kInvalidArgument;
    return 0;
}

int32_t I2cBus::write(int32_t address, const uint8_t* bytes, int32_t count, int32_t speed)
{
    if (const int32_t refused = checkTransfer(address, bytes, count, speed))
        return refused;
    Target* target = targetAt(address);
    if (!target)
        return simulated::kNoAcknowledge;
    // An empty write only probes the address: receive would read a first byte that is not there.
    if (count > 0 && !target->receive(bytes, count))
        return simulated::kNoAcknowledge;
    return 0;
}

int32_t I2cBus::read(int32_t address, uint8_t* bytes, int32_t count, int32_t speed)
{
    if (const int32_t refused = checkTransfer(address, bytes, count, speed))
        return refused;
    Target* target = targetAt(address);
    if (!target)
        return simulated::kNoAcknowledge;
    if (count > 0)
        target->send(bytes, count);
    return 0;
}

} // namespace i2c

int32_t SimulatedChip::StopI2cDataTransfer()
{
    return 0;
}

int32_t SimulatedChip::WriteI2cData(uint8_t address, const uint8_t* bytes, int32_t count, int32_t speed)
{
    return i2cBus_.write(address, bytes, count, speed);
}

int32_t SimulatedChip::ReadI2cData(int32_t address, uint8_t* bytes, int32_t count, int32_t speed)
{
    return i2cBus_.read(address, bytes, count, speed);
}
