#pragma once

// Linux's stand-in for the device-change window message: device events that arrive on the
// event loop. A device added or removed gives mcp2221::kDevicesChanged (a change of the
// system's device list); any other device event gives kOtherDeviceEvent.
//
// The monitor reads at most kBatchSize events at a time and then gives the event loop back,
// which calls it again while more events wait: a burst of any size leaves the window answering
// between batches, and no event is left out.

#include "wrapper/ChipFacts.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>

class QSocketNotifier;

// Where device events come from: a descriptor that is readable while events wait, and the
// reading of one event.
class DeviceEventSource
{
public:
    virtual ~DeviceEventSource() = default;
    virtual int descriptor() const = 0;
    // The code of the next waiting event, or nothing when none waits; never blocks.
    virtual std::optional<uintptr_t> nextEvent() = 0;
};

class DeviceChangeMonitor : public QObject
{
    Q_OBJECT

public:
    static constexpr uintptr_t kOtherDeviceEvent = 0x8006;
    static constexpr int kBatchSize = 64;

    explicit DeviceChangeMonitor(std::unique_ptr<DeviceEventSource> source, QObject* parent = nullptr);
    ~DeviceChangeMonitor() override;

    // A monitor of udev's device events; nullptr where the system offers none (no udev, a
    // sandbox).
    static DeviceChangeMonitor* watchingUdev(QObject* parent);

    // The code of a udev event with this action ("add", "remove", "change", ...; may be null).
    static uintptr_t eventCode(const char* action);

signals:
    void deviceChanged(uintptr_t eventCode);

private:
    void readBatch();

    std::unique_ptr<DeviceEventSource> source_;
    QSocketNotifier* notifier_;
};
