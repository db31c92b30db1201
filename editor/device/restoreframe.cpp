/*
 * Builds preset and IR upload frames in one buffer. Each setter replaces the previous frame
 * through start(), and write() passes the buffer to the writer.
 */
#include "restoreframe.h"

#include "devicecmd.h"
#include "framewriter.h"

#include <QtEndian>

#include <cstring>

static_assert(DeviceFrame::PayloadOffset + 4 + RestoreFrame::BlockSize + 2 <= RestoreFrame::BufferSize,
              "a preset packet fits");

uchar *RestoreFrame::start(uchar cmd, int payloadSize) {
    // Clears leftovers of a longer earlier frame, which setIrName relies on for its padding.
    std::memset(m_frame, 0, sizeof m_frame);
    return DeviceFrame::start(m_frame, cmd, payloadSize);
}

void RestoreFrame::setPresetPacket(int preset, int packet, const uchar *rawImage) {
    uchar *payload = start(CmdPresetUpload, 4 + BlockSize);
    payload[0] = 1;
    qToBigEndian<quint16>(quint16(preset), payload + 1);
    payload[3] = uchar(packet);
    // Packet 2 takes raw bytes 1,024 to 1,535, so packets count from 0.
    std::memcpy(payload + 4, rawImage + BlockSize * packet, BlockSize);
}

void RestoreFrame::setIrPlane(uchar slot, uchar packet, const uchar *plane) {
    uchar *payload = start(CmdIrUpload, 2 + BlockSize);
    payload[0] = slot;
    payload[1] = packet;
    std::memcpy(payload + 2, plane, BlockSize);
}

void RestoreFrame::setIrName(uchar slot, const char *name) {
    uchar *payload = start(CmdIrUpload, 2 + IrNameSize);
    payload[0] = slot;
    payload[1] = 7;
    // A name filling all 15 bytes is stored without a terminating zero.
    std::memcpy(payload + 2, name, qstrnlen(name, IrNameSize));
}

int RestoreFrame::size() const {
    return DeviceFrame::length(m_frame) + DeviceFrame::Overhead;
}

bool RestoreFrame::write(const FrameWriter *writer) {
    return writer && writer->write(m_frame);
}
