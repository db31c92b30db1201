// libusb-1.0 functions over the simulated bus, with the real library's results.
#include "bus.h"

#include <libusb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

struct libusb_context {
    int unused;
};

namespace {

using vu::Bus;
using vu::Unit;

// Every libusb_init hands out this one context. The state lives in the Bus, so separate contexts
// do not separate anything.
libusb_context g_context{0};

// One allocation unit for a whole descriptor tree. The program receives a pointer to config, whose
// pointers lead into the vectors beside it, so the holder must stay alive and its vectors must not
// grow once those pointers are set.
struct ConfigHolder {
    libusb_config_descriptor config{};
    std::vector<libusb_interface> interfaces;
    std::vector<libusb_interface_descriptor> alts;
    std::vector<libusb_endpoint_descriptor> endpoints;
};

// A HID unit always shows one interrupt endpoint in each direction, whatever its identity lists;
// other units show their own list.
std::vector<vu::Endpoint> endpointsOf(const vu::Identity &id) {
    if (id.transport == vu::Transport::Hid)
        return {{0x81, LIBUSB_TRANSFER_TYPE_INTERRUPT}, {0x01, LIBUSB_TRANSFER_TYPE_INTERRUPT}};
    return id.endpoints;
}

// Other units show at least one interface, even if the identity says 0.
int interfaceCount(const vu::Identity &id) {
    return id.transport == vu::Transport::Hid ? 1 : std::max(1, id.numInterfaces);
}

// The device refers to its unit weakly, so this gives null once the unit is gone. Descriptor calls
// then still answer from the identity stored in the device.
std::shared_ptr<Unit> unitOf(libusb_device *dev) {
    return dev ? dev->unit.lock() : nullptr;
}

// A usable open handle, or null after counting the misuse.
libusb_device_handle *checked(libusb_device_handle *h, const char *what) {
    if (!h || h->closed) {
        Bus::instance().misuse(what);
        return nullptr;
    }
    return h;
}

int openConfig(libusb_device *dev, libusb_config_descriptor **config) {
    if (!dev || !config) {
        Bus::instance().misuse("config descriptor of a null device");
        return LIBUSB_ERROR_INVALID_PARAM;
    }
    // A simulated failure needs a living unit; without one the descriptor is built as usual.
    if (auto unit = unitOf(dev)) {
        if (unit->faults().configFails)
            return LIBUSB_ERROR_IO;
    }
    const vu::Identity &id = dev->id;
    auto h = std::make_shared<ConfigHolder>();
    const std::vector<vu::Endpoint> eps = endpointsOf(id);
    const int nif = interfaceCount(id);
    // Each alt.endpoint set in the loop points into this vector, so it must never reallocate. Two
    // interfaces of two endpoints reserve four entries, and the second interface starts at entry
    // 2.
    h->endpoints.reserve(size_t(nif) * eps.size());
    // Sized before the loop for the same reason: altsetting keeps the address of an element of
    // alts.
    h->alts.resize(size_t(nif));
    h->interfaces.resize(size_t(nif));
    for (int i = 0; i < nif; ++i) {
        const size_t first = h->endpoints.size();
        for (const vu::Endpoint &e : eps) {
            libusb_endpoint_descriptor ed{};
            ed.bLength = LIBUSB_DT_ENDPOINT_SIZE;
            ed.bDescriptorType = LIBUSB_DT_ENDPOINT;
            ed.bEndpointAddress = e.address;
            ed.bmAttributes = e.attributes;
            ed.wMaxPacketSize = 64;
            // The low two bits of the attributes hold the transfer type. Only interrupt endpoints
            // get a polling interval.
            ed.bInterval = (e.attributes & 3) == LIBUSB_TRANSFER_TYPE_INTERRUPT ? 1 : 0;
            h->endpoints.push_back(ed);
        }
        libusb_interface_descriptor &alt = h->alts[size_t(i)];
        alt.bLength = LIBUSB_DT_INTERFACE_SIZE;
        alt.bDescriptorType = LIBUSB_DT_INTERFACE;
        alt.bInterfaceNumber = uint8_t(i);
        alt.bNumEndpoints = uint8_t(eps.size());
        alt.bInterfaceClass =
            id.transport == vu::Transport::Hid ? LIBUSB_CLASS_HID : LIBUSB_CLASS_VENDOR_SPEC;
        // With no endpoints there is no element to point at, so the pointer is null and
        // bNumEndpoints is 0.
        alt.endpoint = eps.empty() ? nullptr : h->endpoints.data() + first;
        h->interfaces[size_t(i)].altsetting = &alt;
        h->interfaces[size_t(i)].num_altsetting = 1;
    }
    libusb_config_descriptor &c = h->config;
    c.bLength = LIBUSB_DT_CONFIG_SIZE;
    c.bDescriptorType = LIBUSB_DT_CONFIG;
    // The sum a device would report for the full tree: one interface with two endpoints gives 9 +
    // 9 + 2 * 7 = 32.
    c.wTotalLength = uint16_t(LIBUSB_DT_CONFIG_SIZE + nif * LIBUSB_DT_INTERFACE_SIZE +
                              int(h->endpoints.size()) * LIBUSB_DT_ENDPOINT_SIZE);
    c.bNumInterfaces = uint8_t(nif);
    c.bConfigurationValue = 1;
    c.bmAttributes = 0x80;
    // Counted in units of 2 mA, so this declares 100 mA.
    c.MaxPower = 50;
    c.interface = h->interfaces.data();

    Bus &bus = Bus::instance();
    std::lock_guard<std::mutex> lock(bus.m);
    // The map entry keeps the tree alive after h goes out of scope. Its key is the very pointer
    // the program gets, which is how libusb_free_config_descriptor finds it again.
    bus.configs[&h->config] = h;
    *config = &h->config;
    return LIBUSB_SUCCESS;
}

// Interface numbers run from 0, so a unit with one interface has only number 0.
bool interfaceExists(libusb_device_handle *h, int ifnum) {
    return ifnum >= 0 && ifnum < interfaceCount(h->dev->id);
}

// Both endpoints of a HID unit are interrupt ones, so this is false for them and
// libusb_bulk_transfer refuses such a unit.
bool bulkEndpoint(const vu::Identity &id, unsigned char ep) {
    for (const vu::Endpoint &e : endpointsOf(id))
        if (e.address == ep && (e.attributes & 3) == LIBUSB_TRANSFER_TYPE_BULK)
            return true;
    return false;
}

} // namespace

