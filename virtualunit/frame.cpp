// Frame helpers shared by the unit core and the roles.
#include "virtualunit.h"

namespace vu {

namespace {

// The 256-entry table of polynomial 0x1021, so a frame costs one lookup a byte.
struct CrcTable {
    // Entry i is the CRC of the single byte i from a zero start: v[1] shifts 0x0100 up to 0x8000,
    // and the eighth step leaves 0x1021.
    uint16_t v[256];
    constexpr CrcTable() : v() {
        for (int i = 0; i < 256; ++i) {
            uint16_t crc = uint16_t(i << 8);
            for (int b = 0; b < 8; ++b)
                crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
            v[i] = crc;
        }
    }
};
constexpr CrcTable Crc1021Table;

} // namespace

// Starts at zero and inverts the result at the end, so empty input gives 0xFFFF.
uint16_t crc16gsm(const uint8_t *p, size_t n) {
    uint16_t crc = 0;
    for (size_t i = 0; i < n; ++i)
        crc = uint16_t((crc << 8) ^ Crc1021Table.v[(crc >> 8) ^ p[i]]);
    return uint16_t(~crc);
}

Bytes makeFrame(uint8_t cmd, const Bytes &payload) {
    // The length counts the command as well as the payload: one payload byte gives 2, stored low
    // byte first. The CRC goes high byte first.
    const size_t len = payload.size() + 1;
    Bytes f{0xAA, 0x55, uint8_t(len & 0xFF), uint8_t((len >> 8) & 0xFF), cmd};
    f.insert(f.end(), payload.begin(), payload.end());
    // The CRC skips the AA 55 marker and covers length, command and payload.
    const uint16_t crc = crc16gsm(f.data() + 2, f.size() - 2);
    f.push_back(uint8_t(crc >> 8));
    f.push_back(uint8_t(crc & 0xFF));
    return f;
}

Bytes makeLongFrame(uint8_t cmd, const Bytes &payload) {
    const uint32_t len = uint32_t(payload.size() + 1);
    Bytes f{0xAA, 0x55, uint8_t(len), uint8_t(len >> 8), uint8_t(len >> 16), uint8_t(len >> 24), cmd};
    f.insert(f.end(), payload.begin(), payload.end());
    const uint16_t crc = crc16gsm(f.data() + 2, f.size() - 2);
    f.push_back(uint8_t(crc >> 8));
    f.push_back(uint8_t(crc & 0xFF));
    return f;
}

// The longer length field moves the command from offset 4 to 6. A frame too short to hold one
// gives 0.
uint8_t LoggedFrame::command() const {
    const size_t at = longLength ? 6 : 4;
    return bytes.size() > at ? bytes[at] : 0;
}

Bytes LoggedFrame::payload() const {
    const size_t start = longLength ? 7 : 5;
    // A valid frame ends in two CRC bytes, so anything shorter than header plus CRC has no payload
    // to cut out.
    if (raw || bytes.size() < start + 2)
        return {};
    return Bytes(bytes.begin() + long(start), bytes.end() - 2);
}

} // namespace vu
