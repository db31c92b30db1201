// hidapi functions over the simulated bus, with the real library's results.
#include "bus.h"

#include <hidapi.h>

#include <algorithm>
#include <cstring>

namespace {

using vu::Bus;
using vu::Unit;

// Kept per thread, so a failure on one thread does not replace the text another is about to read.
// It points at string literals, so nobody has to free it.
thread_local const wchar_t *t_lastError = L"Success";

// A 64-byte report less its leading count byte.
constexpr size_t HidDataPerReport = 63;

int fail(const wchar_t *why) {
    t_lastError = why;
    return -1;
}

// Closed handles stay in bus.hidHandles, which is why the closed flag can still be read through a
// pointer the program kept after hid_close.
hid_device *checked(hid_device *dev, const char *what) {
    if (!dev || dev->closed) {
        Bus::instance().misuse(what);
        return nullptr;
    }
    return dev;
}

} // namespace

int HID_API_EXPORT HID_API_CALL hid_init(void) {
    Bus &bus = Bus::instance();
    std::lock_guard<std::mutex> lock(bus.m);
    if (bus.hidInitFails)
        return -1;
    ++bus.hidInits;
    return 0;
}

int HID_API_EXPORT HID_API_CALL hid_exit(void) {
    Bus &bus = Bus::instance();
    std::lock_guard<std::mutex> lock(bus.m);
    bus.hidInits = 0; // hidapi keeps no count: one exit undoes every init
    return 0;
}

HID_API_EXPORT hid_device *HID_API_CALL hid_open(unsigned short vendor_id, unsigned short product_id,
                                                 const wchar_t *serial_number) {
    Bus &bus = Bus::instance();
    {
        // hidapi initialises itself on the first open.
        std::lock_guard<std::mutex> lock(bus.m);
        if (bus.hidInits == 0) {
            if (bus.hidInitFails) {
                t_lastError = L"hid_init failed";
                return nullptr;
            }
            bus.hidInits = 1;
        }
    }
    std::shared_ptr<Unit> unit;
    // The first match wins: of two attached HID units with the same vendor and product numbers,
    // the later one is not reached.
    for (const auto &u : bus.attached()) {
        const vu::Identity id = u->identity();
        if (id.transport == vu::Transport::Hid && id.vendorId == vendor_id && id.productId == product_id) {
            unit = u;
            break;
        }
    }
    // The simulated units carry no serial number.
    if (!unit || (serial_number && *serial_number)) {
        t_lastError = L"Device not found";
        return nullptr;
    }
    // Tested after the search, so a missing unit reports "Device not found" even when opening is
    // set to fail.
    if (unit->faults().openFails) {
        t_lastError = L"Failed to open a device";
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(bus.m);
    // The bus owns the handle; the program gets a bare pointer, which stays valid as the container
    // grows because the unique_ptr, not the handle, is what moves.
    bus.hidHandles.push_back(std::make_unique<hid_device_>());
    hid_device *dev = bus.hidHandles.back().get();
    dev->unit = unit;
    return dev;
}

int HID_API_EXPORT HID_API_CALL hid_write(hid_device *dev, const unsigned char *data, size_t length) {
    if (!checked(dev, "hid_write on a closed or null device"))
        return -1;
    if (!data || length == 0)
        return fail(L"Invalid write");
    Unit &unit = *dev->unit;
    Unit::State &s = unit.state();
    // Lives until the function returns, so it spans both the verdict and the hand-over to the
    // unit.
    const Unit::State::PacedWrite paced = s.paceWrite(length);
    switch (s.nextWrite(data, length)) {
    case Unit::State::WriteVerdict::Error:
        return fail(L"Write failed");
    case Unit::State::WriteVerdict::Short:
        // A short write reports one byte fewer than asked, and none of its bytes reach the unit.
        return int(length) - 1;
    case Unit::State::WriteVerdict::Take:
        break;
    }
    // Byte 0 counts the data bytes that follow; the rest of the report is padding.
    const size_t n = std::min({size_t(data[0]), HidDataPerReport, length - 1});
    if (n > 0)
        s.takeHostBytes(unit, data + 1, n);
    return int(length);
}

int HID_API_EXPORT HID_API_CALL hid_read_timeout(hid_device *dev, unsigned char *data, size_t length,
                                                 int milliseconds) {
    if (!checked(dev, "hid_read on a closed or null device"))
        return -1;
    Unit::State &s = dev->unit->state();
    // Asked before s.read, so a simulated failure does not use up a waiting report.
    if (s.nextReadFails())
        return fail(L"Read failed: device disconnected");
    vu::Bytes got;
    switch (s.read(got, milliseconds)) {
    case Unit::State::ReadResult::Data: {
        const size_t n = std::min(length, got.size()); // hidraw truncates a longer report
        if (n > 0)
            std::memcpy(data, got.data(), n);
        return int(n);
    }
    case Unit::State::ReadResult::Timeout:
        return 0;
    // hidapi has one failure value for reads, so an unplugged unit and a read error look alike to
    // the program.
    case Unit::State::ReadResult::Gone:
    case Unit::State::ReadResult::Error:
        break;
    }
    return fail(L"Read failed: device disconnected");
}

int HID_API_EXPORT HID_API_CALL hid_read(hid_device *dev, unsigned char *data, size_t length) {
    if (!checked(dev, "hid_read on a closed or null device"))
        return -1;
    // Non-blocking mode becomes a time-out of 0, which returns 0 when nothing is waiting; -1 waits
    // without limit.
    return hid_read_timeout(dev, data, length, dev->nonblocking ? 0 : -1);
}

int HID_API_EXPORT HID_API_CALL hid_set_nonblocking(hid_device *dev, int nonblock) {
    if (!checked(dev, "hid_set_nonblocking on a closed or null device"))
        return -1;
    dev->nonblocking = nonblock != 0;
    return 0;
}

void HID_API_EXPORT HID_API_CALL hid_close(hid_device *dev) {
    if (!dev)
        return;
    if (!checked(dev, "hid_close of a closed device"))
        return;
    // The handle is marked, not deleted, so later use is caught by checked before it can follow
    // the unit pointer cleared here.
    dev->closed = true;
    dev->unit.reset();
}

// The handle is ignored, so the text can also be had after a failed hid_open, when there is no
// handle to pass.
HID_API_EXPORT const wchar_t *HID_API_CALL hid_error(hid_device *dev) {
    (void)dev;
    return t_lastError;
}
