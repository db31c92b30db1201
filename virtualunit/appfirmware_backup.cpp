// The unit's side of a whole-unit backup and restore, and of the IR uploads a restore sends.
//
// Choices where the editor leaves the unit's side open:
// - A backup request (0xAA) names an IR slot 1..30, the slot the uploads address as 0..29. A filled slot
//   answers parts 1..6 with type, slot, part and its 512-byte plane, and part 7 with type, slot, 7, one zero
//   byte and its 15-byte name (where the editor reads it); an empty slot, a slot outside 1..30, a part
//   outside 1..7, and any type but 2 and 5 answer type, index, FF.
// - Type 5 answers part 0..7 with type, 1, part and 512 bytes of the 4,096-byte global data.
// - A restore block (0xAB) stores its 512 bytes at 512 x part of the global data; it is not answered.
// - An IR packet (0xE1) stores plane k - 1 (k = 1..6) or the name (k = 7) of its 0-based slot, marks the
//   slot filled and is acknowledged with the packet number; 0xE4 empties the slot.

#include "appfirmware.h"

#include <algorithm>

namespace vu {

namespace {
constexpr int PlaneBytes = AppFirmware::PacketSize;
constexpr uint8_t NoData = 0xFF;
} // namespace

bool AppFirmware::handleBackup(uint8_t cmd, const Bytes &pl, Out &out) {
    switch (cmd) {
    case 0xAA: {
        if (pl.size() < 3)
            return true;
        const int type = pl[0], index = pl[1], part = pl[2];
        Bytes reply{pl[0], pl[1], pl[2]};
        if (type == 2 && index >= 1 && index <= IrSlots && part >= 1 && part <= IrPlaneCount + 1 &&
            m_irSlots[index - 1].filled) {
            const IrSlotData &slot = m_irSlots[index - 1];
            if (part <= IrPlaneCount) {
                reply.insert(reply.end(), slot.planes.begin() + PlaneBytes * (part - 1),
                             slot.planes.begin() + PlaneBytes * part);
            } else {
                const std::string &name = m_ir[index - 1];
                reply.push_back(0);
                for (int i = 0; i < NameBytes; ++i)
                    reply.push_back(i < int(name.size()) ? uint8_t(name[i]) : 0);
            }
        } else if (type == 5 && part < GlobalDataBytes / PlaneBytes) {
            reply.insert(reply.end(), m_globalData.begin() + PlaneBytes * part,
                         m_globalData.begin() + PlaneBytes * (part + 1));
        } else {
            reply[2] = NoData;
        }
        out.emplace_back(0xAA, std::move(reply));
        return true;
    }
    case 0xAB: {
        if (pl.size() < size_t(3 + PlaneBytes) || pl[2] >= GlobalDataBytes / PlaneBytes)
            return true;
        std::copy(pl.begin() + 3, pl.begin() + 3 + PlaneBytes, m_globalData.begin() + PlaneBytes * pl[2]);
        return true;
    }
    case 0xE1: {
        if (pl.size() < 2 || pl[0] >= IrSlots || pl[1] < 1 || pl[1] > IrPlaneCount + 1)
            return true;
        const int slot = pl[0], k = pl[1];
        IrSlotData &data = m_irSlots[slot];
        if (k <= IrPlaneCount) {
            if (pl.size() < size_t(2 + PlaneBytes))
                return true;
            std::copy(pl.begin() + 2, pl.begin() + 2 + PlaneBytes,
                      data.planes.begin() + PlaneBytes * (k - 1));
        } else {
            const auto begin = pl.begin() + 2, end = pl.begin() + std::min<size_t>(pl.size(), 2 + NameBytes);
            m_ir[slot] = std::string(begin, std::find(begin, end, 0));
        }
        data.filled = true;
        out.emplace_back(0xE1, Bytes{uint8_t(k)});
        return true;
    }
    case 0xE4:
        if (!pl.empty() && pl[0] < IrSlots)
            m_irSlots[pl[0]] = IrSlotData();
        return true;
    default:
        return false;
    }
}

AppFirmware::IrSlotData AppFirmware::irSlot(int slot) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return slot >= 0 && slot < IrSlots ? m_irSlots[slot] : IrSlotData();
}

void AppFirmware::setIrSlot(int slot, const Bytes &planes, const std::string &name) {
    if (slot < 0 || slot >= IrSlots)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    IrSlotData &data = m_irSlots[slot];
    data.filled = true;
    std::fill(data.planes.begin(), data.planes.end(), 0);
    std::copy(planes.begin(), planes.begin() + std::min(planes.size(), data.planes.size()),
              data.planes.begin());
    m_ir[slot] = name.substr(0, NameBytes);
}

Bytes AppFirmware::globalData() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_globalData;
}

void AppFirmware::setGlobalData(const Bytes &data) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::fill(m_globalData.begin(), m_globalData.end(), 0);
    std::copy(data.begin(), data.begin() + std::min(data.size(), m_globalData.size()), m_globalData.begin());
}

} // namespace vu
