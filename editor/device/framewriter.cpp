/*
 * Adds the CRC, then sends length plus overhead bytes in a single HID_Write call.
 */
#include "framewriter.h"

#include "deviceframe.h"
#include "mylibusb.h"

bool FrameWriter::write(uint8_t *frame, int timeout) const {
    if (!m_link)
        return false;
    DeviceFrame::complete(frame);
    return m_link->HID_Write(frame, DeviceFrame::length(frame) + DeviceFrame::Overhead, timeout);
}
