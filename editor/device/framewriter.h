#pragma once

#include <cstdint>

class MyLibusb;

// The one place a frame of the editor is finished and sent: the CRC behind the payload, then one write of
// the whole frame to the link. The link writes the reports of one call before those of another, so every
// thread may write through the same writer.
class FrameWriter {
public:
    // Every writer of a frame passes this.
    static constexpr int WriteTimeoutMs = 500;

    explicit FrameWriter(MyLibusb *link) : m_link(link) {}

    // Completes the CRC of a frame filled up to its payload (in a buffer with room for the two CRC
    // bytes) and writes it: true when all its reports were written, false without a link.
    bool write(uint8_t *frame, int timeout = WriteTimeoutMs) const;

protected:
    MyLibusb *m_link;
};
