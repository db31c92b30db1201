#pragma once
// The unit waiting in its boot loader, as the updater talks to it: it answers the mode query
// with mode "B", takes the enter, query, erase, block, jump and reset frames, keeps a flash map
// of the blocks written and, after a reset, answers as application firmware (mode "A").
//
// Replies go out the usual way: HID reports, or bulk reads with one leading byte that the
// host drops. A block's acknowledgement is its reply code with the payload status (1 = done),
// block number high, block number low.

#include "modefirmware.h"

#include <map>
#include <mutex>
#include <vector>

namespace vu {

class BootLoader : public ModeFirmware {
public:
    static constexpr uint8_t EnterCommand = 0xAA;
    static constexpr uint8_t JumpCommand = 0x0C;
    static constexpr uint8_t ResetCommand = 0xFF;

    BootLoader(); // mode "B"; erase 0x31 -> 0x32; blocks 0x21 -> 0x22 and 0x23 -> 0x24

    // Commands the container names, with the reply code the loader answers each with.
    void setErase(uint8_t cmd, uint8_t reply);
    void setBlock(uint8_t cmd, uint8_t reply);

    // Faults, counted over the blocks received since the last erase (0-based).
    void setNakBlock(int n);          // that block is answered with status 0
    void setSilentFromBlock(int n);   // from that block on nothing is answered
    void setEraseSilent(bool on);     // the erase is done but not acknowledged
    void setAckTwice(bool on);        // every block acknowledgement is sent twice
    void setDisconnectAtBlock(int n); // on that block the unit leaves: reads and writes fail

    // What the loader saw.
    std::map<uint16_t, Bytes> flash() const;  // block number -> 512 bytes
    std::vector<uint16_t> blockOrder() const; // block numbers as they came
    std::vector<uint32_t> jumps() const;
    std::vector<uint32_t> eraseParams() const;
    int enters() const;
    int resets() const;

    void onFrame(Unit &unit, const Bytes &frame) override;
    // Keys: erase (cmd:reply), block (cmd:reply[,cmd:reply...]), nak_block, silent_from_block,
    // erase_silent, ack_twice, disconnect_at_block, and the mode keys.
    bool configure(const std::string &key, const std::string &value) override;

private:
    mutable std::mutex m;
    uint8_t eraseCmd = 0x31, eraseReply = 0x32;
    std::map<uint8_t, uint8_t> blockReplies{{0x21, 0x22}, {0x23, 0x24}};
    int nakBlock = -1, silentFromBlock = -1, disconnectAtBlock = -1;
    bool eraseSilent = false, ackTwice = false;
    int blocksSinceErase = 0;
    std::map<uint16_t, Bytes> m_flash;
    std::vector<uint16_t> m_order;
    std::vector<uint32_t> m_jumps, m_erases;
    int m_enters = 0, m_resets = 0;
};

} // namespace vu
