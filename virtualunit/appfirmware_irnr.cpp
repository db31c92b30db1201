// The unit's side of the user IR and NR uploads and deletes.
//
// Choices where the editor leaves the unit's side open:
// - 0xE1 (IR) is stored by the backup side's handler (planes 1..6, name 7, 0xE4 empties the slot).
// - 0xE2 (NR) takes two forms, told apart by their length: ".amp" packets (slot, k = 1..4, 512 bytes; name
//   packet slot, 5, 16 bytes) and container packets (slot, k = 1..20, 21, 512 bytes; name packet slot, 21,
//   21, 16 bytes). Data go to plane k - 1 of the 0-based slot, the name up to its first zero byte.
// - Every stored packet is acknowledged with its packet number; a slot outside 0..9, a packet number
//   outside its form or a short packet is ignored and not acknowledged.
// - Faults: from a chosen packet number on, upload packets are ignored as if the unit hung; one packet
//   number can be acknowledged with another number. A late answer is the bus fault replyDelayMs.

#include "appfirmware.h"

#include <algorithm>

namespace vu {

namespace {
constexpr uint8_t IrUpload = 0xE1, NrUpload = 0xE2;
constexpr uint8_t ContainerMark = 21;
constexpr int AmpPlanes = 4;
constexpr int NrNameBytes = 16;
constexpr size_t PlaneBytes = AppFirmware::PacketSize;
} // namespace

bool AppFirmware::handleUpload(uint8_t cmd, const Bytes &pl, Out &out) {
    const bool upload = cmd == IrUpload || cmd == NrUpload;
    if (upload && pl.size() >= 2 && m_uploadSilentFrom >= 0 && pl[1] >= m_uploadSilentFrom)
        return true;
    const size_t before = out.size();
    if (cmd != NrUpload) {
        if (!handleBackup(cmd, pl, out))
            return false;
    } else if (pl.size() >= 2 && pl[0] < NrSlots) {
        NrSlotData &slot = m_nrSlots[pl[0]];
        const int k = pl[1];
        const bool container = pl.size() >= 3 && pl[2] == ContainerMark &&
                               (pl.size() == 3 + PlaneBytes || pl.size() == size_t(3 + NrNameBytes));
        const size_t at = container ? 3 : 2;
        const int planes = container ? NrPlaneCount : AmpPlanes;
        bool stored = true;
        if (k >= 1 && k <= planes && pl.size() == at + PlaneBytes) {
            std::copy(pl.begin() + at, pl.end(), slot.planes.begin() + PlaneBytes * size_t(k - 1));
            slot.container = container;
        } else if (k == planes + 1 && pl.size() == at + NrNameBytes) {
            const auto begin = pl.begin() + at;
            slot.name = std::string(begin, std::find(begin, pl.end(), 0));
            m_nr[pl[0]] = slot.name;
        } else {
            stored = false;
        }
        if (stored) {
            slot.filled = true;
            out.emplace_back(NrUpload, Bytes{uint8_t(k)});
        }
    }
    if (upload && m_uploadWrongAck.first >= 0)
        for (size_t i = before; i < out.size(); ++i)
            if (out[i].first == cmd && !out[i].second.empty() && out[i].second[0] == m_uploadWrongAck.first)
                out[i].second[0] = uint8_t(m_uploadWrongAck.second);
    return true;
}

AppFirmware::NrSlotData AppFirmware::nrSlot(int slot) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return slot >= 0 && slot < NrSlots ? m_nrSlots[slot] : NrSlotData();
}

void AppFirmware::setUploadSilentFrom(int packet) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_uploadSilentFrom = packet;
}

void AppFirmware::setUploadWrongAck(int packet, int answer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_uploadWrongAck = {packet, answer};
}

} // namespace vu
