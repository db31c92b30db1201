/*
 * Dispatches each host frame by its command byte and records what it carried, so the run can be
 * examined afterwards. onFrame handles mode queries first, then the fixed commands, then the
 * configurable erase and block codes; a frame matching none of them, or with the wrong payload
 * size, is dropped without an answer. An erase empties the flash map and restarts the block count
 * that the block faults are measured against. The setters, the getters and onFrame share this
 * state under one mutex, and configure turns scenario text into setter calls.
 */
#include "bootloader.h"

#include <sstream>

namespace vu {

namespace {

// Reads four bytes, lowest first: 00 00 01 08 gives 0x08010000. The caller must make sure that at
// + 3 lies inside p.
uint32_t le32(const Bytes &p, size_t at) {
    return uint32_t(p[at]) | uint32_t(p[at + 1]) << 8 | uint32_t(p[at + 2]) << 16 | uint32_t(p[at + 3]) << 24;
}

// Base 0 accepts decimal, 0x hex and leading-zero octal. The whole text must be consumed, so "12x"
// fails, and the exceptions stol throws on empty or overflowing text become false.
bool number(const std::string &v, long &out) {
    try {
        size_t used = 0;
        out = std::stol(v, &used, 0);
        return used == v.size();
    } catch (...) {
        return false;
    }
}

// Splits at the first colon: "0x31:0x32" gives cmd 0x31 and reply 0x32. Both outputs stay
// untouched on failure.
bool codePair(const std::string &v, uint8_t &cmd, uint8_t &reply) {
    const size_t colon = v.find(':');
    long a = 0, b = 0;
    if (colon == std::string::npos || !number(v.substr(0, colon), a) || !number(v.substr(colon + 1), b))
        return false;
    cmd = uint8_t(a);
    reply = uint8_t(b);
    return true;
}

} // namespace

BootLoader::BootLoader() {
    mode = "B";
}

void BootLoader::setErase(uint8_t cmd, uint8_t reply) {
    std::lock_guard<std::mutex> lock(m);
    eraseCmd = cmd;
    eraseReply = reply;
}

void BootLoader::setBlock(uint8_t cmd, uint8_t reply) {
    std::lock_guard<std::mutex> lock(m);
    blockReplies[cmd] = reply;
}

void BootLoader::setNakBlock(int n) {
    std::lock_guard<std::mutex> lock(m);
    nakBlock = n;
}
void BootLoader::setSilentFromBlock(int n) {
    std::lock_guard<std::mutex> lock(m);
    silentFromBlock = n;
}
void BootLoader::setEraseSilent(bool on) {
    std::lock_guard<std::mutex> lock(m);
    eraseSilent = on;
}
void BootLoader::setAckTwice(bool on) {
    std::lock_guard<std::mutex> lock(m);
    ackTwice = on;
}
void BootLoader::setDisconnectAtBlock(int n) {
    std::lock_guard<std::mutex> lock(m);
    disconnectAtBlock = n;
}

// Returns a copy taken under the lock, so the caller can walk it while further frames arrive.
std::map<uint16_t, Bytes> BootLoader::flash() const {
    std::lock_guard<std::mutex> lock(m);
    return m_flash;
}
std::vector<uint16_t> BootLoader::blockOrder() const {
    std::lock_guard<std::mutex> lock(m);
    return m_order;
}
std::vector<uint32_t> BootLoader::jumps() const {
    std::lock_guard<std::mutex> lock(m);
    return m_jumps;
}
std::vector<uint32_t> BootLoader::eraseParams() const {
    std::lock_guard<std::mutex> lock(m);
    return m_erases;
}
int BootLoader::enters() const {
    std::lock_guard<std::mutex> lock(m);
    return m_enters;
}
int BootLoader::resets() const {
    std::lock_guard<std::mutex> lock(m);
    return m_resets;
}

void BootLoader::onFrame(Unit &unit, const Bytes &frame) {
    if (isModeQuery(frame)) {
        // The boot loader's query and the mode query are the same frame: after a reset the
        // unit runs its application firmware and says so.
        sendModeReply(unit, false);
        return;
    }
    const uint8_t cmd = frame[4];
    // The payload lies between the five leading bytes, the command being the last of them, and the
    // two trailing ones.
    const Bytes payload(frame.begin() + 5, frame.end() - 2);

    std::unique_lock<std::mutex> lock(m);
    if (cmd == EnterCommand) {
        ++m_enters;
        return;
    }
    if (cmd == ResetCommand) {
        ++m_resets;
        mode = "A";
        return;
    }
    if (cmd == JumpCommand && payload.size() == 4) {
        m_jumps.push_back(le32(payload, 0));
        return;
    }
    if (cmd == eraseCmd && payload.size() == 4) {
        m_erases.push_back(le32(payload, 0));
        m_flash.clear();
        m_order.clear();
        blocksSinceErase = 0;
        const bool answer = !eraseSilent;
        const uint8_t reply = eraseReply;
        // The settings needed are copied first, so the lock is not held while the unit sends.
        lock.unlock();
        if (answer)
            unit.sendFrame(reply, {1});
        return;
    }
    auto block = blockReplies.find(cmd);
    if (block != blockReplies.end() && payload.size() == 2 + 512) {
        // Counts arrivals, not block numbers, so a block sent twice advances the index twice. The
        // faults below compare against this index, and their default of -1 never matches.
        const int index = blocksSinceErase++;
        const uint16_t n = uint16_t(payload[0] << 8 | payload[1]);
        // Stored before any fault is applied, so a refused, unanswered or disconnecting block
        // still shows up in the flash map. A repeated number overwrites the data but is appended
        // to the order again.
        m_flash[n] = Bytes(payload.begin() + 2, payload.end());
        m_order.push_back(n);
        const uint8_t reply = block->second;
        if (index == disconnectAtBlock) {
            lock.unlock();
            // Changes a copy of the current faults, so the others already set on the unit stay in
            // force.
            Faults f = unit.faults();
            f.readErrorAfter = 0;
            f.writeErrorAfter = 0;
            unit.setFaults(f);
            return;
        }
        if (silentFromBlock >= 0 && index >= silentFromBlock)
            return;
        const Bytes ack{uint8_t(index == nakBlock ? 0 : 1), payload[0], payload[1]};
        const int copies = ackTwice ? 2 : 1;
        lock.unlock();
        for (int i = 0; i < copies; ++i)
            unit.sendFrame(reply, ack);
    }
}

bool BootLoader::configure(const std::string &key, const std::string &value) {
    long n = 0;
    uint8_t cmd = 0, reply = 0;
    if (key == "erase") {
        if (!codePair(value, cmd, reply))
            return false;
        setErase(cmd, reply);
    } else if (key == "block") {
        {
            // This scope must end before the loop: setBlock takes the same non-recursive mutex.
            // Clearing first makes the list replace the default codes instead of adding to them.
            std::lock_guard<std::mutex> lock(m);
            blockReplies.clear();
        }
        std::stringstream list(value);
        std::string item;
        while (std::getline(list, item, ',')) {
            if (!codePair(item, cmd, reply))
                return false;
            setBlock(cmd, reply);
        }
    } else if (key == "nak_block" && number(value, n)) {
        setNakBlock(int(n));
    } else if (key == "silent_from_block" && number(value, n)) {
        setSilentFromBlock(int(n));
    } else if (key == "disconnect_at_block" && number(value, n)) {
        setDisconnectAtBlock(int(n));
    } else if (key == "erase_silent") {
        setEraseSilent(value == "1" || value == "true" || value == "yes");
    } else if (key == "ack_twice") {
        setAckTwice(value == "1" || value == "true" || value == "yes");
    } else {
        // Also reached when a numeric key above has a value that does not parse.
        return ModeFirmware::configure(key, value);
    }
    return true;
}

void registerBootRole() {
    registerRole("boot", [] { return std::make_shared<BootLoader>(); });
}

} // namespace vu
