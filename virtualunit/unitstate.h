#pragma once
// Inside of a simulated unit: the host's writes on their way to frames, the reports queued
// for the host, the log and the faults. Used by the hidapi and libusb functions only.

#include "pacedwire.h"
#include "virtualunit.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>

struct libusb_device {
    vu::Identity id; // the descriptors stay readable after the unit left
    std::weak_ptr<vu::Unit> unit;
    int refs = 0; // under the bus lock
};

namespace vu {

using Clock = std::chrono::steady_clock;

struct Unit::State {
    enum class ReadResult { Data, Timeout, Error, Gone };

    explicit State(const Identity &id) : id(id) {}

    // Host -> unit: one HID report or one bulk OUT transfer that the unit took.
    void takeHostBytes(Unit &unit, const uint8_t *data, size_t n);
    // Fault verdict for the next write / read call (counts the call).
    enum class WriteVerdict { Take, Short, Error };
    WriteVerdict nextWrite(const uint8_t *data, size_t n);
    bool nextReadFails();
    // Bulk OUT: how many bytes this transfer may move before it times out (-1: all).
    int nextBulkOutLimit();

    // Unit -> host.
    void queue(Bytes report);
    void queue(std::vector<Bytes> reports); // in order, under one lock
    // crcOk: what the log records; the caller knows it (a frame made here is good), so it is not computed
    // twice.
    void queueFrame(const Bytes &frame, bool crcOk);
    // Waits for the next report; timeoutMs < 0 waits without limit.
    ReadResult read(Bytes &out, int timeoutMs);

    // A paced host write: sleeps to the end of its slots; until the guard goes, the unit's handling of the
    // bytes is the stand-in's time, not the program's.
    class PacedWrite {
    public:
        PacedWrite(State *s, Clock::time_point due) : m_s(s), m_due(due) {}
        PacedWrite(const PacedWrite &) = delete;
        PacedWrite &operator=(const PacedWrite &) = delete;
        ~PacedWrite();

    private:
        State *m_s; // null when not paced
        Clock::time_point m_due;
    };
    [[nodiscard]] PacedWrite paceWrite(size_t bytes);
    void logFrame(bool fromHost, bool crcOk, const Bytes &bytes, bool longLength, bool raw);
    void event(const std::string &e);
    void markDetached();

    const Identity id;
    mutable std::mutex m;
    mutable std::condition_variable cv;
    std::shared_ptr<Firmware> fw;
    bool isAttached = true;
    Faults faults;
    bool paced = false;
    bool held = false;

    struct Pending {
        Bytes data;
        Clock::time_point ready;
    };
    std::deque<Pending> inbound;
    PacedWire wire; // used while paced

    std::vector<LoggedFrame> frames;
    std::vector<Bytes> raws;
    std::vector<std::string> events;
    int writes = 0;
    int reads = 0;
    int goodHostFrames = 0;
    size_t bulkTimeoutsUsed = 0;
    bool driverDetached = false;

    std::mutex rxMutex; // serialises reassembly and the firmware's handling of host frames
    Bytes rx;

    libusb_device *device = nullptr; // never freed
};

} // namespace vu
