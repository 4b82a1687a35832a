#include "DeviceChangeMonitor.h"

#include <QSocketNotifier>

#include <cstring>
#include <libudev.h>

namespace {

// udev's monitor of processed device events, on its netlink socket.
class UdevEventSource final : public DeviceEventSource
{
public:
    UdevEventSource(udev* context, udev_monitor* monitor) : udev_(context), monitor_(monitor) {}
    ~UdevEventSource() override
    {
        udev_monitor_unref(monitor_);
        udev_unref(udev_);
    }
    UdevEventSource(const UdevEventSource&) = delete;
    UdevEventSource& operator=(const UdevEventSource&) = delete;

    int descriptor() const override { return udev_monitor_get_fd(monitor_); }

    std::optional<uintptr_t> nextEvent() override
    {
        udev_device* device = udev_monitor_receive_device(monitor_);
        if (!device)
            return std::nullopt;
        const uintptr_t code = DeviceChangeMonitor::eventCode(udev_device_get_action(device));
        udev_device_unref(device);
        return code;
    }

private:
    udev* udev_;
    udev_monitor* monitor_;
};

// Room for a burst to wait in while the window works through it, where the system grants it.
constexpr int kReceiveBufferBytes = 16 * 1024 * 1024;

} // namespace

DeviceChangeMonitor::DeviceChangeMonitor(std::unique_ptr<DeviceEventSource> source, QObject* parent)
    : QObject(parent), source_(std::move(source)),
      notifier_(new QSocketNotifier(source_->descriptor(), QSocketNotifier::Read, this))
{
    connect(notifier_, &QSocketNotifier::activated, this, &DeviceChangeMonitor::readBatch);
}

DeviceChangeMonitor::~DeviceChangeMonitor()
{
    delete notifier_; // before its descriptor closes with the source
}

DeviceChangeMonitor* DeviceChangeMonitor::watchingUdev(QObject* parent)
{
    udev* context = udev_new();
    if (!context)
        return nullptr;
    udev_monitor* monitor = udev_monitor_new_from_netlink(context, "udev");
    if (!monitor) {
        udev_unref(context);
        return nullptr;
    }
    auto source = std::make_unique<UdevEventSource>(context, monitor);
    udev_monitor_set_receive_buffer_size(monitor, kReceiveBufferBytes); // a smaller one will do
    if (udev_monitor_enable_receiving(monitor) < 0 || source->descriptor() < 0)
        return nullptr;
    return new DeviceChangeMonitor(std::move(source), parent);
}

uintptr_t DeviceChangeMonitor::eventCode(const char* action)
{
    const bool listChanged = action && (std::strcmp(action, "add") == 0 || std::strcmp(action, "remove") == 0);
    return listChanged ? mcp2221::kDevicesChanged : kOtherDeviceEvent;
}

void DeviceChangeMonitor::readBatch()
{
    // The descriptor stays readable while events wait, so after a full batch the notifier
    // calls again on the event loop's next pass, once the timers, input and painting that are
    // due have had their turn.
    for (int i = 0; i < kBatchSize; ++i) {
        const std::optional<uintptr_t> code = source_->nextEvent();
        if (!code)
            return;
        emit deviceChanged(*code);
    }
}