// Each successful call adds one that libusb_exit takes away again. A null ctx is allowed, as in
// libusb, and a failed call leaves *ctx untouched.
int LIBUSB_CALL libusb_init(libusb_context **ctx) {
    Bus &bus = Bus::instance();
    std::lock_guard<std::mutex> lock(bus.m);
    if (bus.usbInitFails)
        return LIBUSB_ERROR_OTHER;
    ++bus.usbInits;
    if (ctx)
        *ctx = &g_context;
    return LIBUSB_SUCCESS;
}

void LIBUSB_CALL libusb_exit(libusb_context *ctx) {
    (void)ctx;
    Bus &bus = Bus::instance();
    {
        // The lock has its own block so that misuse is called after the mutex is released; a
        // std::mutex must not be locked twice by one thread.
        std::lock_guard<std::mutex> lock(bus.m);
        if (bus.usbInits > 0) {
            --bus.usbInits;
            return;
        }
    }
    bus.misuse("libusb_exit without libusb_init");
}

ssize_t LIBUSB_CALL libusb_get_device_list(libusb_context *ctx, libusb_device ***list) {
    (void)ctx;
    Bus &bus = Bus::instance();
    // A unique_lock, because the misuse path has to let go early while the normal path holds the
    // lock until the list is filled.
    std::unique_lock<std::mutex> lock(bus.m);
    if (bus.usbInits == 0) {
        lock.unlock();
        bus.misuse("libusb_get_device_list without libusb_init");
        return LIBUSB_ERROR_OTHER;
    }
    if (!list)
        return LIBUSB_ERROR_INVALID_PARAM;
    if (bus.listFails)
        return LIBUSB_ERROR_IO;
    // The extra zeroed slot is the null terminator that libusb_free_device_list stops at, so an
    // empty bus gives a list of just that and a result of 0. It must come from calloc, as it is
    // released with std::free.
    auto **out = static_cast<libusb_device **>(std::calloc(bus.units.size() + 1, sizeof(libusb_device *)));
    if (!out)
        return LIBUSB_ERROR_NO_MEM;
    size_t n = 0;
    // Takes the units as the bus lists them, without asking attached(); libusb_open makes that
    // check.
    for (const auto &u : bus.units) {
        libusb_device *dev = u->state().device;
        // Raised directly, since libusb_ref_device would lock the mutex already held here.
        ++dev->refs;
        out[n++] = dev;
    }
    *list = out;
    return ssize_t(n);
}

