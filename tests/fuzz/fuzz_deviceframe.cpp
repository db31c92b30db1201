// The frame parser on arbitrary bytes arriving in report-sized pieces: every frame it hands on
// is whole and checked, and what it keeps waiting never outgrows the largest frame.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "deviceframe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QByteArray buffer;
    for (size_t at = 0; at < size; at += 63) {
        const size_t n = size - at < 63 ? size - at : 63;
        buffer.append(reinterpret_cast<const char *>(data + at), int(n));
        const int before = buffer.size();
        DeviceFrame::extract(buffer, [&](const uint8_t *frame) {
            const int len = DeviceFrame::length(frame);
            if (frame[0] != 0xAA || frame[1] != 0x55 || len < 1 || len > DeviceFrame::MaxLength)
                std::abort();
            const uint16_t crc = DeviceFrame::crc16(frame + 2, len + 2);
            if (frame[len + 4] != (crc >> 8) || frame[len + 5] != (crc & 0xFF))
                std::abort();
        });
        if (buffer.size() > before || buffer.size() >= DeviceFrame::MaxFrameSize)
            std::abort();
    }
    return 0;
}
