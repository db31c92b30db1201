// A simulated unit: reassembles the host's writes into frames, hands good ones to its
// firmware, and queues the firmware's replies as input reports or bulk reads.
#include "bus.h"

#include <algorithm>
#include <thread>

namespace vu {

std::vector<Endpoint> defaultBulkEndpoints() {
    return {Endpoint{0x81, 2}, Endpoint{0x01, 2}};
}

namespace {

// Longest command + payload the unit waits for; a larger length is taken as noise.
constexpr size_t MaxFrameLength = 4096 + 16;
constexpr size_t HidReportSize = 64;
constexpr size_t HidDataPerReport = 63;
constexpr size_t BulkDataPerRead = 511;

// CRC over everything between AA 55 and the two CRC bytes of a frame of `total` bytes.
bool crcMatches(const Bytes &b, size_t total) {
    const uint16_t crc = crc16gsm(b.data() + 2, total - 4);
    return b[total - 2] == uint8_t(crc >> 8) && b[total - 1] == uint8_t(crc & 0xFF);
}

} // namespace

Unit::Unit(const Identity &id) : d(new State(id)) {}
Unit::~Unit() = default;

Identity Unit::identity() const {
    return d->id;
}

void Unit::setFirmware(std::shared_ptr<Firmware> fw) {
    std::lock_guard<std::mutex> lock(d->m);
    d->fw = std::move(fw);
}

std::shared_ptr<Firmware> Unit::firmware() const {
    std::lock_guard<std::mutex> lock(d->m);
    return d->fw;
}

bool Unit::attached() const {
    std::lock_guard<std::mutex> lock(d->m);
    return d->isAttached;
}

void Unit::sendFrame(uint8_t cmd, const Bytes &payload) {
    d->queueFrame(makeFrame(cmd, payload), true);
}

void Unit::sendFrameBytes(const Bytes &frame) {
    d->queueFrame(frame, frame.size() >= 6 && crcMatches(frame, frame.size()));
}

void Unit::sendRawReport(const Bytes &report) {
    d->logFrame(false, true, report, false, true);
    d->queue(report);
}

size_t Unit::pendingReports() const {
    std::lock_guard<std::mutex> lock(d->m);
    return d->inbound.size();
}

std::vector<LoggedFrame> Unit::log() const {
    std::lock_guard<std::mutex> lock(d->m);
    return d->frames;
}

std::vector<LoggedFrame> Unit::received() const {
    std::lock_guard<std::mutex> lock(d->m);
    std::vector<LoggedFrame> out;
    for (const LoggedFrame &f : d->frames)
        if (f.fromHost)
            out.push_back(f);
    return out;
}

void Unit::clearLog() {
    std::lock_guard<std::mutex> lock(d->m);
    d->frames.clear();
    d->raws.clear();
    d->events.clear();
}

bool Unit::waitReceived(size_t n, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(d->m);
    return d->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return size_t(std::count_if(d->frames.begin(), d->frames.end(),
                                    [](const LoggedFrame &f) { return f.fromHost; })) >= n;
    });
}

std::vector<Bytes> Unit::rawWrites() const {
    std::lock_guard<std::mutex> lock(d->m);
    return d->raws;
}

std::vector<std::string> Unit::usbEvents() const {
    std::lock_guard<std::mutex> lock(d->m);
    return d->events;
}

Faults Unit::faults() const {
    std::lock_guard<std::mutex> lock(d->m);
    return d->faults;
}

void Unit::setFaults(const Faults &f) {
    std::lock_guard<std::mutex> lock(d->m);
    d->faults = f;
    // Fault counters run from here, so a test can arm a fault after the unit was opened.
    d->writes = 0;
    d->reads = 0;
    d->goodHostFrames = 0;
    d->bulkTimeoutsUsed = 0;
    d->cv.notify_all();
}

void Unit::setPaced(bool paced) {
    std::lock_guard<std::mutex> lock(d->m);
    d->paced = paced;
}

void Unit::setHeld(bool held) {
    std::lock_guard<std::mutex> lock(d->m);
    d->held = held;
    d->cv.notify_all();
}

