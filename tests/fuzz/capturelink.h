#pragma once
// A stand-in for hidapi and libusb-1.0 that is no unit at all: one HID device on the bus whose reads
// time out (unless `onRead` answers them), and whose written reports are put together again into the frames
// the program wrote, each handed whole to `onFrame` from inside the write that completed it. For fuzz targets
// that check what the product writes, or answer it at once, without a unit's cost.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace capturelink {

extern std::function<void(const uint8_t *frame, size_t size)> onFrame;
// A HID read: bytes put into the buffer (at most its size), 0 for a time-out, -1 for a failed read.
extern std::function<int(uint8_t *buffer, size_t size)> onRead;
// The ids the one device shows.
void setIdentity(uint16_t productId, uint16_t release);

} // namespace capturelink
