#pragma once
// The simulated bus: the attached units, library init state, open handles and the trace.
// One instance, created on first use and never destroyed: the programs call into the
// libraries from static constructors and destructors.

#include "unitstate.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>

struct libusb_config_descriptor;

struct libusb_device_handle {
    libusb_device *dev = nullptr;
    std::shared_ptr<vu::Unit> unit;
    bool closed = false;
    std::set<int> claimed;
};

struct hid_device_ {
    std::shared_ptr<vu::Unit> unit;
    bool closed = false;
    bool nonblocking = false;
};

namespace vu {

class Bus {
public:
    static Bus &instance();

    std::shared_ptr<Unit> attach(const Identity &id, std::shared_ptr<Firmware> fw);
    void detach(const std::shared_ptr<Unit> &unit);
    void reset();
    std::vector<std::shared_ptr<Unit>> attached();

    void misuse(const char *what);
    int misuseCount();

    // Writes the frame to the trace file; false when no trace file is set.
    bool trace(const LoggedFrame &f);
    void setTraceFile(const std::string &path);
    // A trace file is set: the units then keep no frame log of their own.
    bool tracing() const { return tracingOn.load(); }

    std::mutex m;
    std::vector<std::shared_ptr<Unit>> units;            // attached, in list order
    std::vector<std::unique_ptr<libusb_device>> devices; // one per unit ever attached, never freed
    bool listFails = false;
    bool hidInitFails = false;
    bool usbInitFails = false;
    int hidInits = 0;
    int usbInits = 0;
    int misuses = 0;
    std::vector<std::unique_ptr<libusb_device_handle>> usbHandles; // never freed
    std::vector<std::unique_ptr<hid_device_>> hidHandles;          // never freed
    std::map<const libusb_config_descriptor *, std::shared_ptr<void>> configs;

private:
    Bus() = default;
    std::mutex traceMutex;
    std::FILE *traceFile = nullptr;
    std::atomic<bool> tracingOn{false};
    Clock::time_point start = Clock::now();
};

// Loads a scenario into the bus without going through Bus::instance().
bool loadScenarioInto(Bus &bus, const std::string &path);

} // namespace vu
