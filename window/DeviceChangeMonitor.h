#pragma once

// Linux's stand-in for the device-change window message: a udev monitor whose events arrive
// on the event loop. A device added or removed gives code 7 (a change of the system's device
// list); any other device event gives kOtherDeviceEvent.

#include <QObject>

#include <cstdint>

class QSocketNotifier;
struct udev;
struct udev_monitor;

class DeviceChangeMonitor : public QObject
{
    Q_OBJECT

public:
    static constexpr uintptr_t kDevicesChanged = 7;
    static constexpr uintptr_t kOtherDeviceEvent = 0x8006;

    explicit DeviceChangeMonitor(QObject* parent = nullptr);
    ~DeviceChangeMonitor() override;

    // False where the system offers no device events (no udev, a sandbox); nothing is then sent.
    bool isWatching() const { return notifier_ != nullptr; }

signals:
    void deviceChanged(uintptr_t eventCode);

private:
    void readEvents();

    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
};
