// The simulated bus and the public control functions over it.
#include "bus.h"

#include <algorithm>

namespace vu {

#ifdef VU_PRELOAD
void startFromEnvironment(Bus &bus); // preload.cpp
#endif

// The initialiser of a function-local static runs once even when several threads arrive together;
// the others wait for it to finish.
Bus &Bus::instance() {
    // Leaked on purpose: the programs reach the libraries before main and after it returns.
    static Bus *bus = [] {
        Bus *b = new Bus;
#ifdef VU_PRELOAD
        // Gets the bus by reference because calling instance() from here would re-enter the
        // initialiser that is still running.
        startFromEnvironment(*b);
#endif
        return b;
    }();
    return *bus;
}

// The device entry and the unit refer to each other: the entry shares ownership, the unit's state
// holds a plain pointer. That pointer stays valid because entries are heap-allocated and never
// removed, even as the vector grows.
std::shared_ptr<Unit> Bus::attach(const Identity &id, std::shared_ptr<Firmware> fw) {
    auto unit = std::make_shared<Unit>(id);
    unit->setFirmware(std::move(fw));
    std::lock_guard<std::mutex> lock(m);
    devices.push_back(std::make_unique<libusb_device>());
    devices.back()->id = id;
    devices.back()->unit = unit;
    unit->state().device = devices.back().get();
    units.push_back(unit);
    return unit;
}

// Takes the unit off the list but leaves its device entry, so device pointers handed out earlier
// still point to a live object. The unit is marked only after the bus lock is released.
void Bus::detach(const std::shared_ptr<Unit> &unit) {
    if (!unit)
        return;
    {
        std::lock_guard<std::mutex> lock(m);
        units.erase(std::remove(units.begin(), units.end(), unit), units.end());
    }
    unit->state().markDetached();
}

void Bus::reset() {
    std::vector<std::shared_ptr<Unit>> gone;
    {
        std::lock_guard<std::mutex> lock(m);
        // Swapping empties the list under the lock and keeps the units alive in gone until each
        // has been marked. Device entries, open handles, init counts and the trace file are left
        // as they are.
        gone.swap(units);
        listFails = hidInitFails = usbInitFails = false;
        misuses = 0;
    }
    for (const auto &u : gone)
        u->state().markDetached();
}

std::vector<std::shared_ptr<Unit>> Bus::attached() {
    std::lock_guard<std::mutex> lock(m);
    return units;
}

void Bus::misuse(const char *what) {
    {
        std::lock_guard<std::mutex> lock(m);
        ++misuses;
    }
    std::fprintf(stderr, "virtualunit: API misuse: %s\n", what);
}

int Bus::misuseCount() {
    std::lock_guard<std::mutex> lock(m);
    return misuses;
}

// Closes the previous trace before opening the next in append mode; an empty path just turns
// tracing off.
void Bus::setTraceFile(const std::string &path) {
    std::lock_guard<std::mutex> lock(traceMutex);
    if (traceFile)
        std::fclose(traceFile);
    traceFile = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    if (!path.empty() && !traceFile)
        std::fprintf(stderr, "virtualunit: cannot open trace file %s\n", path.c_str());
    // Mirrors the file's state in an atomic, so tracing() can be asked without taking traceMutex.
    tracingOn.store(traceFile != nullptr);
}

bool Bus::trace(const LoggedFrame &f) {
    std::lock_guard<std::mutex> lock(traceMutex);
    if (!traceFile)
        return false;
    // Milliseconds since the bus was created, on the same clock that stamped the frame.
    const double ms = std::chrono::duration<double, std::milli>(f.time - start).count();
    std::fprintf(traceFile, "%12.3f %s %s%s", ms, f.fromHost ? "host>unit" : "unit>host",
                 f.raw ? "raw" : (f.crcOk ? "ok " : "bad"), f.longLength ? " long" : "");
    for (uint8_t b : f.bytes)
        std::fprintf(traceFile, " %02X", b);
    std::fputc('\n', traceFile);
    // Flushed after each frame, so the lines already written survive if the program ends abruptly.
    std::fflush(traceFile);
    return true;
}

// ---- public control API ----

std::shared_ptr<Unit> attach(const Identity &id, std::shared_ptr<Firmware> fw) {
    return Bus::instance().attach(id, std::move(fw));
}

void detach(const std::shared_ptr<Unit> &unit) {
    Bus::instance().detach(unit);
}

void reset() {
    Bus::instance().reset();
}

std::vector<std::shared_ptr<Unit>> units() {
    return Bus::instance().attached();
}

void setListFails(bool fails) {
    Bus &bus = Bus::instance();
    // These flags have no lock of their own; they are guarded by the bus mutex, as in reset().
    std::lock_guard<std::mutex> lock(bus.m);
    bus.listFails = fails;
}

void setInitFails(bool hidFails, bool usbFails) {
    Bus &bus = Bus::instance();
    std::lock_guard<std::mutex> lock(bus.m);
    bus.hidInitFails = hidFails;
    bus.usbInitFails = usbFails;
}

int apiMisuse() {
    return Bus::instance().misuseCount();
}

void setTraceFile(const std::string &path) {
    Bus::instance().setTraceFile(path);
}

bool loadScenario(const std::string &path) {
    return loadScenarioInto(Bus::instance(), path);
}

} // namespace vu