// ---- State ----

Unit::State::WriteVerdict Unit::State::nextWrite(const uint8_t *data, size_t n) {
    std::lock_guard<std::mutex> lock(m);
    const int index = writes++;
    if (!Bus::instance().tracing())
        raws.emplace_back(data, data + n);
    if (!isAttached)
        return WriteVerdict::Error;
    if (faults.writeErrorAfter >= 0 && index >= faults.writeErrorAfter)
        return WriteVerdict::Error;
    if (faults.shortWriteAfter >= 0 && index >= faults.shortWriteAfter)
        return WriteVerdict::Short;
    return WriteVerdict::Take;
}

bool Unit::State::nextReadFails() {
    std::lock_guard<std::mutex> lock(m);
    const int index = reads++;
    return faults.readErrorAfter >= 0 && index >= faults.readErrorAfter;
}

int Unit::State::nextBulkOutLimit() {
    std::lock_guard<std::mutex> lock(m);
    if (bulkTimeoutsUsed < faults.bulkOutTimeouts.size())
        return std::max(0, faults.bulkOutTimeouts[bulkTimeoutsUsed++]);
    return -1;
}

Unit::State::PacedWrite Unit::State::paceWrite(size_t bytes) {
    Clock::time_point until;
    {
        std::lock_guard<std::mutex> lock(m);
        if (!paced)
            return PacedWrite(nullptr, {});
        until = wire.write(Clock::now(), bytes);
    }
    std::this_thread::sleep_until(until);
    std::lock_guard<std::mutex> lock(m);
    wire.unitTakes(until);
    return PacedWrite(this, until);
}

Unit::State::PacedWrite::~PacedWrite() {
    if (!m_s)
        return;
    std::lock_guard<std::mutex> lock(m_s->m);
    m_s->wire.handedBack(m_due, Clock::now());
}

void Unit::State::logFrame(bool fromHost, bool crcOk, const Bytes &bytes, bool longLength, bool raw) {
    LoggedFrame f{fromHost, crcOk, bytes, Clock::now(), longLength, raw};
    // With a trace file the file is the log: the preloaded unit lives inside the program it serves, and
    // a copy of every frame in memory would be counted as the program's.
    const bool traced = Bus::instance().trace(f);
    std::lock_guard<std::mutex> lock(m);
    if (!traced)
        frames.push_back(std::move(f));
    if (fromHost)
        cv.notify_all(); // waitReceived; a reader is woken when reports are queued
}

void Unit::State::event(const std::string &e) {
    std::lock_guard<std::mutex> lock(m);
    events.push_back(e);
}

void Unit::State::markDetached() {
    std::lock_guard<std::mutex> lock(m);
    isAttached = false;
    cv.notify_all();
}

void Unit::State::takeHostBytes(Unit &unit, const uint8_t *data, size_t n) {
    std::lock_guard<std::mutex> rxLock(rxMutex);
    rx.insert(rx.end(), data, data + n);

    struct Good {
        Bytes frame;
        bool longLength;
    };
    std::vector<Good> good;
    for (;;) {
        // Resynchronise on AA 55; padding and stray bytes are dropped.
        size_t i = 0;
        while (i < rx.size() && !(rx[i] == 0xAA && (i + 1 == rx.size() || rx[i + 1] == 0x55)))
            ++i;
        rx.erase(rx.begin(), rx.begin() + long(i));
        if (rx.size() < 4)
            break;
        const size_t len = size_t(rx[2]) | size_t(rx[3]) << 8;
        if (len == 0 || len > MaxFrameLength) {
            rx.erase(rx.begin());
            continue;
        }
        const size_t total = len + 6;
        if (rx.size() < total)
            break;
        if (crcMatches(rx, total)) {
            good.push_back({Bytes(rx.begin(), rx.begin() + long(total)), false});
            rx.erase(rx.begin(), rx.begin() + long(total));
            continue;
        }
        // The bulk mode query carries a 32-bit length.
        if (id.transport == Transport::Bulk && rx.size() >= 6) {
            const size_t len32 =
                size_t(rx[2]) | size_t(rx[3]) << 8 | size_t(rx[4]) << 16 | size_t(rx[5]) << 24;
            const size_t total32 = len32 + 8;
            if (len32 > 0 && len32 <= MaxFrameLength && rx.size() >= total32 && crcMatches(rx, total32)) {
                good.push_back({Bytes(rx.begin(), rx.begin() + long(total32)), true});
                rx.erase(rx.begin(), rx.begin() + long(total32));
                continue;
            }
        }
        logFrame(true, false, Bytes(rx.begin(), rx.begin() + long(total)), false, false);
        rx.erase(rx.begin());
    }

    for (const Good &g : good) {
        logFrame(true, true, g.frame, g.longLength, false);
        std::shared_ptr<Firmware> firmware;
        {
            std::lock_guard<std::mutex> lock(m);
            const int index = goodHostFrames++;
            const bool silent = faults.noReply || (faults.noReplyAfter >= 0 && index >= faults.noReplyAfter);
            if (!silent)
                firmware = fw;
        }
        if (!firmware)
            continue;
        if (g.longLength)
            firmware->onLongFrame(unit, g.frame);
        else
            firmware->onFrame(unit, g.frame);
    }
}

