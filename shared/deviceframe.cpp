#include "deviceframe.h"

#include <array>

namespace {

// The standard table of polynomial 0x1021 (Slices[0]) and seven derived ones: Slices[k][x] is the CRC
// of byte x followed by k zero bytes, so eight bytes are taken in one step (the receive path checks
// every byte the unit sends, about a megabyte in the start-up read).
using CrcSlices = std::array<std::array<uint16_t, 256>, 8>;

constexpr CrcSlices makeCrcSlices() {
    CrcSlices t{};
    for (int i = 0; i < 256; ++i) {
        uint16_t crc = uint16_t(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
        t[0][i] = crc;
    }
    for (int k = 1; k < 8; ++k)
        for (int i = 0; i < 256; ++i)
            t[k][i] = uint16_t((t[k - 1][i] << 8) ^ t[0][t[k - 1][i] >> 8]);
    return t;
}

constexpr CrcSlices Slices = makeCrcSlices();

} // namespace

uint16_t DeviceFrame::crc16(const uint8_t *data, int size) {
    uint16_t crc = 0;
    int i = 0;
    for (; i + 8 <= size; i += 8) {
        const uint8_t *b = data + i;
        crc =
            uint16_t(Slices[7][b[0] ^ (crc >> 8)] ^ Slices[6][b[1] ^ (crc & 0xFF)] ^ Slices[5][b[2]] ^
                     Slices[4][b[3]] ^ Slices[3][b[4]] ^ Slices[2][b[5]] ^ Slices[1][b[6]] ^ Slices[0][b[7]]);
    }
    for (; i < size; ++i)
        crc = uint16_t((crc << 8) ^ Slices[0][((crc >> 8) ^ data[i]) & 0xFF]);
    return uint16_t(~crc);
}

uint8_t *DeviceFrame::start(uint8_t *frame, uint8_t cmd, int payloadSize) {
    frame[0] = Header1;
    frame[1] = Header2;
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
