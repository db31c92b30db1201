#pragma once
// The unit's answer to the mode and version query: model name, three version strings and
// the mode letter ("A" application firmware, "B" boot loader). The application and
// boot-loader roles reuse it for the same query.

#include "virtualunit.h"

#include <string>

namespace vu {

class ModeFirmware : public Firmware {
public:
    static constexpr uint8_t QueryCommand = 0x00;
    static constexpr uint8_t ReplyCommand = 0x01;
    static constexpr size_t NameSize = 32, VersionSize = 7, ModeSize = 2;
    static constexpr size_t PayloadSize = NameSize + 3 * VersionSize + ModeSize; // 55
    static constexpr size_t BulkReadSize = 512;

    // Set before the unit is used (or through configure); each is cut to its field width.
    std::string modelName = "Zenvo Kap Pro";
    std::string version1 = "B1.0.0";
    std::string version2 = "B1.0.0";
    std::string version3 = "B1.0.0";
    std::string mode = "A";

    // Name 32, versions 7 each, mode 2, NUL-filled.
    Bytes modePayload() const;
    // Command 0x00 with one payload byte (length field 2): the HID query.
    static bool isModeQuery(const Bytes &frame);
    // AA 55, 32-bit length 1, command 0x00, CRC: the bulk query.
    static bool isLongModeQuery(const Bytes &frame);

    // HID (and the short form on bulk): frame 0x01 with the payload, sent the usual way.
    // Long form on bulk: one 512-byte read holding the long-length frame at offset 0.
    void sendModeReply(Unit &unit, bool longForm);

    void onFrame(Unit &unit, const Bytes &frame) override;
    void onLongFrame(Unit &unit, const Bytes &frame) override;
    // Keys: name, version1, version2, version3, mode.
    bool configure(const std::string &key, const std::string &value) override;
};

} // namespace vu
