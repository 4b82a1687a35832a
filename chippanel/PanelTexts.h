#pragma once

// How the bench panel writes the chip's values: volts, frequencies, addresses, settings and
// transfers, in the words a person at the bench reads.

#include "simulator/ChipBench.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace paneltext {

QString volts(int32_t millivolts);                       // "1.650 V"
QString frequency(int32_t hertz);                        // "12 MHz", "375 kHz"
QString hexByte(unsigned value);                         // "$50"
QString hexWord(int32_t value);                          // "04D8"
QString level(uint8_t level);                            // "high", "low"
QString direction(uint8_t direction);                    // "output", "input"
QString designation(std::size_t pin, uint8_t code);      // "GPIO", "ADC1", or the code for one the pin lacks
QString reference(int32_t code);                         // "Vdd = 3.3 V", "2.048V"
QString interruptMode(int32_t mode);                     // "off", "rising edges", ...
QString onOff(int32_t flag);                             // "on", "off"
QString address(int32_t address);                        // "$50 ($A0 write, $A1 read)"
QString transfer(const i2c::Transfer& transfer);         // "read $50 ($A1), 16 bytes at 100000 bit/s: ACK, 1.53 ms"
QString pinSettings(const PinSet& set, std::size_t pin); // "GPIO output, high", "GPIO input", "ADC2"
// Where a function comes out: " on GP2 (DAC1), GP3 (DAC2)", or `missing` in brackets when no pin
// has it; and the longest such text, with every pin that can have it.
QString carriedOn(const PinSet& pins, mcp2221::PinFunction function, const QString& missing);
QString carriedOnEverywhere(mcp2221::PinFunction function);

// Every text some of the functions above can give, for reserving the width of the longest.
QStringList pinSettingsForms();    // of pinSettings, for every pin
QStringList clockFrequencyForms(); // of frequency, for every clock divider
QStringList interruptModeForms();  // of interruptMode
QStringList referenceForms();      // of reference

} // namespace paneltext