void LIBUSB_CALL libusb_free_device_list(libusb_device **list, int unref_devices) {
    if (!list)
        return;
    // With unref_devices at 0 the caller keeps one reference per listed device and has to give
    // each back itself.
    if (unref_devices)
        for (libusb_device **p = list; *p; ++p)
            libusb_unref_device(*p);
    std::free(list);
}

libusb_device *LIBUSB_CALL libusb_ref_device(libusb_device *dev) {
    Bus &bus = Bus::instance();
    std::lock_guard<std::mutex> lock(bus.m);
    if (dev)
        ++dev->refs;
    return dev;
}

void LIBUSB_CALL libusb_unref_device(libusb_device *dev) {
    if (!dev)
        return;
    Bus &bus = Bus::instance();
    {
        std::lock_guard<std::mutex> lock(bus.m);
        // Nothing is freed when the count reaches zero. One unref too many is recorded as misuse
        // and leaves the count at zero.
        if (dev->refs > 0) {
            --dev->refs;
            return;
        }
    }
    bus.misuse("libusb_unref_device below zero");
}

int LIBUSB_CALL libusb_get_device_descriptor(libusb_device *dev, libusb_device_descriptor *desc) {
    if (!dev || !desc) {
        Bus::instance().misuse("device descriptor of a null device");
        return LIBUSB_ERROR_INVALID_PARAM;
    }
    // As in openConfig, only a living unit can make this fail; otherwise the stored identity
    // answers.
    if (auto unit = unitOf(dev)) {
        if (unit->faults().descriptorFails)
            return LIBUSB_ERROR_IO;
    }
    const vu::Identity &id = dev->id;
    std::memset(desc, 0, sizeof *desc);
    desc->bLength = LIBUSB_DT_DEVICE_SIZE;
    desc->bDescriptorType = LIBUSB_DT_DEVICE;
    // Binary-coded decimal for USB 2.0.
    desc->bcdUSB = 0x0200;
    desc->bMaxPacketSize0 = 64;
    desc->idVendor = id.vendorId;
    desc->idProduct = id.productId;
    desc->bcdDevice = id.release;
    desc->bNumConfigurations = 1;
    return LIBUSB_SUCCESS;
}

int LIBUSB_CALL libusb_get_config_descriptor(libusb_device *dev, uint8_t config_index,
                                             libusb_config_descriptor **config) {
    // The device descriptor announces a single configuration, so 0 is the only index. It is also
    // the active one, which is why both calls share openConfig.
    if (config_index != 0)
        return LIBUSB_ERROR_NOT_FOUND;
    return openConfig(dev, config);
}

int LIBUSB_CALL libusb_get_active_config_descriptor(libusb_device *dev, libusb_config_descriptor **config) {
    return openConfig(dev, config);
}

void LIBUSB_CALL libusb_free_config_descriptor(libusb_config_descriptor *config) {
    if (!config)
        return;
    Bus &bus = Bus::instance();
    // Takes over ownership from the map, so the tree is destroyed after the lock is released. It
    // also shows whether the pointer was known: a second free finds no entry and counts as misuse,
    // without the pointer being followed.
    std::shared_ptr<void> keep;
    {
        std::lock_guard<std::mutex> lock(bus.m);
        auto it = bus.configs.find(config);
        if (it != bus.configs.end()) {
            keep = it->second;
            bus.configs.erase(it);
        }
    }
    if (!keep)
        bus.misuse("libusb_free_config_descriptor of an unknown descriptor");
}

