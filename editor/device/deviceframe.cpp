/*
 * Builds and recognises device frames: two header bytes, a little-endian length, the command byte,
 * the payload and a big-endian CRC. To send, call start, fill the payload at the pointer it
 * returns, then call complete; changing the frame after that would spoil the CRC. extract reads
 * the same layout from a receive buffer that may end in the middle of a frame.
 */
#include "deviceframe.h"

#include <array>

namespace {

// Entry i is the CRC of the single byte i, high bit first, so crc16 needs one lookup per byte;
// entry 1 is 0x1021.
constexpr std::array<uint16_t, 256> makeCrcTable() {
    std::array<uint16_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        uint16_t crc = uint16_t(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
        table[i] = crc;
    }
    return table;
}

constexpr std::array<uint16_t, 256> CrcTable = makeCrcTable();

} // namespace

uint16_t DeviceFrame::crc16(const uint8_t *data, int size) {
    uint16_t crc = 0;
    for (int i = 0; i < size; ++i)
        crc = uint16_t((crc << 8) ^ CrcTable[((crc >> 8) ^ data[i]) & 0xFF]);
    return uint16_t(~crc);
}

uint8_t *DeviceFrame::start(uint8_t *frame, uint8_t cmd, int payloadSize) {
    frame[0] = Header1;
    frame[1] = Header2;
    // The length counts the command byte too: a payload of 2 gives 3, which puts the CRC at bytes
    // 7 and 8.
    const int len = payloadSize + 1;
    frame[LengthOffset] = uint8_t(len & 0xFF);
    frame[LengthOffset + 1] = uint8_t(len >> 8);
    frame[CommandOffset] = cmd;
    return frame + PayloadOffset;
}

void DeviceFrame::complete(uint8_t *frame) {
    const int len = length(frame);
    const uint16_t crc = crc16(frame + LengthOffset, len + 2);
    frame[len + 4] = uint8_t(crc >> 8);
    frame[len + 5] = uint8_t(crc & 0xFF);
}

// The frame pointer handed to apply points into buffer, so apply must neither change buffer nor
// keep the pointer.
void DeviceFrame::extract(QByteArray &buffer, const std::function<void(const uint8_t *frame)> &apply) {
    // Everything before 'start' is consumed; it is cut off once at the end.
    int start = 0;
    const int size = buffer.size();
    const auto *bytes = reinterpret_cast<const uint8_t *>(buffer.constData());
    int from = 0;
    for (;;) {
        const int i = from < size ? buffer.indexOf(char(Header1), from) : -1;
        if (i < 0) {
            start = size;
            break;
        }
        if (i == size - 1) {
            start = i; // a header still arriving
            break;
        }
        if (bytes[i + 1] != Header2) {
            from = i + 1;
            continue;
        }
        if (i + 4 > size) {
            start = i; // the length has not arrived yet
            break;
        }
        const int len = length(bytes + i);
        // Without the upper limit a false header could hold up the parser until a huge length had
        // arrived.
        if (len < 1 || len > MaxLength) {
            from = i + 1; // a false header: resynchronise on the next 0xAA
            continue;
        }
        if (size < i + len + Overhead) {
            start = i;
            break;
        }
        const uint16_t crc = crc16(bytes + i + LengthOffset, len + 2);
        const uint16_t stored = uint16_t((bytes[i + len + 4] << 8) | bytes[i + len + 5]);
        if (crc == stored) {
            apply(bytes + i);
            from = i + len + Overhead;
        } else {
            from = i + 1; // a real frame may start inside the rejected bytes
        }
        start = from;
    }
    buffer.remove(0, start);
}
