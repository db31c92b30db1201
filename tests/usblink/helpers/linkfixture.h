#pragma once
// Small builders shared by the link tests: units on the virtual bus and test byte patterns.

#include "modefirmware.h"
#include "mylibusb.h"
#include "virtualunit.h"

#include <memory>

namespace linktest {

inline vu::Identity hidIdentity(uint16_t pid, uint16_t release, uint8_t address = 1) {
    vu::Identity id;
    id.productId = pid;
    id.release = release;
    id.transport = vu::Transport::Hid;
    id.address = address;
    return id;
}

inline vu::Identity bulkIdentity(uint16_t pid, uint16_t release, uint8_t address = 7) {
    vu::Identity id = hidIdentity(pid, release, address);
    id.transport = vu::Transport::Bulk;
    return id;
}

// This build's bulk unit (kind 6).
inline vu::Identity ownBulkIdentity(uint8_t address = 7) {
#if MYLIBUSB_UPDATER_BUILD
    return bulkIdentity(0x5708, 512, address);
#else
    return bulkIdentity(0x1412, 200, address);
#endif
}

inline std::shared_ptr<vu::ModeFirmware> modeRole(const std::string &name, const std::string &mode,
                                                  const std::string &version2 = "B1.0.0") {
    auto fw = std::make_shared<vu::ModeFirmware>();
    fw->modelName = name;
    fw->mode = mode;
    fw->version2 = version2;
    return fw;
}

inline vu::Bytes pattern(int n, int seed = 1) {
    vu::Bytes b(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i)
        b[size_t(i)] = uint8_t(i * 7 + seed);
    return b;
}

// Answers every frame with one report or read exactly as given.
class RawReply : public vu::Firmware {
public:
    explicit RawReply(vu::Bytes reply) : reply(std::move(reply)) {}
    void onFrame(vu::Unit &unit, const vu::Bytes &) override { unit.sendRawReport(reply); }
    void onLongFrame(vu::Unit &unit, const vu::Bytes &) override { unit.sendRawReport(reply); }
    vu::Bytes reply;
};

} // namespace linktest