int LIBUSB_CALL libusb_open(libusb_device *dev, libusb_device_handle **dev_handle) {
    if (!dev || !dev_handle) {
        Bus::instance().misuse("libusb_open of a null device");
        return LIBUSB_ERROR_INVALID_PARAM;
    }
    auto unit = unitOf(dev);
    // Tested before the simulated refusal, so an unplugged unit gives NO_DEVICE rather than
    // ACCESS.
    if (!unit || !unit->attached())
        return LIBUSB_ERROR_NO_DEVICE;
    if (unit->faults().openFails)
        return LIBUSB_ERROR_ACCESS;
    Bus &bus = Bus::instance();
    std::lock_guard<std::mutex> lock(bus.m);
    // The bus keeps the handle after libusb_close, so checked can recognise a closed one.
    bus.usbHandles.push_back(std::make_unique<libusb_device_handle>());
    libusb_device_handle *h = bus.usbHandles.back().get();
    h->dev = dev;
    h->unit = unit;
    // An open handle holds a reference to its device, which libusb_close gives back. Raised
    // directly because the bus lock is held.
    ++dev->refs;
    *dev_handle = h;
    return LIBUSB_SUCCESS;
}

void LIBUSB_CALL libusb_close(libusb_device_handle *dev_handle) {
    if (!dev_handle)
        return;
    if (!checked(dev_handle, "libusb_close of a closed handle"))
        return;
    // Closing gives up every claim, as the kernel does when the file is closed.
    dev_handle->unit->state().event("close");
    // The event above needs the unit, so the pointer is dropped only afterwards. dev stays set for
    // the unref at the end, which locks the bus itself.
    dev_handle->closed = true;
    dev_handle->claimed.clear();
    dev_handle->unit.reset();
    libusb_unref_device(dev_handle->dev);
}

int LIBUSB_CALL libusb_set_configuration(libusb_device_handle *dev_handle, int configuration) {
    libusb_device_handle *h = checked(dev_handle, "libusb_set_configuration on a closed handle");
    if (!h)
        return LIBUSB_ERROR_NO_DEVICE;
    if (!h->unit->attached())
        return LIBUSB_ERROR_NO_DEVICE;
    // A configuration cannot change under a claimed interface, so the program has to release its
    // claims on this handle first.
    if (!h->claimed.empty())
        return LIBUSB_ERROR_BUSY;
    // 1 is the bConfigurationValue that openConfig reports; -1 is libusb's way to ask for the
    // unconfigured state. Either is recorded as an event.
    if (configuration != 1 && configuration != -1)
        return LIBUSB_ERROR_NOT_FOUND;
    h->unit->state().event("set_configuration " + std::to_string(configuration));
    return LIBUSB_SUCCESS;
}

int LIBUSB_CALL libusb_kernel_driver_active(libusb_device_handle *dev_handle, int interface_number) {
    libusb_device_handle *h = checked(dev_handle, "libusb_kernel_driver_active on a closed handle");
    if (!h)
        return LIBUSB_ERROR_NO_DEVICE;
    if (!h->unit->attached())
        return LIBUSB_ERROR_NO_DEVICE;
    // usbfs reports no driver (ENODATA) for an interface the device does not have.
    if (!interfaceExists(h, interface_number))
        return 0;
    Unit::State &s = h->unit->state();
    std::lock_guard<std::mutex> lock(s.m);
    // A detach that is set to fail implies a driver to detach, so detachFails alone also reports
    // one. The detached mark belongs to the unit, so every handle to it sees the change.
    return (s.faults.kernelDriverActive || s.faults.detachFails) && !s.driverDetached ? 1 : 0;
}