void Unit::State::queue(Bytes report) {
    std::vector<Bytes> one;
    one.push_back(std::move(report));
    queue(std::move(one));
}

void Unit::State::queue(std::vector<Bytes> reports) {
    std::lock_guard<std::mutex> lock(m);
    const std::chrono::milliseconds delay(std::max(0, faults.replyDelayMs));
    const Clock::time_point now = Clock::now();
    for (Bytes &report : reports) {
        const Clock::time_point ready = paced ? wire.reply(now, delay, report.size()) : now + delay;
        inbound.push_back({std::move(report), ready});
    }
    cv.notify_all();
}

void Unit::State::queueFrame(const Bytes &frame, bool crcOk) {
    size_t chunk;
    {
        std::lock_guard<std::mutex> lock(m);
        chunk = id.transport == Transport::Hid ? HidDataPerReport : BulkDataPerRead;
        if (faults.splitReportsAt >= 1)
            chunk = std::min(chunk, size_t(faults.splitReportsAt));
    }
    logFrame(false, crcOk, frame, false, false);
    // All reports of the frame are queued at once: one wake-up of a waiting reader per frame, not per report.
    std::vector<Bytes> reports;
    reports.reserve((frame.size() + chunk - 1) / chunk);
    for (size_t at = 0; at < frame.size(); at += chunk) {
        const size_t n = std::min(chunk, frame.size() - at);
        // HID: fixed 64-byte report, byte 0 the count; bulk: a leading 0 and the bytes, unpadded.
        const bool hid = id.transport == Transport::Hid;
        Bytes report(hid ? HidReportSize : n + 1, 0);
        if (hid)
            report[0] = uint8_t(n);
        std::copy(frame.begin() + long(at), frame.begin() + long(at + n), report.begin() + 1);
        reports.push_back(std::move(report));
    }
    queue(std::move(reports));
}

Unit::State::ReadResult Unit::State::read(Bytes &out, int timeoutMs) {
    std::unique_lock<std::mutex> lock(m);
    const bool forever = timeoutMs < 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    bool waited = false;
    for (;;) {
        if (!isAttached)
            return ReadResult::Gone;
        const Clock::time_point now = Clock::now();
        if (!held && !inbound.empty() && inbound.front().ready <= now) {
            if (paced)
                wire.handedBack(waited ? inbound.front().ready : now, now);
            out = std::move(inbound.front().data);
            inbound.pop_front();
            return ReadResult::Data;
        }
        if (!forever && now >= deadline)
            return ReadResult::Timeout;
        Clock::time_point wake = forever ? Clock::time_point::max() : deadline;
        if (!held && !inbound.empty())
            wake = std::min(wake, inbound.front().ready);
        if (wake == Clock::time_point::max())
            cv.wait(lock);
        else
            cv.wait_until(lock, wake);
        waited = true;
    }
}

} // namespace vu