int LIBUSB_CALL libusb_detach_kernel_driver(libusb_device_handle *dev_handle, int interface_number) {
    libusb_device_handle *h = checked(dev_handle, "libusb_detach_kernel_driver on a closed handle");
    if (!h)
        return LIBUSB_ERROR_NO_DEVICE;
    if (!h->unit->attached())
        return LIBUSB_ERROR_NO_DEVICE;
    if (!interfaceExists(h, interface_number))
        return LIBUSB_ERROR_INVALID_PARAM;
    Unit::State &s = h->unit->state();
    {
        std::lock_guard<std::mutex> lock(s.m);
        // With no driver, or after an earlier detach, the answer is NOT_FOUND. This comes before
        // the simulated refusal, which therefore applies only while a driver is bound.
        if (!(s.faults.kernelDriverActive || s.faults.detachFails) || s.driverDetached)
            return LIBUSB_ERROR_NOT_FOUND;
        if (s.faults.detachFails)
            return LIBUSB_ERROR_ACCESS;
        s.driverDetached = true;
    }
    // Called after the state lock is released, as in libusb_claim_interface.
    s.event("detach_kernel_driver " + std::to_string(interface_number));
    return LIBUSB_SUCCESS;
}

int LIBUSB_CALL libusb_claim_interface(libusb_device_handle *dev_handle, int interface_number) {
    libusb_device_handle *h = checked(dev_handle, "libusb_claim_interface on a closed handle");
    if (!h || !h->unit->attached())
        return LIBUSB_ERROR_NO_DEVICE;
    if (!interfaceExists(h, interface_number))
        return LIBUSB_ERROR_NOT_FOUND;
    Unit::State &s = h->unit->state();
    {
        std::lock_guard<std::mutex> lock(s.m);
        if (s.faults.claimFails)
            return LIBUSB_ERROR_BUSY;
        // While a driver is bound the claim is refused, so the program must detach it first. If
        // detaching is set to fail, the claim stays BUSY as well.
        if ((s.faults.kernelDriverActive || s.faults.detachFails) && !s.driverDetached)
            return LIBUSB_ERROR_BUSY;
    }
    h->claimed.insert(interface_number);
    s.event("claim " + std::to_string(interface_number));
    return LIBUSB_SUCCESS;
}

int LIBUSB_CALL libusb_release_interface(libusb_device_handle *dev_handle, int interface_number) {
    libusb_device_handle *h = checked(dev_handle, "libusb_release_interface on a closed handle");
    if (!h)
        return LIBUSB_ERROR_NO_DEVICE;
    // erase returns how many entries it removed, so 0 means this handle had no such claim. There
    // is no attached() check, so a claim can still be released after the unit is unplugged.
    if (!h->claimed.erase(interface_number))
        return LIBUSB_ERROR_NOT_FOUND;
    h->unit->state().event("release " + std::to_string(interface_number));
    return LIBUSB_SUCCESS;
}

int LIBUSB_CALL libusb_bulk_transfer(libusb_device_handle *dev_handle, unsigned char endpoint,
                                     unsigned char *data, int length, int *actual_length,
                                     unsigned int timeout) {
    // Cleared first, so every early return leaves a count of 0.
    if (actual_length)
        *actual_length = 0;
    libusb_device_handle *h = checked(dev_handle, "libusb_bulk_transfer on a closed handle");
    if (!h)
        return LIBUSB_ERROR_NO_DEVICE;
    Unit &unit = *h->unit;
    Unit::State &s = unit.state();
    if (!unit.attached())
        return LIBUSB_ERROR_NO_DEVICE;
    if (length < 0 || (length > 0 && !data))
        return LIBUSB_ERROR_INVALID_PARAM;
    if (!bulkEndpoint(s.id, endpoint))
        return LIBUSB_ERROR_IO; // usbfs refuses an endpoint the device does not have

    // The top bit of the address gives the direction: 0x81 reads from the unit, 0x01 writes to it.
    if (endpoint & LIBUSB_ENDPOINT_IN) {
        // Asked before s.read, so the simulated error takes no data from the unit.
        if (s.nextReadFails())
            return LIBUSB_ERROR_IO;
        vu::Bytes got;
        // libusb: a time-out of 0 waits without limit.
        switch (s.read(got, timeout == 0 ? -1 : int(timeout))) {
        case Unit::State::ReadResult::Data: {
            // Copies what fits and reports the rest as overflow: 64 bytes read into a buffer of 16
            // deliver 16, set *actual_length to 16 and return OVERFLOW.
            const int n = std::min<int>(length, int(got.size()));
            std::memcpy(data, got.data(), size_t(n));
            if (actual_length)
                *actual_length = n;
            return int(got.size()) > length ? LIBUSB_ERROR_OVERFLOW : LIBUSB_SUCCESS;
        }
        case Unit::State::ReadResult::Timeout:
            return LIBUSB_ERROR_TIMEOUT;
        // Unlike the hidapi read, libusb tells an unplugged unit from a failed transfer.
        case Unit::State::ReadResult::Gone:
            return LIBUSB_ERROR_NO_DEVICE;
        case Unit::State::ReadResult::Error:
            return LIBUSB_ERROR_IO;
        }
        return LIBUSB_ERROR_OTHER;
    }

    // Declared outside the block because the result is worked out after the paced write has ended.
    int limit, moved;
    {
        // The block ends this object before the sleep below, so the wait for a time-out is not
        // part of the paced write.
        const Unit::State::PacedWrite paced = s.paceWrite(size_t(length));
        if (s.nextWrite(data, size_t(length)) == Unit::State::WriteVerdict::Error)
            return unit.attached() ? LIBUSB_ERROR_IO : LIBUSB_ERROR_NO_DEVICE;
        // A negative limit means none. With a limit of 100, a 512-byte write hands 100 bytes to
        // the unit, sets *actual_length to 100 and ends in TIMEOUT; a limit of 512 or more lets it
        // succeed.
        limit = s.nextBulkOutLimit();
        moved = limit >= 0 ? std::min(limit, length) : length;
        if (moved > 0)
            s.takeHostBytes(unit, data, size_t(moved));
    }
    if (actual_length)
        *actual_length = moved;
    if (limit >= 0 && limit < length) {
        // The program gets its time-out only after the time it asked for has passed, as on an
        // endpoint that stops accepting data.
        if (timeout > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(timeout));
        return LIBUSB_ERROR_TIMEOUT;
    }
    return LIBUSB_SUCCESS;
}

// A null device gives 0 here and in libusb_get_bus_number, without counting as misuse.
uint8_t LIBUSB_CALL libusb_get_device_address(libusb_device *dev) {
    return dev ? dev->id.address : 0;
}

uint8_t LIBUSB_CALL libusb_get_bus_number(libusb_device *dev) {
    return dev ? dev->id.bus : 0;
}

// Returns string literals, so the result needs no freeing; a code without a case gets the text of
// the default branch.
const char *LIBUSB_CALL libusb_error_name(int errcode) {
    switch (errcode) {
    case LIBUSB_SUCCESS:
        return "LIBUSB_SUCCESS / LIBUSB_TRANSFER_COMPLETED";
    case LIBUSB_ERROR_IO:
        return "LIBUSB_ERROR_IO";
    case LIBUSB_ERROR_INVALID_PARAM:
        return "LIBUSB_ERROR_INVALID_PARAM";
    case LIBUSB_ERROR_ACCESS:
        return "LIBUSB_ERROR_ACCESS";
    case LIBUSB_ERROR_NO_DEVICE:
        return "LIBUSB_ERROR_NO_DEVICE";
    case LIBUSB_ERROR_NOT_FOUND:
        return "LIBUSB_ERROR_NOT_FOUND";
    case LIBUSB_ERROR_BUSY:
        return "LIBUSB_ERROR_BUSY";
    case LIBUSB_ERROR_TIMEOUT:
        return "LIBUSB_ERROR_TIMEOUT";
    case LIBUSB_ERROR_OVERFLOW:
        return "LIBUSB_ERROR_OVERFLOW";
    case LIBUSB_ERROR_PIPE:
        return "LIBUSB_ERROR_PIPE";
    case LIBUSB_ERROR_INTERRUPTED:
        return "LIBUSB_ERROR_INTERRUPTED";
    case LIBUSB_ERROR_NO_MEM:
        return "LIBUSB_ERROR_NO_MEM";
    case LIBUSB_ERROR_NOT_SUPPORTED:
        return "LIBUSB_ERROR_NOT_SUPPORTED";
    case LIBUSB_ERROR_OTHER:
        return "LIBUSB_ERROR_OTHER";
    default:
        return "**UNKNOWN**";
    }
}
